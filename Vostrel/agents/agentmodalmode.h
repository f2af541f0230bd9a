#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <variant>

namespace Vostrel {

class Agent;
class AgentConversation;

// Which agent sheet is open: one creating an agent, or one editing an agent. Two edits are the
// same mode when their agents have the same id, whichever objects hold them.
struct AgentModalMode
{
    struct Create
    {
    };
    struct Edit
    {
        QPointer<Agent> agent;
        QString agentId; // kept so the mode keeps its identity once the agent is gone
    };

    std::variant<Create, Edit> value;

    static AgentModalMode create() { return {Create{}}; }
    static AgentModalMode edit(Agent *agent);
    bool isCreate() const { return std::holds_alternative<Create>(value); }
    Agent *agent() const;
    // "create", or "edit-" and the agent's id.
    QString id() const;
    bool operator==(const AgentModalMode &other) const { return id() == other.id(); }
};

// Which group sheet is open: one creating a group chat, or one editing a group conversation.
struct GroupModalMode
{
    struct Create
    {
    };
    struct Edit
    {
        QPointer<AgentConversation> group;
        QString groupId;
    };

    std::variant<Create, Edit> value;

    static GroupModalMode create() { return {Create{}}; }
    static GroupModalMode edit(AgentConversation *group);
    bool isCreate() const { return std::holds_alternative<Create>(value); }
    AgentConversation *group() const;
    // "create", or the conversation's id.
    QString id() const;
    bool operator==(const GroupModalMode &other) const { return id() == other.id(); }
};

} // namespace Vostrel
