#pragma once

#include "localruntime/failure.h"

#include <QCoro/QCoroTask>

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace LocalRuntime {

// The thread a queue's consumer runs on; resumptions are posted to it.
class QueueHome : public QObject
{
    Q_OBJECT
};

// An asynchronous, failable stream of values with one consumer. Producers may push from any
// thread; the consumer awaits `next()` on the thread that made the queue. Copies share one
// queue. A queue holds at most `capacity` waiting values: a push beyond it is refused, and the
// producer decides what that means.
template<typename T>
class AsyncQueue
{
public:
    explicit AsyncQueue(std::size_t capacity = std::size_t(-1)) : m_state(std::make_shared<State>())
    {
        m_state->capacity = capacity;
        m_state->home = new QueueHome;
    }

    // False when the queue is finished or full.
    bool push(T value) const
    {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->finished || m_state->items.size() >= m_state->capacity)
                return false;
            m_state->items.push_back(std::move(value));
            waiter = std::exchange(m_state->waiter, {});
        }
        wake(waiter);
        return true;
    }

    // Ends the stream, with an error when one is given. Finishing twice changes nothing.
    void finish(std::optional<Failure> error = std::nullopt) const
    {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->finished)
                return;
            m_state->finished = true;
            m_state->error = std::move(error);
            waiter = std::exchange(m_state->waiter, {});
        }
        wake(waiter);
    }

    bool isFinished() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->finished;
    }

    std::size_t pending() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->items.size();
    }

    // The next value; none once the stream has ended and every value was taken (then `error()`
    // says whether it failed).
    QCoro::Task<std::optional<T>> next() const
    {
        const std::shared_ptr<State> state = m_state;
        while (true) {
            {
                std::lock_guard lock(state->mutex);
                if (!state->items.empty()) {
                    T value = std::move(state->items.front());
                    state->items.pop_front();
                    co_return std::optional<T>(std::move(value));
                }
                if (state->finished)
                    co_return std::nullopt;
            }
            // A named awaiter: g++ 12 destroys a braced temporary in co_await twice.
            Awaiter awaiter{state};
            co_await awaiter;
        }
    }

    std::optional<Failure> error() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->error;
    }

private:
    struct State
    {
        ~State()
        {
            if (home)
                home->deleteLater();
        }
        mutable std::mutex mutex;
        std::deque<T> items;
        std::size_t capacity = 0;
        bool finished = false;
        std::optional<Failure> error;
        std::coroutine_handle<> waiter;
        QPointer<QueueHome> home;
    };

    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::lock_guard lock(state->mutex);
            if (!state->items.empty() || state->finished)
                return false;
            state->waiter = handle;
            return true;
        }
        void await_resume() const noexcept {}
    };

    void wake(std::coroutine_handle<> waiter) const
    {
        if (!waiter)
            return;
        // Resumed from the consumer's event loop, never inside the producer's call.
        QMetaObject::invokeMethod(m_state->home.data(), [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
    }

    std::shared_ptr<State> m_state;
};

} // namespace LocalRuntime
