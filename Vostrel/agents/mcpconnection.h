#pragma once

#include "Vostrel/agents/mcpagent.h"
#include "Vostrel/agents/mcpapp.h"
#include "Vostrel/agents/oauthgrant.h"

#include <QtCore/QList>
#include <QtCore/QUuid>

namespace Vostrel {

// One MCP client that the user granted access, with the agents it registered.
struct MCPConnection
{
    OAuthGrant grant;
    QList<MCPAgent> agents;

    // Identified by the grant's client.
    QUuid id() const { return grant.client.id; }

    bool operator==(const MCPConnection &) const = default;

    // Whether the connection belongs to `app`: by its agents' client names when it has any
    // (the grant's client name is then not consulted), else by the grant's client name.
    bool matches(MCPApp app) const;
    // The agents whose name differs from the grant's client name, in order.
    QList<MCPAgent> namedAgents() const;
};

size_t qHash(const MCPConnection &connection, size_t seed = 0) noexcept;

} // namespace Vostrel
