#include "Vostrel/agents/agentcall.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue AgentCall::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), AgentJson::uuidText(id).toUpper());
    object.insert(QStringLiteral("duration"), duration);
    if (transcript)
        object.insert(QStringLiteral("transcript"), transcript->toJson(coder));
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(createdAt));
    return object;
}

std::expected<AgentCall, Platform::JsonError> AgentCall::fromJson(const QJsonValue &value,
                                                                  const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentCall call;
    call.id = VTRY(AgentJson::requiredUuid(object, u"id"));
    call.duration = VTRY(AgentJson::requiredDouble(object, u"duration"));
    const QJsonValue transcript = object.value(u"transcript");
    if (!transcript.isUndefined() && !transcript.isNull())
        call.transcript = VTRY(AgentCallTranscript::fromJson(transcript, coder));
    call.createdAt = VTRY(AgentJson::requiredDate(object, u"createdAt", coder));
    return call;
}

} // namespace Vostrel
