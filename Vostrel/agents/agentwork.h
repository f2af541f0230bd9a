#pragma once

#include "Vostrel/agents/mcpwork.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <variant>

namespace Vostrel {

class Agent;

// One piece of work shown as running: an app agent at work, or a task an outside (MCP) agent
// works on.
class AgentWork
{
public:
    static AgentWork agent(Agent *agent) { return AgentWork(QPointer<Agent>(agent)); }
    static AgentWork mcp(const MCPWork &work) { return AgentWork(work); }

    Agent *agentObject() const;
    const MCPWork *mcpWork() const { return std::get_if<MCPWork>(&m_value); }

    // The agent's id, or the task's.
    QString id() const;
    // What the work is doing now.
    QString title() const;
    // One line for a whole list: the one work's title, else "<count> agents working".
    static QString summaryTitle(const QList<AgentWork> &works);

private:
    explicit AgentWork(std::variant<QPointer<Agent>, MCPWork> value) : m_value(std::move(value)) {}
    std::variant<QPointer<Agent>, MCPWork> m_value;
};

} // namespace Vostrel
