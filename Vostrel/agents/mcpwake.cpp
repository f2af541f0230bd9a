#include "Vostrel/agents/mcpwake.h"

namespace Vostrel {

size_t qHash(const MCPWake &wake, size_t seed) noexcept
{
    // QSet's own hash is order-independent, so equal sets hash alike.
    return qHashMulti(seed, wake.taskId, wake.agent, qHashRangeCommutative(wake.knownActivityIds.begin(),
                                                                          wake.knownActivityIds.end()),
                      wake.date);
}

} // namespace Vostrel
