#include "platform/backend/backendsession.h"

#include <cmath>

namespace Platform {

std::expected<BackendSession, QString> BackendSession::fromTokenReply(const QJsonObject &reply, Date now)
{
    BackendSession session;
    session.accessToken = reply.value(QLatin1String("access_token")).toString();
    session.refreshToken = reply.value(QLatin1String("refresh_token")).toString();
    const QJsonObject user = reply.value(QLatin1String("user")).toObject();
    session.userId = user.value(QLatin1String("id")).toString().toLower();
    if (session.accessToken.isEmpty() || session.userId.isEmpty())
        return std::unexpected(QStringLiteral("the reply holds no access token or no user"));
    if (const QJsonValue email = user.value(QLatin1String("email")); email.isString() && !email.toString().isEmpty())
        session.email = email.toString();
    const double expiresAt = reply.value(QLatin1String("expires_at")).toDouble(NAN);
    const double expiresIn = reply.value(QLatin1String("expires_in")).toDouble(NAN);
    if (std::isfinite(expiresAt) && expiresAt > 0 && expiresAt < 1e11)
        session.expiresAt = Date::fromSecondsSinceEpoch(expiresAt);
    else if (std::isfinite(expiresIn) && expiresIn > 0 && expiresIn < 1e9)
        session.expiresAt = now.addingSeconds(expiresIn);
    return session;
}

QJsonObject BackendSession::toStored() const
{
    QJsonObject stored{{QStringLiteral("access_token"), accessToken},
                       {QStringLiteral("refresh_token"), refreshToken},
                       {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), userId}}}};
    if (email) {
        QJsonObject user = stored.value(QLatin1String("user")).toObject();
        user.insert(QStringLiteral("email"), *email);
        stored.insert(QStringLiteral("user"), user);
    }
    if (expiresAt)
        stored.insert(QStringLiteral("expires_at"), expiresAt->secondsSinceEpoch());
    return stored;
}

std::expected<BackendSession, QString> BackendSession::fromStored(const QJsonObject &stored)
{
    return fromTokenReply(stored, Date::fromMicrosecondsSinceEpoch(0));
}

} // namespace Platform
