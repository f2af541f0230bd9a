#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// One outside agent that a connected MCP client registered.
struct MCPAgent
{
    // How the agent learns of tasks waiting for it.
    enum class Delivery {
        webhook,      // a web address of the client's routine, registered with the backend
        subscription, // the client's chat subscribes to the server's "task.waiting" event
        check,        // the client asks its check address at an interval
    };

    QString name;
    std::optional<QString> appName; // the client application it runs in
    std::optional<Delivery> delivery; // none while not set up

    bool operator==(const MCPAgent &) const = default;

    // The name of the client it belongs to: the application name when known, else its own.
    QString clientName() const { return appName.value_or(name); }
};

const QList<MCPAgent::Delivery> &allMCPAgentDeliveries();
QString toString(MCPAgent::Delivery delivery);
std::optional<MCPAgent::Delivery> mcpAgentDeliveryFromString(QStringView text);

inline size_t qHash(MCPAgent::Delivery delivery, size_t seed = 0) noexcept
{
    return ::qHash(toString(delivery), seed);
}
size_t qHash(const MCPAgent &agent, size_t seed = 0) noexcept;

} // namespace Vostrel
