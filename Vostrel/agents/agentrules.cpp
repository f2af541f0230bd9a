#include "Vostrel/agents/agentrules.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue AgentRules::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("permission"), toString(permission));
    object.insert(QStringLiteral("usesComputer"), usesComputer);
    object.insert(QStringLiteral("sendsNotifications"), sendsNotifications);
    return object;
}

std::expected<AgentRules, Platform::JsonError> AgentRules::fromJson(const QJsonValue &value, const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentRules rules;
    const QJsonValue permission = object.value(u"permission");
    if (permission.isUndefined() || permission.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"permission"));
    rules.permission =
        VTRY(ValueCoding::rawValue<AgentPermission>(permission, u"AgentPermission", agentPermissionFromString));
    rules.usesComputer = VTRY(AgentJson::requiredBool(object, u"usesComputer"));
    rules.sendsNotifications = VTRY(AgentJson::requiredBool(object, u"sendsNotifications"));
    return rules;
}

} // namespace Vostrel
