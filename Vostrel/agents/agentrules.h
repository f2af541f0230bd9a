#pragma once

#include "Vostrel/agents/agentpermission.h"
#include "platform/jsoncoder.h"

#include <expected>

namespace Vostrel {

// How far an agent may go on its own: {"permission", "usesComputer", "sendsNotifications"},
// all three required. A new agent gets full access, no computer use and notifications on.
struct AgentRules
{
    AgentPermission permission = AgentPermission::fullAccess;
    bool usesComputer = false;
    bool sendsNotifications = true;

    bool operator==(const AgentRules &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentRules, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                   const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
