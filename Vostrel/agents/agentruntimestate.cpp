#include "Vostrel/agents/agentruntimestate.h"

#include "runtime/agentruntime.h"

namespace Vostrel {

AgentRuntimeState::AgentRuntimeState() = default;
AgentRuntimeState::~AgentRuntimeState() = default;

} // namespace Vostrel
