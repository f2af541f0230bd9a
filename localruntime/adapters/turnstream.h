#pragma once

#include "localruntime/turnchannel.h"

#include "runtime/runtimeevent.h"
#include "runtime/runtimeeventstream.h"

#include <memory>
#include <optional>

namespace LocalRuntime {

// A runtime error in the local runtime's failure form, and back.
Failure toFailure(const AgentRuntime::RuntimeError &error);
AgentRuntime::RuntimeError toRuntimeError(const Failure &failure);

// An adapter's turn channel as the runtime sees it: each `open` begins a turn on the local
// runtime's TurnChannel and hands its events on through a runtime event stream. A turn ends with
// the exact runtime error it was finished with (a needs-setup failure stays one).
class TurnStream
{
public:
    AgentRuntime::RuntimeEventStream open();
    void deliver(AgentRuntime::RuntimeEvent event) { m_channel.deliver(std::move(event)); }
    void finish(std::optional<AgentRuntime::RuntimeError> error = std::nullopt);
    bool isOpen() const { return m_channel.isOpen(); }
    QCoro::Task<bool> waitUntilFinished(std::chrono::milliseconds timeout) { return m_channel.waitUntilFinished(timeout); }

private:
    TurnChannel<AgentRuntime::RuntimeEvent> m_channel;
    std::shared_ptr<std::optional<AgentRuntime::RuntimeError>> m_exactError;
};

} // namespace LocalRuntime
