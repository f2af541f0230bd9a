#include "runtime/runtimeeventstream.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <deque>
#include <mutex>

namespace AgentRuntime::Detail {

struct EventStreamState : std::enable_shared_from_this<EventStreamState>
{
    std::mutex mutex;
    std::deque<RuntimeEvent> queue;
    bool finished = false;
    bool terminated = false;
    bool wakePosted = false;
    std::optional<RuntimeError> error;
    std::coroutine_handle<> waiter;
    std::function<void()> terminationHandler;

    // Resumes a waiting consumer later on the main thread, never inside the producer's call, so
    // a producer on any thread (or inside the consumer's own call chain) cannot re-enter it.
    void wakeLocked()
    {
        if (!waiter || wakePosted)
            return;
        auto *app = QCoreApplication::instance();
        if (!app)
            return;
        wakePosted = true;
        QMetaObject::invokeMethod(
            app,
            [weak = weak_from_this()] {
                auto self = weak.lock();
                if (!self)
                    return;
                std::coroutine_handle<> handle;
                {
                    std::lock_guard lock(self->mutex);
                    self->wakePosted = false;
                    handle = std::exchange(self->waiter, {});
                }
                if (handle)
                    handle.resume();
            },
            Qt::QueuedConnection);
    }
};

} // namespace AgentRuntime::Detail

namespace AgentRuntime {

using Detail::EventStreamState;

void RuntimeEventSink::yield(RuntimeEvent event) const
{
    if (!m_state)
        return;
    std::lock_guard lock(m_state->mutex);
    if (m_state->finished || m_state->terminated)
        return;
    m_state->queue.push_back(std::move(event));
    m_state->wakeLocked();
}

void RuntimeEventSink::finish(std::optional<RuntimeError> error) const
{
    if (!m_state)
        return;
    std::lock_guard lock(m_state->mutex);
    if (m_state->finished)
        return;
    m_state->finished = true;
    m_state->error = std::move(error);
    m_state->wakeLocked();
}

bool RuntimeEventSink::isFinished() const
{
    if (!m_state)
        return true;
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

bool RuntimeEventSink::isTerminated() const
{
    if (!m_state)
        return true;
    std::lock_guard lock(m_state->mutex);
    return m_state->terminated;
}

void RuntimeEventSink::onTermination(std::function<void()> handler) const
{
    if (!m_state)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->terminated) {
            m_state->terminationHandler = std::move(handler);
            return;
        }
    }
    if (handler)
        handler();
}

std::pair<RuntimeEventStream, RuntimeEventSink> RuntimeEventStream::make()
{
    auto state = std::make_shared<EventStreamState>();
    return {RuntimeEventStream(state), RuntimeEventSink(state)};
}

RuntimeEventStream RuntimeEventStream::finished(std::optional<RuntimeError> error)
{
    auto [stream, sink] = make();
    sink.finish(std::move(error));
    return std::move(stream);
}

RuntimeEventStream &RuntimeEventStream::operator=(RuntimeEventStream &&other) noexcept
{
    if (this != &other) {
        terminate();
        m_state = std::move(other.m_state);
    }
    return *this;
}

RuntimeEventStream::~RuntimeEventStream()
{
    terminate();
}

void RuntimeEventStream::terminate()
{
    if (!m_state)
        return;
    std::function<void()> handler;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->terminated)
            return;
        m_state->terminated = true;
        m_state->queue.clear();
        handler = std::exchange(m_state->terminationHandler, {});
        m_state->wakeLocked();
    }
    if (handler)
        handler();
}

RuntimeEventStream::NextAwaiter RuntimeEventStream::next() const
{
    return NextAwaiter(m_state);
}

RuntimeEventStream::NextAwaiter::~NextAwaiter()
{
    // A consumer coroutine destroyed while it waits must not be resumed later.
    if (m_state && m_handle) {
        std::lock_guard lock(m_state->mutex);
        if (m_state->waiter == m_handle)
            m_state->waiter = {};
    }
}

bool RuntimeEventStream::NextAwaiter::await_ready()
{
    if (!m_state)
        return true;
    std::lock_guard lock(m_state->mutex);
    return !m_state->queue.empty() || m_state->finished || m_state->terminated;
}

bool RuntimeEventStream::NextAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->queue.empty() || m_state->finished || m_state->terminated)
        return false;
    m_handle = handle;
    m_state->waiter = handle;
    return true;
}

StreamNext RuntimeEventStream::NextAwaiter::await_resume()
{
    m_handle = {};
    if (!m_state)
        return StreamNext{std::nullopt, std::nullopt};
    std::lock_guard lock(m_state->mutex);
    if (m_state->terminated)
        return StreamNext{std::nullopt, RuntimeError::cancelled()};
    if (!m_state->queue.empty()) {
        StreamNext next{std::move(m_state->queue.front()), std::nullopt};
        m_state->queue.pop_front();
        return next;
    }
    return StreamNext{std::nullopt, m_state->error};
}

} // namespace AgentRuntime
