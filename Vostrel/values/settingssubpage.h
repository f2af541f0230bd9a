#pragma once

#include "Vostrel/values/settingsmcpdestination.h"

#include <optional>

namespace Vostrel {

// A subpage pushed inside a settings page: an MCP set-up guide (inside the MCP page) or the
// workspace's statuses (inside the general page).
class SettingsSubpage
{
public:
    enum class Kind { mcp, statuses };

    static SettingsSubpage mcp(const SettingsMCPDestination &destination)
    {
        return SettingsSubpage(Kind::mcp, destination);
    }
    static SettingsSubpage statuses() { return SettingsSubpage(Kind::statuses, std::nullopt); }

    Kind kind() const { return m_kind; }
    // The guide of the mcp case; none for statuses.
    std::optional<SettingsMCPDestination> destination() const { return m_destination; }

    bool operator==(const SettingsSubpage &other) const
    {
        return m_kind == other.m_kind && m_destination == other.m_destination;
    }

private:
    SettingsSubpage(Kind kind, std::optional<SettingsMCPDestination> destination)
        : m_kind(kind), m_destination(destination)
    {
    }

    Kind m_kind;
    std::optional<SettingsMCPDestination> m_destination;
};

inline size_t qHash(const SettingsSubpage &subpage, size_t seed = 0) noexcept
{
    seed = qHashMulti(seed, static_cast<int>(subpage.kind()));
    return subpage.destination() ? qHash(*subpage.destination(), seed) : seed;
}

} // namespace Vostrel
