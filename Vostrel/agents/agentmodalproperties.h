#pragma once

#include "Vostrel/agents/agentavatar.h"
#include "Vostrel/agents/agentbrain.h"

#include <optional>

namespace Vostrel {

class Agent;

// What the agent create-and-edit modal edits before it creates or changes an agent.
struct AgentModalProperties
{
    QString name;
    AgentAvatar avatar;
    AgentBrain brain;
    std::optional<QString> deviceId; // where the agent's harness runs

    // The values of `agent`, or for a new agent: no name, a random shape on a random colour of
    // the avatar palette, a local brain with high effort, no device.
    explicit AgentModalProperties(const Agent *agent = nullptr);

    // The colours a new agent's avatar is drawn from.
    static const QList<ColorAsset> &avatarColors();
};

} // namespace Vostrel
