#include "Vostrel/agents/agentmodalmode.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"

namespace Vostrel {

AgentModalMode AgentModalMode::edit(Agent *agent)
{
    return {Edit{agent, agent ? agent->id() : QString()}};
}

Agent *AgentModalMode::agent() const
{
    const auto *edit = std::get_if<Edit>(&value);
    return edit ? edit->agent.data() : nullptr;
}

QString AgentModalMode::id() const
{
    if (const auto *edit = std::get_if<Edit>(&value))
        return QStringLiteral("edit-") + edit->agentId;
    return QStringLiteral("create");
}

GroupModalMode GroupModalMode::edit(AgentConversation *group)
{
    return {Edit{group, group ? group->id() : QString()}};
}

AgentConversation *GroupModalMode::group() const
{
    const auto *edit = std::get_if<Edit>(&value);
    return edit ? edit->group.data() : nullptr;
}

QString GroupModalMode::id() const
{
    if (const auto *edit = std::get_if<Edit>(&value))
        return edit->groupId;
    return QStringLiteral("create");
}

} // namespace Vostrel
