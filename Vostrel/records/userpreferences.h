#pragma once

#include "Vostrel/agents/agentharness.h"
#include "Vostrel/services/feature.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Vostrel {

// The signed-in user's synchronised settings, kept in the "user_settings" row.
struct UserPreferences
{
    bool parseTaskEnabled = true;
    bool clarifyTaskEnabled = true;
    bool notificationsEnabled = false;
    std::optional<QString> mainAgentId;
    bool reviewsAgentWork = true;
    std::optional<AgentHarness> preferredHarness;
    QStringList disabledMCPAgents; // ordered
    QSet<Feature> disabledFeatures;
    bool triageEnabled = false;
    std::optional<QString> triageWorkspaceId;

    bool operator==(const UserPreferences &) const = default;
};

} // namespace Vostrel
