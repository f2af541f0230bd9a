#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"
#include "platform/settings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

const QString kCalendarKey = QStringLiteral("preferredCalendarIdentifier");

class DataManagerCachesTest : public ::testing::Test
{
protected:
    List *addList(const QString &id, const QString &rank, std::optional<QString> parentId = std::nullopt)
    {
        auto list = std::make_unique<List>(List::Init{.id = id, .title = id, .rank = rank});
        list->setAutoSaveEnabled(false);
        list->setParentId(parentId);
        list->setAutoSaveEnabled(true);
        return manager.addList(std::move(list));
    }

    Task *addTask(const QString &listId, const QString &rank)
    {
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setListId(listId);
        task->setRankInList(rank);
        task->setAutoSaveEnabled(true);
        return manager.addTask(std::move(task));
    }

    static QStringList ids(const QList<List *> &lists)
    {
        QStringList result;
        for (const List *list : lists)
            result.append(list->id());
        return result;
    }

    Platform::ScopedManualClock clock;
    DataManager manager;
};

TEST_F(DataManagerCachesTest, CachesNotifyOnlyWhenTheirIdsChange)
{
    QSignalSpy tasks(&manager, &DataManager::allTasksChanged);
    Task *task = addTask(QStringLiteral("l"), QStringLiteral("a"));
    EXPECT_EQ(tasks.count(), 1);

    auto sameId = std::make_unique<Task>();
    sameId->setId(task->id());
    EXPECT_EQ(manager.addTask(std::move(sameId)), task) << "the cached object stays";
    EXPECT_EQ(tasks.count(), 1);

    {
        DataManager::CacheChangeScope scope(manager);
        addTask(QStringLiteral("l"), QStringLiteral("b"));
        addTask(QStringLiteral("l"), QStringLiteral("c"));
        manager.takeTask(task->id());
        EXPECT_EQ(tasks.count(), 1) << "held back until the scope ends";
    }
    EXPECT_EQ(tasks.count(), 2);
}

TEST_F(DataManagerCachesTest, DeletedRecordLeavesItsCache)
{
    QSignalSpy lists(&manager, &DataManager::allListsChanged);
    List *list = addList(QStringLiteral("l"), QStringLiteral("a"));
    delete list;
    EXPECT_EQ(manager.list(QStringLiteral("l")), nullptr);
    EXPECT_TRUE(manager.allLists().isEmpty());
    EXPECT_EQ(lists.count(), 2);
}

TEST_F(DataManagerCachesTest, PreferredCalendarFollowsTheSettingOnEveryAssignment)
{
    Platform::Settings::standard().remove(kCalendarKey);
    DataManager fresh;
    EXPECT_FALSE(fresh.preferredCalendarIdentifier());
    EXPECT_TRUE(Platform::Settings::standard().value(kCalendarKey).isUndefined());

    QSignalSpy changed(&fresh, &DataManager::preferredCalendarIdentifierChanged);
    fresh.setPreferredCalendarIdentifier(QStringLiteral("work"));
    EXPECT_EQ(changed.count(), 1);
    Platform::Settings::standard().remove(kCalendarKey);
    fresh.setPreferredCalendarIdentifier(QStringLiteral("work"));
    EXPECT_EQ(changed.count(), 1) << "equal value: no notification";
    EXPECT_EQ(Platform::Settings::standard().value(kCalendarKey).toString(), QStringLiteral("work"))
        << "but the setting is written again";

    DataManager reread;
    EXPECT_EQ(reread.preferredCalendarIdentifier(), QStringLiteral("work"));
    reread.setPreferredCalendarIdentifier(std::nullopt);
    EXPECT_TRUE(Platform::Settings::standard().value(kCalendarKey).isUndefined());
}

TEST_F(DataManagerCachesTest, ListsInOutlineOrderSkipArchivedBranchesAndCycles)
{
    addList(QStringLiteral("b"), QStringLiteral("2"));
    addList(QStringLiteral("a"), QStringLiteral("1"));
    addList(QStringLiteral("a2"), QStringLiteral("2"), QStringLiteral("a"));
    addList(QStringLiteral("a1"), QStringLiteral("1"), QStringLiteral("a"));
    addList(QStringLiteral("a1x"), QStringLiteral("1"), QStringLiteral("a1"));
    List *archived = addList(QStringLiteral("c"), QStringLiteral("3"));
    archived->setArchivedAt(Platform::Date::now());
    addList(QStringLiteral("c1"), QStringLiteral("1"), QStringLiteral("c"));
    addList(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("y"));
    addList(QStringLiteral("y"), QStringLiteral("1"), QStringLiteral("x"));

    EXPECT_EQ(ids(manager.lists()),
              (QStringList{QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("a1x"), QStringLiteral("a2"),
                           QStringLiteral("b")}));
    EXPECT_TRUE(manager.isListArchived(*manager.list(QStringLiteral("c1"))));
    EXPECT_FALSE(manager.isListArchived(*manager.list(QStringLiteral("x")))) << "a cycle ends the walk";
}

TEST_F(DataManagerCachesTest, TasksInListsFollowTheListOrder)
{
    List *first = addList(QStringLiteral("first"), QStringLiteral("1"));
    List *second = addList(QStringLiteral("second"), QStringLiteral("2"));
    Task *s1 = addTask(QStringLiteral("second"), QStringLiteral("a"));
    Task *f2 = addTask(QStringLiteral("first"), QStringLiteral("b"));
    Task *f1 = addTask(QStringLiteral("first"), QStringLiteral("a"));
    EXPECT_TRUE(manager.tasksInLists({}).isEmpty());
    EXPECT_EQ(manager.tasksInLists({first, second}), (QList<Task *>{f1, f2, s1}));
    EXPECT_EQ(manager.tasksInLists({second, first}), (QList<Task *>{s1, f1, f2}));
}

} // namespace
