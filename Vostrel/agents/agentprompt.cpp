#include "Vostrel/agents/agentprompt.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

bool AgentPrompt::isEmpty() const
{
    return text.trimmed().isEmpty() && attachments.isEmpty();
}

QJsonValue AgentPrompt::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("text"), text);
    object.insert(QStringLiteral("attachments"), Platform::encodeList(attachments, coder));
    return object;
}

std::expected<AgentPrompt, Platform::JsonError> AgentPrompt::fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentPrompt prompt;
    prompt.text = VTRY(ValueCoding::requiredString(object, u"text"));
    prompt.attachments = VTRY(AgentJson::requiredList<Attachment>(object, u"attachments", coder));
    return prompt;
}

} // namespace Vostrel
