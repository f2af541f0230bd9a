#pragma once

#include "runtime/runtimeevent.h"
#include "runtime/runtimefailure.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace AgentRuntime {

namespace Detail {
struct EventStreamState;
}

// The outcome of one wait on a turn's stream: the next event, or the end (with the error that
// ended it, when the turn failed).
struct StreamNext
{
    std::optional<RuntimeEvent> event;
    std::optional<RuntimeError> error;
    bool isEnd() const { return !event.has_value(); }
};

// The producer side of a turn's stream. Copies share one stream; every call is safe from any
// thread. Events buffer without limit; after the first finish, yields and finishes do nothing.
class RuntimeEventSink
{
public:
    RuntimeEventSink() = default;
    void yield(RuntimeEvent event) const;
    void finish(std::optional<RuntimeError> error = std::nullopt) const;
    bool isFinished() const;
    // The consumer stopped listening (dropped its stream or cancelled it).
    bool isTerminated() const;
    // Runs once on the consumer's thread when the consumer stops listening; at once when it
    // already has.
    void onTermination(std::function<void()> handler) const;
    bool isValid() const { return bool(m_state); }

private:
    friend class RuntimeEventStream;
    explicit RuntimeEventSink(std::shared_ptr<Detail::EventStreamState> state) : m_state(std::move(state)) {}
    std::shared_ptr<Detail::EventStreamState> m_state;
};

// The consumer side of a turn's stream, read on the main thread with `co_await stream.next()`.
// Dropping it (or calling `terminate`) tells the producer nobody listens any more.
class RuntimeEventStream
{
public:
    static std::pair<RuntimeEventStream, RuntimeEventSink> make();
    // A stream that has already ended with `error` (or normally).
    static RuntimeEventStream finished(std::optional<RuntimeError> error = std::nullopt);

    RuntimeEventStream() = default;
    RuntimeEventStream(RuntimeEventStream &&other) noexcept = default;
    RuntimeEventStream &operator=(RuntimeEventStream &&other) noexcept;
    RuntimeEventStream(const RuntimeEventStream &) = delete;
    RuntimeEventStream &operator=(const RuntimeEventStream &) = delete;
    ~RuntimeEventStream();

    class NextAwaiter
    {
    public:
        explicit NextAwaiter(std::shared_ptr<Detail::EventStreamState> state) : m_state(std::move(state)) {}
        NextAwaiter(NextAwaiter &&other) noexcept
            : m_state(std::move(other.m_state)), m_handle(std::exchange(other.m_handle, {})) {}
        NextAwaiter &operator=(NextAwaiter &&) = delete;
        ~NextAwaiter();
        bool await_ready();
        bool await_suspend(std::coroutine_handle<> handle);
        StreamNext await_resume();

    private:
        std::shared_ptr<Detail::EventStreamState> m_state;
        std::coroutine_handle<> m_handle;
    };

    // The next event, or the end. After the end every wait gives the end again.
    NextAwaiter next() const;
    // Stops listening: the producer learns it and a pending wait ends with a cancellation.
    void terminate();
    bool isValid() const { return bool(m_state); }
    // Whether both name the same underlying stream (a runtime may hand back its adapter's own).
    bool sameStreamAs(const RuntimeEventStream &other) const { return m_state && m_state == other.m_state; }

private:
    explicit RuntimeEventStream(std::shared_ptr<Detail::EventStreamState> state) : m_state(std::move(state)) {}
    std::shared_ptr<Detail::EventStreamState> m_state;
};

} // namespace AgentRuntime
