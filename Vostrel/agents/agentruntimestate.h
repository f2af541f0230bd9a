#pragma once

#include "localruntime/cancellation.h"
#include "runtime/runtimeapproval.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace AgentRuntime {
class AgentRuntime;
}

namespace Vostrel {

// Work of the agents manager that returns nothing and cannot fail. The manager cancels it
// through `cancellation`; the coroutine checks the token when it wakes.
struct AgentTask
{
    QCoro::Task<> task;
    LocalRuntime::CancellationSource cancellation;
};

// One agent's engine bookkeeping on this device, filled and read by the agents manager. In
// memory only, and not observed: changing it notifies nobody. A new state is empty.
class AgentRuntimeState
{
public:
    AgentRuntimeState();
    ~AgentRuntimeState();
    AgentRuntimeState(const AgentRuntimeState &) = delete;
    AgentRuntimeState &operator=(const AgentRuntimeState &) = delete;

    // The running engine (owned); none until a turn starts one and after it is shut down.
    std::unique_ptr<AgentRuntime::AgentRuntime> runtime;
    // The engine's session id, from its session-started event.
    std::optional<QString> sessionId;
    // The context text last given to the engine; cleared when it compacts its context.
    std::optional<QString> deliveredContext;
    // Pending permission requests, keyed by AgentMessage::addApproval's key.
    QMap<QString, AgentRuntime::RuntimeApproval> approvals;
    // The interrupt of the current turn while it runs.
    std::shared_ptr<AgentTask> interruption;
    // The pending idle shutdown of the engine.
    std::shared_ptr<AgentTask> idleShutdown;
    // When a status report was last asked of the agent, on the monotonic clock; cleared when a
    // new turn is sent.
    std::optional<std::chrono::nanoseconds> statusRequestedAt;
};

} // namespace Vostrel
