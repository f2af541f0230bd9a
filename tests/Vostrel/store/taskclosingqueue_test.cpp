#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/taskclosingqueue.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class TaskClosingQueueTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock;
    QObject context;
    TaskClosingQueue queue;
    int applied = 0;

    void schedule()
    {
        queue.schedule(&context, [this] { ++applied; });
    }
};

} // namespace

TEST_F(TaskClosingQueueTest, StartsWithoutTimerOrIds)
{
    EXPECT_FALSE(queue.pendingClose.has_value());
    EXPECT_TRUE(queue.pendingIds.isEmpty());
    EXPECT_FALSE(queue.isTimerRunning());
    queue.cancel(); // nothing to cancel
    EXPECT_FALSE(queue.pendingClose.has_value());
}

TEST_F(TaskClosingQueueTest, EnqueueAndTakeOutKeepIdAndPendingStatusTogether)
{
    Task task;
    auto done = Status::makeDefault(StatusCategory::done, QStringLiteral("w1"));
    queue.enqueue(task, *done);
    EXPECT_EQ(task.pendingStatus(), done.get());
    EXPECT_EQ(queue.pendingIds, QSet<QString>{task.id()});
    // The pending status alone changes nothing stored.
    EXPECT_EQ(task.statusId(), std::nullopt);

    queue.takeOut(task);
    EXPECT_EQ(task.pendingStatus(), nullptr);
    EXPECT_TRUE(queue.pendingIds.isEmpty());
}

TEST_F(TaskClosingQueueTest, EachScheduleMovesTheApplicationToOneSecondAfterIt)
{
    // Three schedules within half a second apply once, one second after the third.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            clock->advance(200ms);
        schedule();
    }
    clock->advance(999ms);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(queue.isTimerRunning());
    clock->advance(1ms);
    EXPECT_EQ(applied, 1);
    // The finished timer stays stored until the next schedule replaces it.
    EXPECT_TRUE(queue.pendingClose.has_value());
    EXPECT_FALSE(queue.isTimerRunning());
    clock->advance(5s);
    EXPECT_EQ(applied, 1);
}

TEST_F(TaskClosingQueueTest, CancelledOrOrphanedTimerNeverApplies)
{
    schedule();
    clock->advance(500ms);
    queue.cancel();
    clock->advance(2s);
    EXPECT_EQ(applied, 0);

    // Cancelling a timer that has already fired does nothing.
    schedule();
    clock->advance(1s);
    queue.cancel();
    EXPECT_EQ(applied, 1);

    auto owner = std::make_unique<QObject>();
    queue.schedule(owner.get(), [this] { ++applied; });
    owner.reset();
    clock->advance(2s);
    EXPECT_EQ(applied, 1);
}
