#pragma once

#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// One release note, as a row of the backend's "changelog" table. Read only.
struct ChangelogUpdate
{
    QString id;
    qint64 number = 0;
    Platform::Date date;
    QString body;
    std::optional<QString> version;

    bool operator==(const ChangelogUpdate &) const = default;

    // {"id", "number", "date" (through the coder's dates), "body", "version" (may be absent or null)}.
    static std::expected<ChangelogUpdate, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &coder);
};

} // namespace Vostrel
