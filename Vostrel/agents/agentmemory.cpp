#include "Vostrel/agents/agentmemory.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue AgentMemory::toJson(const Platform::JsonCoder &) const
{
    return QJsonObject{{QStringLiteral("id"), AgentJson::uuidText(id).toUpper()}, {QStringLiteral("text"), text}};
}

std::expected<AgentMemory, Platform::JsonError> AgentMemory::fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentMemory memory;
    memory.id = VTRY(AgentJson::requiredUuid(object, u"id"));
    memory.text = VTRY(ValueCoding::requiredString(object, u"text"));
    return memory;
}

} // namespace Vostrel
