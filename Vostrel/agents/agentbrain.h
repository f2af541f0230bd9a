#pragma once

#include "Vostrel/agents/agenteffort.h"
#include "Vostrel/agents/agentharness.h"
#include "platform/jsoncoder.h"

#include <expected>
#include <optional>

namespace Vostrel {

// Which model runs an agent and how: {"runsInCloud", "model" (left out when none), "effort",
// "isFast"}. No default is filled in for a missing required key.
struct AgentBrain
{
    bool runsInCloud = false;
    std::optional<QString> modelId; // an id of the harness catalogue; none: the default model
    AgentEffort effort = AgentEffort::high;
    bool isFast = false;

    bool operator==(const AgentBrain &) const = default;

    // The catalogue entry of modelId for `harness`, else the harness's default model.
    AgentModel resolvedModel(AgentHarness harness) const;
    bool usesFastMode(AgentHarness harness) const;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentBrain, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                   const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
