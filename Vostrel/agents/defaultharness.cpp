#include "Vostrel/agents/defaultharness.h"

#include "Vostrel/agents/agentharnesssetup.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/usermanager.h"

namespace Vostrel {

AgentHarness defaultHarness(const UserManager *users, const AgentHarnessSetup *setup)
{
    if (const UserProfile *profile = users ? users->profile() : nullptr) {
        if (const auto preferred = profile->preferences().preferredHarness)
            return *preferred;
    }
    if (setup) {
        for (AgentHarness harness : localAgentHarnesses()) {
            if (setup->isUsable(harness))
                return harness;
        }
    }
    return AgentHarness::vostrel;
}

} // namespace Vostrel
