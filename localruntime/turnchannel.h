#pragma once

#include "localruntime/asyncqueue.h"
#include "localruntime/cancellation.h"
#include "localruntime/clocksleep.h"
#include "localruntime/failure.h"

#include "platform/clock.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace LocalRuntime {

// Connects a turn's event stream to the adapter that produces its events. One turn is open at a
// time; beginning another fails the open one with cancellation. Main thread.
template<typename Event>
class TurnChannel
{
public:
    // Events of one turn that the consumer has not taken; beyond it the turn fails.
    static constexpr std::size_t maxQueuedEvents = 100'000;

    AsyncQueue<Event> begin()
    {
        finish(Failure::cancelled());
        m_queue = AsyncQueue<Event>(maxQueuedEvents);
        return *m_queue;
    }

    // Delivers `event` to the open turn; with no open turn it is dropped.
    void deliver(Event event)
    {
        if (!m_queue)
            return;
        if (!m_queue->push(std::move(event)))
            finish(Failure::message(QStringLiteral("The agent sent more events than Vostrel could take in.")));
    }

    // Ends the open turn, with `error` when one is given; at most once per turn.
    void finish(std::optional<Failure> error = std::nullopt)
    {
        if (!m_queue)
            return;
        const AsyncQueue<Event> queue = *std::exchange(m_queue, std::nullopt);
        queue.finish(std::move(error));
    }

    bool isOpen() const { return m_queue.has_value(); }

    // True once no turn is open, checked every 50 ms until `timeout` on the injectable clock. A
    // cancelled wait answers at its next check.
    QCoro::Task<bool> waitUntilFinished(std::chrono::milliseconds timeout, CancellationToken cancellation = {})
    {
        const auto deadline = Platform::Clock::current().monotonic() + timeout;
        while (m_queue) {
            if (!(Platform::Clock::current().monotonic() < deadline) || cancellation.isCancelled())
                co_return !m_queue;
            co_await sleepOnClock(std::chrono::milliseconds(50));
        }
        co_return true;
    }

private:
    std::optional<AsyncQueue<Event>> m_queue;
};

} // namespace LocalRuntime
