#include "Vostrel/agents/mcpagent.h"

namespace Vostrel {

const QList<MCPAgent::Delivery> &allMCPAgentDeliveries()
{
    static const QList<MCPAgent::Delivery> deliveries{MCPAgent::Delivery::webhook,
                                                      MCPAgent::Delivery::subscription,
                                                      MCPAgent::Delivery::check};
    return deliveries;
}

QString toString(MCPAgent::Delivery delivery)
{
    switch (delivery) {
    case MCPAgent::Delivery::webhook:
        return QStringLiteral("webhook");
    case MCPAgent::Delivery::subscription:
        return QStringLiteral("subscription");
    case MCPAgent::Delivery::check:
        return QStringLiteral("check");
    }
    return {};
}

std::optional<MCPAgent::Delivery> mcpAgentDeliveryFromString(QStringView text)
{
    for (MCPAgent::Delivery delivery : allMCPAgentDeliveries()) {
        if (toString(delivery) == text)
            return delivery;
    }
    return std::nullopt;
}

size_t qHash(const MCPAgent &agent, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, agent.name);
    seed = combine(seed, agent.appName.has_value());
    if (agent.appName)
        seed = combine(seed, *agent.appName);
    seed = combine(seed, agent.delivery.has_value());
    if (agent.delivery)
        seed = combine(seed, toString(*agent.delivery));
    return seed;
}

} // namespace Vostrel
