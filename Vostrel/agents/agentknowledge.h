#pragma once

#include "Vostrel/agents/agentskill.h"
#include "Vostrel/records/attachment.h"

#include <expected>

namespace Vostrel {

// What an agent knows: {"files" (required), "skills" (a missing key reads as none; always
// written)}.
struct AgentKnowledge
{
    QList<Attachment> files;
    QList<AgentSkill> skills;

    bool operator==(const AgentKnowledge &) const = default;

    // Replaces the first skill with the same slug in its place, else appends. A skill with a
    // file path that would leave the skill's folder is refused and nothing changes.
    std::expected<void, QString> upsertSkill(const AgentSkill &skill);

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentKnowledge, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                       const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
