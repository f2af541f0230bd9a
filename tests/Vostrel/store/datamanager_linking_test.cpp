#include "Vostrel/focus/focusitemid.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

const QString kWorkspace = QStringLiteral("w1");

Platform::Date at(int month, int day, int hour)
{
    return Platform::sharedCalendar().startOfDay(QDate(2026, month, day)).addingSeconds(hour * 3600);
}

class DataManagerLinkingTest : public ::testing::Test
{
protected:
    List *addList(const QString &id, std::optional<QString> parentId = std::nullopt)
    {
        auto list = std::make_unique<List>(List::Init{.id = id, .title = id});
        list->setAutoSaveEnabled(false);
        list->setParentId(parentId);
        list->setAutoSaveEnabled(true);
        return manager.addList(std::move(list));
    }

    // A task filled as a row reader fills it: ids only, no object references.
    Task *addTask(const QString &title, std::optional<QString> listId = std::nullopt,
                  std::optional<QString> statusId = std::nullopt)
    {
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setTitle(title);
        task->setListId(listId);
        task->setStatusId(statusId);
        task->setAutoSaveEnabled(true);
        return manager.addTask(std::move(task));
    }

    FocusSegment *addSegment(const QString &id, std::optional<FocusItemId> item,
                             std::optional<QString> sessionId = std::nullopt)
    {
        auto segment = std::make_unique<FocusSegment>(at(3, 1, 9), id);
        setSegmentFocusedItemId(*segment, item);
        setSegmentSessionId(*segment, sessionId);
        return manager.addSegment(std::move(segment));
    }

    bool nothingQueued() const { return BatchSaveManager::shared().pendingSaves().isEmpty(); }

    Platform::ScopedManualClock clock;
    DataManager manager;
};

TEST_F(DataManagerLinkingTest, TaskFollowsItsListIdAndLinksOnceTheNamedListArrives)
{
    List *old = addList(QStringLiteral("old"));
    Task *task = addTask(QStringLiteral("T"), QStringLiteral("old"));
    manager.relinkChangedTasks({task->id()});
    ASSERT_EQ(task->list(), old);

    task->setAutoSaveEnabled(false);
    task->setListId(QStringLiteral("new"));
    task->setAutoSaveEnabled(true);
    manager.relinkChangedTasks({task->id()});
    EXPECT_EQ(task->list(), nullptr) << "the task is no longer shown under the list it left";
    EXPECT_EQ(task->listId(), QStringLiteral("new")) << "the id of a list not cached yet stays";
    EXPECT_NE(manager.list(QStringLiteral("old")), nullptr);
    (void)old;

    List *fresh = addList(QStringLiteral("new"));
    manager.relinkChangedLists({QStringLiteral("new")});
    EXPECT_EQ(task->list(), fresh);
    EXPECT_TRUE(nothingQueued());
    EXPECT_TRUE(task->autoSaveEnabled());
}

