#include "Vostrel/records/taskassignee.h"

#include "Vostrel/agents/agent.h"

#include <QtCore/QHashFunctions>

namespace Vostrel {

TaskAssignee TaskAssignee::member(const WorkspaceMember &member)
{
    return TaskAssignee(member);
}

TaskAssignee TaskAssignee::agent(Agent *agent)
{
    return TaskAssignee(AgentRef{agent, agent ? agent->id() : QString()});
}

TaskAssignee TaskAssignee::mcpAgent(const QString &name, std::optional<MCPApp> app)
{
    return TaskAssignee(McpAgent{name, app});
}

TaskAssignee::Kind TaskAssignee::kind() const
{
    if (std::holds_alternative<WorkspaceMember>(m_value))
        return Kind::member;
    if (std::holds_alternative<AgentRef>(m_value))
        return Kind::agent;
    return Kind::mcpAgent;
}

std::optional<WorkspaceMember> TaskAssignee::workspaceMember() const
{
    if (const auto *member = std::get_if<WorkspaceMember>(&m_value))
        return *member;
    return std::nullopt;
}

Agent *TaskAssignee::agentObject() const
{
    if (const auto *ref = std::get_if<AgentRef>(&m_value))
        return ref->object.data();
    return nullptr;
}

std::optional<QString> TaskAssignee::agentId() const
{
    if (const auto *ref = std::get_if<AgentRef>(&m_value))
        return ref->object ? ref->object->id() : ref->id;
    return std::nullopt;
}

std::optional<TaskAssignee::McpAgent> TaskAssignee::mcpAgentValue() const
{
    if (const auto *agent = std::get_if<McpAgent>(&m_value))
        return *agent;
    return std::nullopt;
}

bool TaskAssignee::operator==(const TaskAssignee &other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::member:
        return workspaceMember() == other.workspaceMember();
    case Kind::agent:
        return agentId() == other.agentId();
    case Kind::mcpAgent:
        return mcpAgentValue() == other.mcpAgentValue();
    }
    return false;
}

size_t qHash(const TaskAssignee &assignee, size_t seed) noexcept
{
    seed = qHashMulti(seed, int(assignee.kind()));
    switch (assignee.kind()) {
    case TaskAssignee::Kind::member:
        return qHash(*assignee.workspaceMember(), seed);
    case TaskAssignee::Kind::agent:
        return qHashMulti(seed, *assignee.agentId());
    case TaskAssignee::Kind::mcpAgent: {
        const TaskAssignee::McpAgent agent = *assignee.mcpAgentValue();
        seed = qHashMulti(seed, agent.name, agent.app.has_value());
        return agent.app ? qHash(*agent.app, seed) : seed;
    }
    }
    return seed;
}

} // namespace Vostrel
