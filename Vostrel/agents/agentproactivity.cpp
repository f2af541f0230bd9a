#include "Vostrel/agents/agentproactivity.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue AgentProactivity::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("isEnabled"), isEnabled);
    if (lastAt)
        object.insert(QStringLiteral("lastAt"), coder.encodeDate(*lastAt));
    return object;
}

std::expected<AgentProactivity, Platform::JsonError> AgentProactivity::fromJson(const QJsonValue &value,
                                                                                const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentProactivity proactivity;
    proactivity.isEnabled = VTRY(AgentJson::requiredBool(object, u"isEnabled"));
    proactivity.lastAt = VTRY(AgentJson::optionalDate(object, u"lastAt", coder));
    return proactivity;
}

} // namespace Vostrel
