#include "Vostrel/records/list.h"
#include "Vostrel/records/seededtasks.h"
#include "Vostrel/records/task.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class SeededTasksTest : public ::testing::Test
{
protected:
    // 2026-03-10 15:20 in Prague: mid-afternoon, so "start of today" differs from now.
    Platform::ScopedManualClock clock{Platform::Date::fromMicrosecondsSinceEpoch(1'773'152'400'000'000)};
    List list;
    SeededTaskContext context{&list, nullptr, QStringLiteral("user-1"), QStringLiteral("ws-1"), 0};

    Platform::Date todayAt(int days, int hour) const
    {
        const auto &calendar = Platform::sharedCalendar();
        const QDate day = calendar.localDate(Platform::Date::now()).addDays(days);
        return calendar.fromLocal(day, QTime(hour, 0));
    }
};

TEST_F(SeededTasksTest, EachSeedGivesItsDateTimeDurationAndPriority)
{
    const QList<TaskSeed> seeds{
        TaskSeed("Plain title"),
        TaskSeed(QStringLiteral("Due today"), 0),
        TaskSeed(QStringLiteral("Prepare notes for the next meeting"), 1, 10, Priority::important),
        TaskSeed(QStringLiteral("Timed but undated"), std::nullopt, 9),
    };
    const auto tasks = tasksFromSeeds(seeds, {}, context);
    ASSERT_EQ(tasks.size(), 4u);

    EXPECT_EQ(tasks[0]->title(), QStringLiteral("Plain title"));
    EXPECT_FALSE(tasks[0]->date().has_value());
    EXPECT_FALSE(tasks[0]->hasTime());
    EXPECT_FALSE(tasks[0]->duration().has_value());
    EXPECT_FALSE(tasks[0]->priority().has_value());

    EXPECT_EQ(tasks[1]->date(), std::optional(todayAt(0, 0)));
    EXPECT_FALSE(tasks[1]->hasTime());

    EXPECT_EQ(tasks[2]->date(), std::optional(todayAt(1, 10)));
    EXPECT_TRUE(tasks[2]->hasTime());
    ASSERT_TRUE(tasks[2]->duration().has_value());
    EXPECT_DOUBLE_EQ(tasks[2]->duration()->count(), 3600.0);
    EXPECT_EQ(tasks[2]->priority(), std::optional(Priority::important));

    EXPECT_FALSE(tasks[3]->date().has_value());
    EXPECT_TRUE(tasks[3]->hasTime());
    EXPECT_TRUE(tasks[3]->duration().has_value());

    for (const auto &task : tasks) {
        EXPECT_EQ(task->listId(), std::optional(list.id()));
        EXPECT_EQ(task->workspaceId(), std::optional<QString>(QStringLiteral("ws-1")));
        EXPECT_EQ(task->rankInList().size(), 15);
        EXPECT_FALSE(task->id().isEmpty());
    }
    EXPECT_NE(tasks[0]->id(), tasks[1]->id());
}

TEST_F(SeededTasksTest, SectionsFollowTheListsOwnSeedsAndCreationKeepsTheOrder)
{
    const QList<TaskSeed> own{TaskSeed("one"), TaskSeed("two")};
    const QList<SeededSection> sections{{QStringLiteral("section-a"), {TaskSeed("three")}},
                                        {QStringLiteral("section-b"), {TaskSeed("four")}}};
    const auto tasks = tasksFromSeeds(own, sections, context);
    ASSERT_EQ(tasks.size(), 4u);

    EXPECT_FALSE(tasks[1]->sectionId().has_value());
    EXPECT_EQ(tasks[2]->sectionId(), std::optional<QString>(QStringLiteral("section-a")));
    EXPECT_EQ(tasks[3]->sectionId(), std::optional<QString>(QStringLiteral("section-b")));
    // The third seed overall is made two milliseconds before the first.
    EXPECT_EQ(tasks[0]->createdAt().microsecondsSinceEpoch() - tasks[2]->createdAt().microsecondsSinceEpoch(), 2000);
}

TEST_F(SeededTasksTest, PastTheTaskCapNoSeedCreatesATask)
{
    context.cachedTaskCount = maximumCachedTasks + 1;
    EXPECT_TRUE(tasksFromSeeds({TaskSeed("a"), TaskSeed("b")}, {}, context).empty());

    context.cachedTaskCount = maximumCachedTasks; // at the cap: the first seed still fits
    EXPECT_EQ(tasksFromSeeds({TaskSeed("a"), TaskSeed("b")}, {}, context).size(), 1u);
}

} // namespace
