#pragma once

#include "platform/date.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Platform {

// The signed-in user's authentication as the backend issued it. Both tokens are secrets: they
// go to the secret store and into request headers, never into settings or logs.
struct BackendSession
{
    QString accessToken;
    QString userId;
    QString refreshToken = {};
    std::optional<Date> expiresAt = std::nullopt; // none: the token is not refreshed by time
    std::optional<QString> email = std::nullopt;

    bool operator==(const BackendSession &) const = default;

    // The authentication service's token reply: "access_token", "refresh_token",
    // "expires_at" (seconds since 1970) or "expires_in" (from `now`), "user" {"id", "email"}.
    static std::expected<BackendSession, QString> fromTokenReply(const QJsonObject &reply, Date now);
    // The form kept in the secret store; fromStored reads it back.
    QJsonObject toStored() const;
    static std::expected<BackendSession, QString> fromStored(const QJsonObject &stored);
};

} // namespace Platform
