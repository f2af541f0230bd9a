#pragma once

#include "platform/date.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace Platform {

// A scheduled single-shot job. Cancelling is explicit: dropping the handle does not cancel.
class TimerHandle
{
public:
    TimerHandle() = default;
    void cancel();
    bool isActive() const; // scheduled, not yet fired or cancelled

private:
    friend class Clock;
    struct State
    {
        bool cancelled = false;
        bool fired = false;
        bool hasContext = false;
        QPointer<QObject> context; // the job dies with it
        std::function<void()> release; // set by a clock that can free the timer when cancelled
        bool live() const { return !cancelled && !fired && (!hasContext || context); }
    };
    std::shared_ptr<State> m_state;
};

// The one source of time for the program: wall time, a monotonic ("continuous") clock and
// single-shot timers on the GUI thread. Tests install a ManualClock and drive every wait.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual Date now() const = 0;
    virtual std::chrono::nanoseconds monotonic() const = 0;

    // Runs `job` once after `delay` on `context`'s thread, unless cancelled or `context`
    // is destroyed first.
    TimerHandle schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> job);

    static Clock &current();
    // Installs `clock` (not owned) as the current clock; nullptr restores the system clock.
    static void setCurrent(Clock *clock);

protected:
    using Job = std::function<void()>;
    using TimerState = std::shared_ptr<TimerHandle::State>;
    // `job` is already guarded (it does nothing once cancelled or its context is gone);
    // `state` lets a clock see that without running it.
    virtual void start(std::chrono::milliseconds delay, QPointer<QObject> context, Job job, TimerState state) = 0;
    static Job guarded(const std::shared_ptr<TimerHandle::State> &state, Job job);
};

class SystemClock final : public Clock
{
public:
    Date now() const override;
    std::chrono::nanoseconds monotonic() const override;

protected:
    void start(std::chrono::milliseconds delay, QPointer<QObject> context, Job job, TimerState state) override;
};

// A clock that moves only when told. `advance` fires due timers in deadline order (ties in
// scheduling order) and moves wall and monotonic time together.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(Date start = Date::fromMicrosecondsSinceEpoch(1'767'225'600'000'000)); // 2026-01-01Z
    ~ManualClock() override;

    Date now() const override { return m_now; }
    std::chrono::nanoseconds monotonic() const override { return m_monotonic; }

    void advance(std::chrono::milliseconds by);
    void setNow(Date date) { m_now = date; } // moves wall time only
    int pendingTimers() const; // jobs that would still run

protected:
    void start(std::chrono::milliseconds delay, QPointer<QObject> context, Job job, TimerState state) override;

private:
    struct Pending
    {
        std::chrono::nanoseconds deadline;
        quint64 sequence;
        Job job;
        TimerState state;
    };
    Date m_now;
    std::chrono::nanoseconds m_monotonic{0};
    quint64 m_sequence = 0;
    std::vector<Pending> m_pending;
};

// Installs a ManualClock for the lifetime of the scope.
class ScopedManualClock
{
public:
    explicit ScopedManualClock(Date start = ManualClock().now()) : m_clock(start) { Clock::setCurrent(&m_clock); }
    ~ScopedManualClock() { Clock::setCurrent(nullptr); }
    ManualClock *operator->() { return &m_clock; }
    ManualClock &clock() { return m_clock; }

private:
    ManualClock m_clock;
};

} // namespace Platform
