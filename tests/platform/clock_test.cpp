#include "platform/clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Clock;
using Platform::Date;
using Platform::ScopedManualClock;
using Platform::TimerHandle;

TEST(ManualClock, FiresDueJobsInDeadlineThenSchedulingOrder)
{
    ScopedManualClock clock;
    QObject context;
    QStringList fired;
    const Date start = clock->now();

    Clock::current().schedule(300ms, &context, [&] { fired << "c300"; });
    Clock::current().schedule(100ms, &context, [&] { fired << "a100"; });
    Clock::current().schedule(100ms, &context, [&] { fired << "b100"; });
    Clock::current().schedule(0ms, &context, [&] { fired << "now"; });
    EXPECT_EQ(clock->pendingTimers(), 4);

    clock->advance(0ms);
    EXPECT_EQ(fired, QStringList({"now"}));
    clock->advance(99ms);
    EXPECT_EQ(fired, QStringList({"now"}));
    clock->advance(1ms);
    EXPECT_EQ(fired, QStringList({"now", "a100", "b100"}));
    clock->advance(250ms);
    EXPECT_EQ(fired, QStringList({"now", "a100", "b100", "c300"}));
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_EQ(clock->now(), start.addingMicroseconds(350'000));
    EXPECT_EQ(clock->monotonic(), std::chrono::nanoseconds(350ms));
}

TEST(ManualClock, JobsSeeTheirOwnDeadlineAndMayScheduleMore)
{
    ScopedManualClock clock;
    QObject context;
    const Date start = clock->now();
    QList<qint64> seenAt; // ms after start

    const auto stamp = [&] { seenAt << start.secondsTo(Date::now()) * 1000; };
    Clock::current().schedule(100ms, &context, [&] {
        stamp();
        // A job scheduled from a job that falls due within the same advance still runs.
        Clock::current().schedule(50ms, &context, stamp);
        Clock::current().schedule(500ms, &context, stamp);
    });
    clock->advance(200ms);
    EXPECT_EQ(seenAt, QList<qint64>({100, 150}));
    EXPECT_EQ(clock->pendingTimers(), 1);
    clock->advance(400ms);
    EXPECT_EQ(seenAt, QList<qint64>({100, 150, 600}));
}

TEST(ManualClock, CancelledAndOrphanedJobsNeverRun)
{
    ScopedManualClock clock;
    QObject keeper;
    auto doomed = std::make_unique<QObject>();
    int ran = 0;

    TimerHandle cancelled = Clock::current().schedule(10ms, &keeper, [&] { ++ran; });
    TimerHandle orphaned = Clock::current().schedule(10ms, doomed.get(), [&] { ++ran; });
    TimerHandle kept = Clock::current().schedule(10ms, &keeper, [&] { ran += 100; });
    TimerHandle contextless = Clock::current().schedule(10ms, nullptr, [&] { ran += 1000; });
    EXPECT_TRUE(cancelled.isActive());

    cancelled.cancel();
    doomed.reset();
    EXPECT_FALSE(cancelled.isActive());
    EXPECT_EQ(clock->pendingTimers(), 2);

    clock->advance(10ms);
    EXPECT_EQ(ran, 1100);
    EXPECT_FALSE(kept.isActive());
    EXPECT_FALSE(orphaned.isActive());
    cancelled.cancel(); // harmless after the fact
    TimerHandle().cancel();
    EXPECT_FALSE(TimerHandle().isActive());
}

TEST(ManualClock, SetNowMovesWallTimeOnly)
{
    ScopedManualClock clock;
    const Date later = Date::fromMicrosecondsSinceEpoch(1'900'000'000'000'000);
    const auto monotonicBefore = clock->monotonic();
    clock->setNow(later);
    EXPECT_EQ(Date::now(), later);
    EXPECT_EQ(clock->monotonic(), monotonicBefore);
}

TEST(Clock, ScopedClockRestoresTheSystemClock)
{
    {
        ScopedManualClock clock(Date::fromMicrosecondsSinceEpoch(0));
        EXPECT_EQ(Date::now(), Date::fromMicrosecondsSinceEpoch(0));
    }
    // Back on the system clock: today, not 1970.
    EXPECT_GT(Date::now(), Date::fromMicrosecondsSinceEpoch(1'700'000'000'000'000));
    const auto a = Clock::current().monotonic();
    const auto b = Clock::current().monotonic();
    EXPECT_LE(a, b);
}

TEST(SystemClock, RunsJobsOnTheEventLoopUnlessCancelled)
{
    QObject context;
    QStringList fired;
    QEventLoop loop;

    TimerHandle cancelled = Clock::current().schedule(0ms, &context, [&] { fired << "cancelled"; });
    TimerHandle handle = Clock::current().schedule(0ms, &context, [&] {
        fired << "ran";
        loop.quit();
    });
    cancelled.cancel();
    EXPECT_TRUE(handle.isActive());
    EXPECT_TRUE(fired.isEmpty()); // never synchronously

    QTimer guard; // a failing clock must not hang the suite
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    loop.exec();
    QCoreApplication::processEvents();

    EXPECT_EQ(fired, QStringList({"ran"}));
    EXPECT_FALSE(handle.isActive());
}

TEST(SystemClock, DropsJobsWhoseContextIsGone)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    TimerHandle handle = Clock::current().schedule(0ms, context.get(), [&] { ran = true; });
    context.reset();

    QEventLoop loop;
    Clock::current().schedule(0ms, &loop, [&] { loop.quit(); });
    loop.exec();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.isActive());
}

namespace {
// Every system timer scheduled for a context listens for the context's destruction, so the
// number of listeners is the number of timers still alive for it.
struct TimerCountingContext : QObject
{
    int liveTimers() const { return receivers(SIGNAL(destroyed(QObject*))); }
};
} // namespace

TEST(SystemClock, ACancelledTimerIsFreedAtOnceSoDebouncesDoNotPileUpTimers)
{
    TimerCountingContext context;
    int ran = 0;
    TimerHandle debounce;
    for (int change = 0; change < 500; ++change) {
        debounce.cancel();
        debounce = Clock::current().schedule(60s, &context, [&] { ++ran; });
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(context.liveTimers(), 1);
    EXPECT_TRUE(debounce.isActive());

    // Cancelling from inside the job that is running leaves nothing behind either.
    QEventLoop loop;
    TimerHandle self;
    self = Clock::current().schedule(0ms, &context, [&] {
        self.cancel();
        loop.quit();
    });
    debounce.cancel();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(context.liveTimers(), 0);
    EXPECT_EQ(ran, 0);
}
