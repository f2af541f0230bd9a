#include "taskstorefixture.h"

#include "Vostrel/records/listsection.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

// Wednesday 2026-03-11 12:00 local; the test locale's weeks start on Monday.
class TaskCollectionsTest : public TaskStoreTest
{
protected:
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        clock->setNow(at(QDate(2026, 3, 11), 12));
    }

    static Platform::Date at(QDate day, int hour, int minute = 0)
    {
        return Platform::sharedCalendar().fromLocal(day, QTime(hour, minute));
    }

    Task *dated(const QString &title, std::optional<Platform::Date> date, std::optional<Platform::Date> deadline = {},
                List *list = nullptr)
    {
        Task *task = addTask(title, list);
        task->setAutoSaveEnabled(false);
        task->setDate(date);
        task->setDeadline(deadline);
        task->setAutoSaveEnabled(true);
        return task;
    }

    static QStringList titles(const QList<Task *> &tasks)
    {
        QStringList result;
        for (const Task *task : tasks)
            result.append(task->title());
        return result;
    }
};

} // namespace

TEST_F(TaskCollectionsTest, ScopesPickTheirDays)
{
    dated(QStringLiteral("lastWeek"), at(QDate(2026, 3, 2), 9));
    dated(QStringLiteral("yesterday"), at(QDate(2026, 3, 10), 23, 30));
    dated(QStringLiteral("todayLate"), at(QDate(2026, 3, 11), 23, 59));
    dated(QStringLiteral("deadlineToday"), std::nullopt, at(QDate(2026, 3, 11), 8));
    dated(QStringLiteral("sunday"), at(QDate(2026, 3, 15), 10));
    dated(QStringLiteral("nextMonday"), at(QDate(2026, 3, 16), 0, 0));
    dated(QStringLiteral("undated"), std::nullopt);
    Task *closed = dated(QStringLiteral("closed"), at(QDate(2026, 3, 11), 10));
    manager.closeTasksNow({closed}, *done);

    struct Case
    {
        std::optional<DateScope> scope;
        QStringList expected;
    };
    const QList<Case> cases{
        {DateScope::overdue, {QStringLiteral("lastWeek"), QStringLiteral("yesterday")}},
        {DateScope::today,
         {QStringLiteral("lastWeek"), QStringLiteral("yesterday"), QStringLiteral("todayLate"), QStringLiteral("deadlineToday")}},
        {DateScope::thisWeek,
         {QStringLiteral("lastWeek"), QStringLiteral("yesterday"), QStringLiteral("todayLate"),
          QStringLiteral("deadlineToday"), QStringLiteral("sunday")}},
        {DateScope::upcoming, {QStringLiteral("sunday"), QStringLiteral("nextMonday")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(*c.scope).toStdString());
        QStringList got = titles(manager.scheduledTasks(c.scope));
        QStringList want = c.expected;
        // Within a day the rank decides; the fixture gives ranks in making order.
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(manager.todayCount(), manager.scheduledTasks(DateScope::today).size());
    EXPECT_EQ(titles(manager.scheduledTasks(std::nullopt)).size(), 6);
    EXPECT_FALSE(titles(manager.scheduledTasks(std::nullopt)).contains(QStringLiteral("undated")));
}

TEST_F(TaskCollectionsTest, TheOnePassCollectionsMatchTheSingleQueries)
{
    List *home = addList(QStringLiteral("Home"), QStringLiteral("b"));
    List *work = addList(QStringLiteral("Work"), QStringLiteral("a"));
    List *archived = addList(QStringLiteral("Old"), QStringLiteral("c"));
    archived->setArchivedAt(Platform::Date::now());
    dated(QStringLiteral("inbox"), std::nullopt);
    dated(QStringLiteral("home"), at(QDate(2026, 3, 12), 9), std::nullopt, home);
    dated(QStringLiteral("work"), at(QDate(2026, 3, 9), 9), std::nullopt, work);
    dated(QStringLiteral("archived"), std::nullopt, std::nullopt, archived);
    Task *first = dated(QStringLiteral("doneFirst"), std::nullopt);
    Task *second = dated(QStringLiteral("doneSecond"), std::nullopt);
    manager.closeTasksNow({first}, *done);
    clock->advance(1s);
    manager.closeTasksNow({second}, *cancelled);

    const BuiltInCollections all = manager.builtInCollections();
    EXPECT_EQ(all.today, manager.scheduledTasks(DateScope::today));
    EXPECT_EQ(all.upcoming, manager.scheduledTasks(DateScope::upcoming));
    EXPECT_EQ(all.thisWeek, manager.scheduledTasks(DateScope::thisWeek));
    EXPECT_EQ(all.overdue, manager.scheduledTasks(DateScope::overdue));
    EXPECT_EQ(all.agenda, manager.scheduledTasks(std::nullopt));
    EXPECT_EQ(all.inbox, manager.openTasksInList(std::nullopt));
    EXPECT_EQ(all.inboxCount, manager.inboxCount());
    EXPECT_EQ(all.todayCount, manager.todayCount());
    EXPECT_EQ(titles(all.completed), (QStringList{QStringLiteral("doneSecond"), QStringLiteral("doneFirst")}));

    const QList<TitledTaskGroup> groups = manager.titledOpenTaskGroups();
    QStringList groupTitles;
    for (const TitledTaskGroup &group : groups)
        groupTitles.append(group.title);
    EXPECT_EQ(groupTitles, (QStringList{QStringLiteral("Inbox"), QStringLiteral("Work"), QStringLiteral("Home")}));
    ASSERT_EQ(all.tasks.size(), 3);
    EXPECT_EQ(all.tasks.at(1).tasks, groups.at(1).tasks);
    EXPECT_EQ(titles(manager.tasksOfCollection(ItemCollection::list(archived))), QStringList{QStringLiteral("archived")});
}

TEST_F(TaskCollectionsTest, ListOrderPutsUnsectionedTasksFirstThenSectionsInOrder)
{
    List *list = addList(QStringLiteral("L"));
    auto *section = new ListSection(*list, QStringLiteral("Later"));
    const QString sectionId = section->id();
    list->setSections({section});
    Task *inSection = dated(QStringLiteral("inSection"), std::nullopt, std::nullopt, list);
    inSection->setSectionId(sectionId);
    inSection->setRankInList(QStringLiteral("a"));
    Task *loose = dated(QStringLiteral("loose"), std::nullopt, std::nullopt, list);
    loose->setRankInList(QStringLiteral("z"));
    Task *goneSection = dated(QStringLiteral("goneSection"), std::nullopt, std::nullopt, list);
    goneSection->setSectionId(QStringLiteral("deleted-section"));
    goneSection->setRankInList(QStringLiteral("y"));

    EXPECT_EQ(titles(manager.openTasksInList(list->id())),
              (QStringList{QStringLiteral("goneSection"), QStringLiteral("loose"), QStringLiteral("inSection")}));
}

TEST_F(TaskCollectionsTest, CalendarIntervalIsHalfOpenAndSkipsCancelledTasks)
{
    const Platform::Date start = at(QDate(2026, 3, 11), 0);
    const Platform::Date end = at(QDate(2026, 3, 12), 0);
    dated(QStringLiteral("atStart"), start);
    dated(QStringLiteral("atEnd"), end);
    Task *doneTask = dated(QStringLiteral("done"), at(QDate(2026, 3, 11), 10));
    Task *cancelledTask = dated(QStringLiteral("cancelled"), at(QDate(2026, 3, 11), 11));
    manager.closeTasksNow({doneTask}, *done);
    manager.closeTasksNow({cancelledTask}, *cancelled);

    EXPECT_EQ(titles(manager.calendarTasksInInterval(start, end, true)),
              (QStringList{QStringLiteral("atStart"), QStringLiteral("done")}));
    EXPECT_EQ(titles(manager.calendarTasksInInterval(start, end, false)), QStringList{QStringLiteral("atStart")});
}

TEST_F(TaskCollectionsTest, AnEmptyCacheGivesNothing)
{
    const BuiltInCollections all = manager.builtInCollections();
    EXPECT_TRUE(all.agenda.isEmpty());
    EXPECT_TRUE(all.tasks.isEmpty());
    EXPECT_EQ(all.inboxCount, 0);
    EXPECT_EQ(all.todayCount, 0);
}

// The completed page is newest first with ties in cache order, over the whole range of
// instants: before 1970, shared instants, far ahead, and instants differing only in low bits.
// Enough tasks that the page takes the radix sort meant for long lists.
TEST_F(TaskCollectionsTest, CompletedTasksAreNewestFirstWithTiesInCacheOrder)
{
    QRandomGenerator random(11);
    const QList<qint64> instants{
        -5'000'000'000'000'000LL, -1, 0, 1, 2, 65'535, 65'536, 1'773'230'400'000'000LL,
        1'773'230'400'000'001LL, 1'773'230'400'065'536LL, 253'402'300'799'000'000LL,
    };
    for (int i = 0; i < 5000; ++i) {
        Task *task = addTask(QStringLiteral("t%1").arg(i));
        task->setAutoSaveEnabled(false);
        task->linkStatus(done);
        task->setStatusId(done->id());
        task->setClosedAt(Platform::Date::fromMicrosecondsSinceEpoch(instants.at(random.bounded(int(instants.size())))));
    }
    QList<Task *> expected;
    for (Task *task : manager.allTasks()) {
        if (task->closedAt())
            expected.append(task);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Task *a, const Task *b) { return *b->closedAt() < *a->closedAt(); });
    EXPECT_EQ(manager.builtInCollections().completed, expected);
    EXPECT_EQ(manager.completedTasks(), expected);
}
