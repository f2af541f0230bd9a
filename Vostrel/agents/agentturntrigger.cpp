#include "Vostrel/agents/agentturntrigger.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue AgentTurnTrigger::toJson(const Platform::JsonCoder &) const
{
    switch (kind) {
    case Kind::routine:
        return ValueCoding::keyedCase(QStringLiteral("routine"), {{QStringLiteral("name"), value}});
    case Kind::delegation:
        return ValueCoding::keyedCase(QStringLiteral("delegation"), {{QStringLiteral("taskId"), value}});
    case Kind::mention:
        return ValueCoding::keyedCase(QStringLiteral("mention"), {{QStringLiteral("taskId"), value}});
    case Kind::proactive:
        break;
    }
    return ValueCoding::keyedCase(QStringLiteral("proactive"), QJsonObject());
}

std::expected<AgentTurnTrigger, Platform::JsonError> AgentTurnTrigger::fromJson(const QJsonValue &value,
                                                                                const Platform::JsonCoder &)
{
    const ValueCoding::KeyedCase found =
        VTRY(ValueCoding::singleKeyedCase(value, {u"routine", u"proactive", u"delegation", u"mention"}));
    if (found.name == u"routine")
        return routine(VTRY(ValueCoding::requiredString(found.payload, u"name")));
    if (found.name == u"delegation")
        return delegation(VTRY(ValueCoding::requiredString(found.payload, u"taskId")));
    if (found.name == u"mention")
        return mention(VTRY(ValueCoding::requiredString(found.payload, u"taskId")));
    return proactive();
}

} // namespace Vostrel
