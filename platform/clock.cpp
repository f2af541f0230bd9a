#include "platform/clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <algorithm>

namespace Platform {

namespace {

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

Clock *g_current = nullptr;

} // namespace

void TimerHandle::cancel()
{
    if (!m_state)
        return;
    m_state->cancelled = true;
    if (auto release = std::exchange(m_state->release, {}))
        release();
}

bool TimerHandle::isActive() const
{
    return m_state && m_state->live();
}

TimerHandle Clock::schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> job)
{
    TimerHandle handle;
    handle.m_state = std::make_shared<TimerHandle::State>();
    handle.m_state->hasContext = context != nullptr;
    handle.m_state->context = context;
    start(std::max(delay, std::chrono::milliseconds(0)), QPointer<QObject>(context), guarded(handle.m_state, std::move(job)),
          handle.m_state);
    return handle;
}

Clock::Job Clock::guarded(const std::shared_ptr<TimerHandle::State> &state, Job job)
{
    return [state, job = std::move(job)]() {
        // A job tied to an object never outlives it.
        if (!state->live())
            return;
        state->fired = true;
        if (job)
            job();
    };
}

Clock &Clock::current()
{
    return g_current ? *g_current : systemClock();
}

void Clock::setCurrent(Clock *clock)
{
    g_current = clock;
}

Date SystemClock::now() const
{
    using namespace std::chrono;
    return Date(time_point_cast<microseconds>(system_clock::now()));
}

std::chrono::nanoseconds SystemClock::monotonic() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::start(std::chrono::milliseconds delay, QPointer<QObject> context, Job job, TimerState state)
{
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    if (context)
        timer->moveToThread(context->thread());
    // A debounce cancels and schedules again on every change: a cancelled timer left running
    // until its delay ran out would pile up thousands of live timers, and the event loop's
    // timer list costs time in proportion to their number on every start and stop.
    state->release = [owner = timer->thread(), guard = QPointer<QTimer>(timer)] {
        if (QThread::currentThread() != owner || !guard)
            return; // another thread may not touch it; the job stays guarded by the flag
        guard->stop();
        guard->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, context ? context.data() : timer, [timer, job = std::move(job)]() {
        timer->deleteLater();
        job();
    });
    if (context) {
        // The job is dropped with its context; the timer must not leak then.
        QObject::connect(context.data(), &QObject::destroyed, timer, &QObject::deleteLater);
    }
    QMetaObject::invokeMethod(timer, [timer, delay]() { timer->start(delay); }, Qt::AutoConnection);
}

ManualClock::ManualClock(Date start) : m_now(start) {}

ManualClock::~ManualClock() = default;

void ManualClock::advance(std::chrono::milliseconds by)
{
    by = std::max(by, std::chrono::milliseconds(0)); // time never runs backwards here
    const auto target = m_monotonic + std::chrono::duration_cast<std::chrono::nanoseconds>(by);
    // Jobs may schedule further jobs; those that fall due before the target fire too.
    while (true) {
        auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
            return a.deadline != b.deadline ? a.deadline < b.deadline : a.sequence < b.sequence;
        });
        if (next == m_pending.end() || next->deadline > target)
            break;
        Job job = std::move(next->job);
        const auto deadline = next->deadline;
        m_pending.erase(next);
        m_now = m_now.addingMicroseconds(std::chrono::duration_cast<std::chrono::microseconds>(deadline - m_monotonic).count());
        m_monotonic = deadline;
        job();
    }
    m_now = m_now.addingMicroseconds(std::chrono::duration_cast<std::chrono::microseconds>(target - m_monotonic).count());
    m_monotonic = target;
}

int ManualClock::pendingTimers() const
{
    return int(std::count_if(m_pending.begin(), m_pending.end(), [](const Pending &p) { return p.state->live(); }));
}

void ManualClock::start(std::chrono::milliseconds delay, QPointer<QObject>, Job job, TimerState state)
{
    m_pending.push_back(Pending{m_monotonic + std::chrono::duration_cast<std::chrono::nanoseconds>(delay), m_sequence++,
                                std::move(job), std::move(state)});
}

} // namespace Platform
