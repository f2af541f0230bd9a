#include "Vostrel/agents/agentexchange.h"

#include "Vostrel/agents/agent.h"

namespace Vostrel {

QString AgentExchange::id() const
{
    return (agent ? agent->id() : QString()) + QLatin1Char('_') + (peer ? peer->id() : QString());
}

} // namespace Vostrel
