#include "Vostrel/agents/agentknowledge.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

std::expected<void, QString> AgentKnowledge::upsertSkill(const AgentSkill &skill)
{
    if (const std::optional<QString> path = skill.unsafeFilePath())
        return std::unexpected(QStringLiteral("The skill file path \"%1\" leaves the skill's folder.").arg(*path));
    const QString slug = skill.slug();
    for (AgentSkill &held : skills) {
        if (held.slug() == slug) {
            held = skill;
            return {};
        }
    }
    skills.append(skill);
    return {};
}

QJsonValue AgentKnowledge::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("files"), Platform::encodeList(files, coder));
    object.insert(QStringLiteral("skills"), Platform::encodeList(skills, coder));
    return object;
}

std::expected<AgentKnowledge, Platform::JsonError> AgentKnowledge::fromJson(const QJsonValue &value,
                                                                            const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentKnowledge knowledge;
    knowledge.files = VTRY(AgentJson::requiredList<Attachment>(object, u"files", coder));
    const QJsonValue skills = object.value(u"skills");
    if (!skills.isUndefined() && !skills.isNull())
        knowledge.skills = VTRY(Platform::decodeList<AgentSkill>(skills, coder));
    return knowledge;
}

} // namespace Vostrel
