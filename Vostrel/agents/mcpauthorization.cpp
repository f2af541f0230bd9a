#include "Vostrel/agents/mcpauthorization.h"

namespace Vostrel {

std::expected<MCPAuthorization::Reply, QString> MCPAuthorization::fromReply(const QJsonObject &object)
{
    const QString id = object.value(QLatin1String("authorization_id")).toString();
    if (id.isEmpty()) {
        const QUrl redirect(object.value(QLatin1String("redirect_url")).toString(), QUrl::StrictMode);
        if (redirect.isValid() && !redirect.scheme().isEmpty())
            return Reply(redirect);
        return std::unexpected(QStringLiteral("the reply holds neither an authorization nor a redirect"));
    }
    const QJsonObject client = object.value(QLatin1String("client")).toObject();
    const QUuid clientId = QUuid::fromString(client.value(QLatin1String("client_id")).toString());
    if (clientId.isNull())
        return std::unexpected(QStringLiteral("the authorization names no client"));
    const QJsonObject user = object.value(QLatin1String("user")).toObject();
    MCPAuthorization request;
    request.id = id;
    request.redirectUri = QUrl(object.value(QLatin1String("redirect_uri")).toString(), QUrl::StrictMode);
    request.client = {clientId, client.value(QLatin1String("client_name")).toString(),
                      QUrl(client.value(QLatin1String("client_uri")).toString()),
                      QUrl(client.value(QLatin1String("logo_uri")).toString())};
    request.user = {user.value(QLatin1String("id")).toString(), user.value(QLatin1String("email")).toString()};
    request.scope = object.value(QLatin1String("scope")).toString();
    return Reply(request);
}

} // namespace Vostrel
