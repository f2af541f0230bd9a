#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace Vostrel {

// The columns of a "profiles" row that the account reads. A missing key or null gives none;
// a present value of another type is an error.
struct ProfileFields
{
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QUrl> photoURL;

    static std::expected<ProfileFields, QString> fromJson(const QJsonObject &row);
    bool operator==(const ProfileFields &) const = default;
};

} // namespace Vostrel
