#pragma once

#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/records/workspacemember.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace Vostrel {

class Agent;

// A choice of whom to give a task to, as pickers, agent tools and voice capture make it:
// a workspace member (or pending invitee), one of the user's own agents, or an outside agent
// known by name and, when known, its client application. Not stored; TaskAssignment::assign
// turns it into the stored form.
class TaskAssignee
{
public:
    enum class Kind { member, agent, mcpAgent };

    struct McpAgent
    {
        QString name;
        std::optional<MCPApp> app;
        bool operator==(const McpAgent &) const = default;
    };

    static TaskAssignee member(const WorkspaceMember &member);
    // The agent stays owned by its cache; its id is kept too, so a value that outlives the
    // object still compares and hashes as before.
    static TaskAssignee agent(Agent *agent);
    static TaskAssignee mcpAgent(const QString &name, std::optional<MCPApp> app = std::nullopt);

    Kind kind() const;
    // The payload of each case; none (or null) for the other cases.
    std::optional<WorkspaceMember> workspaceMember() const;
    Agent *agentObject() const;
    // The agent's current id while the object lives, else the id it had when chosen.
    std::optional<QString> agentId() const;
    std::optional<McpAgent> mcpAgentValue() const;

    // Members by all fields, agents by id, outside agents by name and app.
    bool operator==(const TaskAssignee &other) const;

private:
    struct AgentRef
    {
        QPointer<Agent> object;
        QString id;
    };
    explicit TaskAssignee(std::variant<WorkspaceMember, AgentRef, McpAgent> value) : m_value(std::move(value)) {}

    std::variant<WorkspaceMember, AgentRef, McpAgent> m_value;
};

size_t qHash(const TaskAssignee &assignee, size_t seed = 0) noexcept;

} // namespace Vostrel
