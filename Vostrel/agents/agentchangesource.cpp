#include "Vostrel/agents/agentchangesource.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/calendar/datachange.h"

namespace Vostrel {

QList<DataChange *> AgentChangeSource::changes() const
{
    QList<DataChange *> result;
    if (!agent)
        return result;
    for (DataChange *change : agent->changes()) {
        if (change && change->sourceId() == id)
            result.append(change);
    }
    return result;
}

bool AgentChangeSource::operator==(const AgentChangeSource &other) const
{
    return id == other.id && agent.data() == other.agent.data();
}

} // namespace Vostrel
