#pragma once

#include "localruntime/adapters/adapterhost.h"

#include "runtime/agentruntime.h"
#include "runtime/runtimefailure.h"

#include <expected>
#include <memory>
#include <optional>

namespace LocalRuntime {

// The one place that binds a harness to its adapter: a runtime over a fresh adapter made from a
// copy of the settings, the harness session to resume and the shared host. The application's own
// harness (an OpenCode server) has no adapter here yet and is refused with a clear failure.
std::expected<std::unique_ptr<AgentRuntime::AgentRuntime>, AgentRuntime::RuntimeError>
makeAgentRuntime(AgentRuntime::RuntimeHarness harness, const AgentRuntime::RuntimeSettings &settings,
                 const std::optional<QString> &sessionId, AdapterHost &host);

} // namespace LocalRuntime
