#pragma once

#include "Vostrel/agents/mcpapp.h"

#include <QtCore/QHashFunctions>

#include <optional>

namespace Vostrel {

// Which MCP set-up guide a settings subpage shows: one known client's, or the general one.
class SettingsMCPDestination
{
public:
    enum class Kind { app, anotherApp };

    static SettingsMCPDestination app(MCPApp app) { return SettingsMCPDestination(Kind::app, app); }
    static SettingsMCPDestination anotherApp() { return SettingsMCPDestination(Kind::anotherApp, std::nullopt); }

    Kind kind() const { return m_kind; }
    // The client of the app case; none for anotherApp.
    std::optional<MCPApp> mcpApp() const { return m_app; }

    bool operator==(const SettingsMCPDestination &other) const
    {
        return m_kind == other.m_kind && m_app == other.m_app;
    }

private:
    SettingsMCPDestination(Kind kind, std::optional<MCPApp> app) : m_kind(kind), m_app(app) {}

    Kind m_kind;
    std::optional<MCPApp> m_app;
};

inline size_t qHash(const SettingsMCPDestination &destination, size_t seed = 0) noexcept
{
    const int app = destination.mcpApp() ? static_cast<int>(destination.mcpApp()->value()) : -1;
    return qHashMulti(seed, static_cast<int>(destination.kind()), app);
}

} // namespace Vostrel
