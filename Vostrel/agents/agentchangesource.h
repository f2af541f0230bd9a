#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

namespace Vostrel {

class Agent;
class DataChange;

// The data changes that one agent reply made, gathered so they can be reviewed and undone
// together. `id` is the reply id that the turn's tool calls stamp on their changes.
struct AgentChangeSource
{
    QUuid id;
    QPointer<Agent> agent;

    // The agent's changes whose source is this reply, in the agent's order; empty once the
    // agent is gone. Views follow Agent::changesChanged and DataChange::sourceIdChanged.
    QList<DataChange *> changes() const;

    bool operator==(const AgentChangeSource &other) const;
};

} // namespace Vostrel