TEST_F(DataManagerLinkingTest, LinkingKeepsTheAutosaveFlagAndQueuesNothing)
{
    List *list = addList(QStringLiteral("l"));
    List *child = addList(QStringLiteral("c"), QStringLiteral("l"));
    for (const bool saving : {false, true}) {
        Task *task = addTask(QStringLiteral("T"), QStringLiteral("l"));
        task->setAutoSaveEnabled(saving);
        manager.linkTaskList(*task);
        EXPECT_EQ(task->list(), list);
        EXPECT_EQ(task->autoSaveEnabled(), saving);

        child->setAutoSaveEnabled(false);
        child->setParentList(nullptr);
        child->setParentId(QStringLiteral("l"));
        child->setAutoSaveEnabled(saving);
        manager.linkParentList(*child);
        EXPECT_EQ(child->parentList(), list);
        EXPECT_EQ(child->autoSaveEnabled(), saving);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(nothingQueued());
}

TEST_F(DataManagerLinkingTest, TaskMovedToNoListLeavesItsListAndMissingStatusClears)
{
    List *list = addList(QStringLiteral("l"));
    auto status = Status::makeDefault(StatusCategory::notStarted, kWorkspace);
    Status *todo = manager.addStatus(std::move(status));
    Task *task = addTask(QStringLiteral("T"), QStringLiteral("l"), todo->id());
    manager.relinkChangedTasks({task->id()});
    ASSERT_EQ(task->status(), todo);

    task->setAutoSaveEnabled(false);
    task->setListId(std::nullopt);
    task->setStatusId(QStringLiteral("gone"));
    task->setAutoSaveEnabled(true);
    manager.relinkChangedTasks({task->id()});
    EXPECT_EQ(task->list(), nullptr);
    EXPECT_EQ(task->listId(), std::nullopt);
    EXPECT_EQ(task->status(), nullptr);
    EXPECT_NE(list, nullptr);

    // A list moved to the top level leaves its old parent as well.
    List *child = addList(QStringLiteral("child"), QStringLiteral("l"));
    manager.relinkChangedLists({QStringLiteral("child")});
    ASSERT_EQ(child->parentList(), list);
    child->setAutoSaveEnabled(false);
    child->setParentId(std::nullopt);
    child->setAutoSaveEnabled(true);
    manager.relinkChangedLists({QStringLiteral("child")});
    EXPECT_EQ(child->parentList(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(nothingQueued());
}

TEST_F(DataManagerLinkingTest, RelinkTaskStatusesFollowsTheStatusCache)
{
    auto status = std::make_unique<Status>(kWorkspace, StatusCategory::active, QStringLiteral("Doing"), false);
    Task *task = addTask(QStringLiteral("T"), std::nullopt, status->id());
    manager.relinkTaskStatuses();
    EXPECT_EQ(task->status(), nullptr);
    Status *doing = manager.addStatus(std::move(status));
    manager.relinkTaskStatuses();
    EXPECT_EQ(task->status(), doing);
}

TEST_F(DataManagerLinkingTest, ChangedListRelinksItselfAndDirectChildrenOnly)
{
    addList(QStringLiteral("a"));
    List *child = addList(QStringLiteral("b"), QStringLiteral("a"));
    List *grandchild = addList(QStringLiteral("c"), QStringLiteral("b"));
    manager.relinkChangedLists({QStringLiteral("a")});
    EXPECT_EQ(child->parentList(), manager.list(QStringLiteral("a")));
    EXPECT_EQ(grandchild->parentList(), nullptr) << "grandchildren are not visited";
    manager.relinkChangedLists({QStringLiteral("b")});
    EXPECT_EQ(grandchild->parentList(), child);
}

TEST_F(DataManagerLinkingTest, CompletedDaysOfARecurringTask)
{
    auto doneStatus = Status::makeDefault(StatusCategory::done, kWorkspace);
    auto cancelledStatus = Status::makeDefault(StatusCategory::cancelled, kWorkspace);
    Status *done = manager.addStatus(std::move(doneStatus));
    Status *cancelled = manager.addStatus(std::move(cancelledStatus));
    Task *series = addTask(QStringLiteral("Series"));

    const auto repetition = [&](std::optional<Platform::Date> date, std::optional<QString> statusId,
                                std::optional<Platform::Date> closedAt = std::nullopt) {
        Task *task = addTask(QStringLiteral("Rep"), std::nullopt, statusId);
        task->setAutoSaveEnabled(false);
        task->setRecurringTaskId(series->id());
        task->setDate(date);
        task->setClosedAt(closedAt);
        task->setAutoSaveEnabled(true);
        return task;
    };
    repetition(at(3, 3, 8), done->id());
    repetition(at(3, 5, 23), done->id());
    repetition(at(3, 7, 10), cancelled->id());
    repetition(std::nullopt, done->id());
    repetition(at(3, 9, 12), std::nullopt, at(3, 9, 13)); // closed without a status

    QSignalSpy changed(series, &Task::completedDaysChanged);
    manager.relinkTaskStatuses();
    manager.relinkChangedTasks({});
    const QSet<Platform::Date> expected{Platform::sharedCalendar().startOfDay(QDate(2026, 3, 3)),
                                        Platform::sharedCalendar().startOfDay(QDate(2026, 3, 5)),
                                        Platform::sharedCalendar().startOfDay(QDate(2026, 3, 9))};
    EXPECT_EQ(series->completedDays(), expected);
    EXPECT_EQ(changed.count(), 1);

    manager.relinkChangedTasks({});
    EXPECT_EQ(changed.count(), 1) << "an unchanged set notifies nobody";
    EXPECT_TRUE(nothingQueued());

    // Once no repetition is done any more, the series has no completed day left.
    QStringList repetitions;
    for (Task *task : manager.allTasks()) {
        if (task->recurringTaskId())
            repetitions.append(task->id());
    }
    ASSERT_EQ(repetitions.size(), 5);
    for (const QString &id : std::as_const(repetitions))
        manager.takeTask(id).reset();
    manager.relinkChangedTasks({});
    EXPECT_TRUE(series->completedDays().isEmpty());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DataManagerLinkingTest, SegmentsLinkTheirFocusedItem)
{
    List *list = addList(QStringLiteral("l"));
    Task *task = addTask(QStringLiteral("T"));
    FocusSegment *onList = addSegment(QStringLiteral("s1"), FocusItemId::list(QStringLiteral("l")));
    FocusSegment *onTask = addSegment(QStringLiteral("s2"), FocusItemId::task(task->id()));
    FocusSegment *onMissing = addSegment(QStringLiteral("s3"), FocusItemId::task(QStringLiteral("missing")));
    FocusSegment *onNothing = addSegment(QStringLiteral("s4"), std::nullopt);
    onNothing->setFocusedItem(FocusItem::list(list));

    manager.relinkSegments({onList, onTask, onMissing, onNothing});
    ASSERT_TRUE(onList->focusedItem());
    EXPECT_EQ(onList->focusedItem()->listPayload(), list);
    ASSERT_TRUE(onTask->focusedItem());
    EXPECT_EQ(onTask->focusedItem()->taskPayload(), task);
    EXPECT_FALSE(onMissing->focusedItem());
    ASSERT_TRUE(onNothing->focusedItem()) << "a segment without an item id keeps what it has";
    EXPECT_EQ(onNothing->focusedItem()->listPayload(), list);
}

TEST_F(DataManagerLinkingTest, RunningSessionIsRefreshedOnlyForItsOwnItem)
{
    FocusManager focus;
    focus.setDataManager(&manager);
    manager.setFocusManager(&focus);
    addList(QStringLiteral("focused"));
    addList(QStringLiteral("other"));
    FocusSegment *segment = addSegment(QStringLiteral("s"), FocusItemId::list(QStringLiteral("focused")),
                                       QStringLiteral("session"));
    auto session = std::make_unique<FocusSession>(QStringLiteral("session"));
    session->setSegments({segment});
    focus.setCurrentSession(std::move(session));
    QSignalSpy refreshed(&focus, &FocusManager::sessionFocusedItemRefreshed);

    manager.relinkChangedLists({QStringLiteral("other")});
    EXPECT_EQ(refreshed.count(), 0);
    manager.relinkChangedLists({QStringLiteral("focused")});
    EXPECT_EQ(refreshed.count(), 1);
    ASSERT_TRUE(segment->focusedItem());
    EXPECT_EQ(segment->focusedItem()->id(), QStringLiteral("focused"));

    FocusSegment *foreign = addSegment(QStringLiteral("x"), std::nullopt, QStringLiteral("another"));
    manager.relinkSegments({foreign});
    EXPECT_EQ(refreshed.count(), 1);
    manager.relinkSegments({foreign, segment});
    EXPECT_EQ(refreshed.count(), 2);
}

} // namespace
