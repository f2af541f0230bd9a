#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace Vostrel {

class Agent;

// Two agents in an exchange of messages; A with B and B with A are two exchanges.
struct AgentExchange
{
    QPointer<Agent> agent;
    QPointer<Agent> peer;

    // The agent's id, "_" and the peer's id.
    QString id() const;
};

} // namespace Vostrel
