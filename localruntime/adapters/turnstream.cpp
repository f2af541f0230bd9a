#include "localruntime/adapters/turnstream.h"

namespace LocalRuntime {

using AgentRuntime::RuntimeError;
using AgentRuntime::RuntimeFailure;

Failure toFailure(const RuntimeError &error)
{
    switch (error.kind()) {
    case RuntimeError::Kind::cancelled: return Failure::cancelled();
    case RuntimeError::Kind::external:
        if (error.domain() == QLatin1String("rpc"))
            return Failure::rpc(int(error.code()), error.description());
        return Failure::system(error.description());
    case RuntimeError::Kind::failure:
        if (error.failure() && error.failure()->isNeedsSetup())
            return Failure::needsSetup(error.description());
        break;
    }
    return Failure::message(error.description());
}

RuntimeError toRuntimeError(const Failure &failure)
{
    switch (failure.kind) {
    case Failure::Kind::message: return RuntimeFailure::message(failure.text);
    case Failure::Kind::rpc: return RuntimeError::external(QStringLiteral("rpc"), failure.code, failure.text);
    case Failure::Kind::system: return RuntimeError::external(QStringLiteral("system"), 0, failure.text);
    case Failure::Kind::cancelled: return RuntimeError::cancelled();
    // The host's own form names no harness; its sentence is shown as it stands.
    case Failure::Kind::needsSetup: return RuntimeFailure::message(failure.text);
    }
    return RuntimeFailure::message(failure.text);
}

namespace {

QCoro::Task<void> forward(AsyncQueue<AgentRuntime::RuntimeEvent> queue, AgentRuntime::RuntimeEventSink sink,
                          std::shared_ptr<std::optional<RuntimeError>> exact)
{
    for (;;) {
        std::optional<AgentRuntime::RuntimeEvent> event = co_await queue.next();
        if (!event)
            break;
        sink.yield(std::move(*event));
    }
    if (*exact)
        sink.finish(**exact);
    else if (auto failure = queue.error())
        sink.finish(toRuntimeError(*failure));
    else
        sink.finish();
}

} // namespace

AgentRuntime::RuntimeEventStream TurnStream::open()
{
    AsyncQueue<AgentRuntime::RuntimeEvent> queue = m_channel.begin();
    m_exactError = std::make_shared<std::optional<RuntimeError>>();
    auto [stream, sink] = AgentRuntime::RuntimeEventStream::make();
    forward(queue, sink, m_exactError);
    return std::move(stream);
}

void TurnStream::finish(std::optional<RuntimeError> error)
{
    if (!m_channel.isOpen())
        return;
    if (m_exactError)
        *m_exactError = error;
    m_channel.finish(error ? std::optional<Failure>(toFailure(*error)) : std::nullopt);
}

} // namespace LocalRuntime
