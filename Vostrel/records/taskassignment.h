#pragma once

#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

class TaskAssignee;

// What a task stores about whom it is given to: the responsible person, the AI agent that
// works on it, and when the delegation was taken up (only a stored row brings that time).
class TaskAssignment
{
public:
    // The AI agent of a task: one of the user's own agents by id, or an outside (MCP) agent
    // by name. The outside agent's client application is not stored.
    class AIAssignee
    {
    public:
        enum class Kind { agent, mcpAgent };

        static AIAssignee agent(const QString &id) { return AIAssignee(Kind::agent, id); }
        static AIAssignee mcpAgent(const QString &name) { return AIAssignee(Kind::mcpAgent, name); }

        Kind kind() const { return m_kind; }
        bool isAgent() const { return m_kind == Kind::agent; }
        bool isMcpAgent() const { return m_kind == Kind::mcpAgent; }
        // The own agent's id (agent case) or the outside agent's name (mcpAgent case).
        const QString &value() const { return m_value; }
        std::optional<QString> agentId() const;
        std::optional<QString> mcpAgentName() const;

        // {"agent": {"id": ...}} or {"mcpAgent": {"name": ...}}; reading needs exactly one of
        // the two case keys and ignores any other key.
        QJsonValue toJson(const Platform::JsonCoder &coder) const;
        static std::expected<AIAssignee, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                       const Platform::JsonCoder &coder);

        bool operator==(const AIAssignee &) const = default;

    private:
        AIAssignee(Kind kind, QString value) : m_kind(kind), m_value(std::move(value)) {}
        Kind m_kind;
        QString m_value;
    };

    TaskAssignment() = default;
    TaskAssignment(std::optional<QString> assigneeId, std::optional<AIAssignee> aiAssignee,
                   std::optional<Platform::Date> delegatedAt);

    // A member's user id, or the e-mail of an invitee without one.
    std::optional<QString> assigneeId() const { return m_assigneeId; }
    void setAssigneeId(const std::optional<QString> &assigneeId) { m_assigneeId = assigneeId; }
    std::optional<AIAssignee> aiAssignee() const { return m_aiAssignee; }
    void setAiAssignee(const std::optional<AIAssignee> &aiAssignee) { m_aiAssignee = aiAssignee; }
    std::optional<Platform::Date> delegatedAt() const { return m_delegatedAt; }
    void setDelegatedAt(const std::optional<Platform::Date> &delegatedAt) { m_delegatedAt = delegatedAt; }

    bool isEmpty() const { return !m_assigneeId && !m_aiAssignee && !m_delegatedAt; }

    // Gives the task to `assignee` (none: to nobody). Choosing a person drops the AI agent;
    // choosing an AI agent keeps the responsible person, or makes `currentUserAssigneeId`
    // responsible when there is none. Choosing the AI agent already set changes nothing;
    // every other call clears delegatedAt.
    void assign(const std::optional<TaskAssignee> &assignee,
                const std::optional<QString> &currentUserAssigneeId);

    // Delegated to an own agent that has not taken the task up yet.
    bool isAwaitingAgent() const;

    // {"assigneeId", "aiAssignee", "delegatedAt"}, each left out when absent; unknown keys
    // are ignored.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<TaskAssignment, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                       const Platform::JsonCoder &coder);

    bool operator==(const TaskAssignment &) const = default;

private:
    std::optional<QString> m_assigneeId;
    std::optional<AIAssignee> m_aiAssignee;
    std::optional<Platform::Date> m_delegatedAt;
};

size_t qHash(const TaskAssignment::AIAssignee &assignee, size_t seed = 0) noexcept;
size_t qHash(const TaskAssignment &assignment, size_t seed = 0) noexcept;

} // namespace Vostrel
