#pragma once

#include "Vostrel/agents/agentharness.h"

namespace Vostrel {

class AgentHarnessSetup;
class UserManager;

// The harness agents use by default: the preferred harness of the signed-in user's profile when
// one is set; otherwise the first local harness (in the fixed order) that is set up and ready;
// otherwise the application's own cloud harness. Either argument may be null.
AgentHarness defaultHarness(const UserManager *users, const AgentHarnessSetup *setup);

} // namespace Vostrel
