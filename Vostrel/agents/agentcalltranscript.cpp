#include "Vostrel/agents/agentcalltranscript.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue AgentCallTranscript::Line::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("role"), toString(role));
    object.insert(QStringLiteral("text"), text);
    return object;
}

std::expected<AgentCallTranscript::Line, Platform::JsonError> AgentCallTranscript::Line::fromJson(
    const QJsonValue &value, const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    Line line;
    const QJsonValue role = object.value(u"role");
    if (role.isUndefined() || role.isNull())
        return std::unexpected(ValueCoding::keyNotFound(u"role"));
    line.role = VTRY(ValueCoding::rawValue<AgentMessageRole>(role, u"Role", agentMessageRoleFromString));
    line.text = VTRY(ValueCoding::requiredString(object, u"text"));
    return line;
}

void AgentCallTranscript::append(const std::optional<QString> &text, AgentMessageRole role)
{
    if (!text || text->isEmpty())
        return;
    if (!lines.isEmpty() && lines.last().role == role)
        lines.last().text += *text;
    else
        lines.append({role, *text});
}

QList<AgentCallTranscript::Line> AgentCallTranscript::nonEmptyLines() const
{
    QList<Line> kept;
    for (const Line &line : lines) {
        const QString trimmed = line.text.trimmed();
        if (!trimmed.isEmpty())
            kept.append({line.role, trimmed});
    }
    return kept;
}

QJsonValue AgentCallTranscript::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("lines"), Platform::encodeList(lines, coder));
    return object;
}

std::expected<AgentCallTranscript, Platform::JsonError> AgentCallTranscript::fromJson(const QJsonValue &value,
                                                                                      const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentCallTranscript transcript;
    transcript.lines = VTRY(AgentJson::requiredList<Line>(object, u"lines", coder));
    return transcript;
}

} // namespace Vostrel
