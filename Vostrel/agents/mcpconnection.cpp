#include "Vostrel/agents/mcpconnection.h"

namespace Vostrel {

bool MCPConnection::matches(MCPApp app) const
{
    for (const MCPAgent &agent : agents) {
        if (MCPApp::matchingClientName(agent.clientName()) == app)
            return true;
    }
    if (!agents.isEmpty())
        return false;
    return MCPApp::matchingClientName(grant.client.name) == app;
}

QList<MCPAgent> MCPConnection::namedAgents() const
{
    QList<MCPAgent> named;
    for (const MCPAgent &agent : agents) {
        if (agent.name != grant.client.name)
            named.append(agent);
    }
    return named;
}

size_t qHash(const MCPConnection &connection, size_t seed) noexcept
{
    seed = qHash(connection.grant, seed);
    for (const MCPAgent &agent : connection.agents)
        seed = qHash(agent, seed);
    return seed;
}

} // namespace Vostrel
