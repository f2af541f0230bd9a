#include "taskstorefixture.h"

#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/subtask.h"

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class TaskStatusTest : public TaskStoreTest
{
protected:
    QString storedStatus(const Task *task)
    {
        settle();
        const auto stored = row(QStringLiteral("tasks"), task->id());
        return stored ? stored->value(QStringLiteral("status_id")).toString() : QString();
    }
    bool storedClosed(const Task *task)
    {
        settle();
        const auto stored = row(QStringLiteral("tasks"), task->id());
        return stored && !stored->value(QStringLiteral("closed_at")).isNull();
    }
};

} // namespace

TEST_F(TaskStatusTest, ClickingTheCheckBoxTwiceWithinASecondWritesNothingAndLeavesNoUndo)
{
    Task *task = addTask();
    settle();
    undo.removeAllActions();

    manager.toggleStatusCategory(StatusCategory::done, {task}, true);
    EXPECT_EQ(task->pendingStatus(), done);
    EXPECT_TRUE(manager.closingQueue().isTimerRunning());
    clock->advance(500ms);
    manager.toggleStatusCategory(StatusCategory::done, {task}, true);

    EXPECT_EQ(task->pendingStatus(), nullptr);
    EXPECT_FALSE(manager.closingQueue().isTimerRunning());
    EXPECT_TRUE(manager.closingQueue().pendingIds.isEmpty());
    clock->advance(2s);
    EXPECT_FALSE(task->closedAt());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(toasts.toast());
    ASSERT_EQ(played.size(), 2);
    EXPECT_TRUE(played.at(0).startsWith(u"completion_0"));
    EXPECT_TRUE(played.at(1).startsWith(u"undo_completion_0"));
    EXPECT_DOUBLE_EQ(lastVolume, 0.25);
    EXPECT_EQ(storedStatus(task), todo->id());
}

TEST_F(TaskStatusTest, ABurstOfClosingsCommitsOnceASecondAfterTheLastWithOneToastAndOneUndoStep)
{
    QList<Task *> tasks{addTask(QStringLiteral("A")), addTask(QStringLiteral("B")), addTask(QStringLiteral("C"))};
    settle();
    undo.removeAllActions();
    Platform::Analytics::shared().clear();

    for (Task *task : tasks) {
        manager.toggleStatusCategory(StatusCategory::done, {task}, true);
        clock->advance(500ms);
    }
    EXPECT_FALSE(tasks.first()->closedAt()) << "not before one second after the last";
    clock->advance(500ms);
    for (Task *task : tasks) {
        EXPECT_EQ(task->status(), done);
        EXPECT_TRUE(task->closedAt());
        EXPECT_EQ(task->pendingStatus(), nullptr);
        EXPECT_TRUE(storedClosed(task));
    }
    ASSERT_TRUE(toasts.toast());
    EXPECT_EQ(toasts.toast()->title(), QStringLiteral("3 Tasks completed"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Complete Task(s)"));
    const auto &events = Platform::Analytics::shared().events();
    ASSERT_EQ(Platform::Analytics::shared().count(QStringLiteral("Task Status Changed")), 3);
    EXPECT_EQ(events.first().properties.value(QStringLiteral("from")), QStringLiteral("Not Started"));
    EXPECT_EQ(events.first().properties.value(QStringLiteral("to")), QStringLiteral("Done"));

    undo.undo();
    for (Task *task : tasks) {
        EXPECT_EQ(task->status(), todo);
        EXPECT_FALSE(storedClosed(task));
    }
    // Reopened tasks keep their order among themselves.
    EXPECT_LT(tasks.at(0)->rankInList(), tasks.at(1)->rankInList());
    EXPECT_LT(tasks.at(1)->rankInList(), tasks.at(2)->rankInList());
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Undo Close Task(s)"));

    undo.redo();
    for (Task *task : tasks)
        EXPECT_TRUE(storedClosed(task));
    EXPECT_TRUE(undo.canUndo());
}

TEST_F(TaskStatusTest, OnlyCancelledClosingsNameTheirStepAndShowNoToast)
{
    Task *task = addTask();
    manager.setStatus({task}, *cancelled);
    clock->advance(1s);
    EXPECT_EQ(task->status(), cancelled);
    EXPECT_FALSE(toasts.toast());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Cancel Task(s)"));
}

TEST_F(TaskStatusTest, UndoingACloseOfATaskThatHadNoStatusReopensIt)
{
    struct Case
    {
        const char *name;
        bool keepsDefaultNotStarted;
    };
    for (const Case &c : {Case{"with a default to-do status", true}, Case{"without one", false}}) {
        SCOPED_TRACE(c.name);
        Task *task = addTask();
        task->linkStatus(nullptr);
        task->setStatusId(std::nullopt);
        std::unique_ptr<Status> held;
        if (!c.keepsDefaultNotStarted)
            held = manager.takeStatus(todo->id());
        manager.closeTasksNow({task}, *done);
        ASSERT_TRUE(task->closedAt());

        undo.undo();
        EXPECT_FALSE(task->closedAt());
        EXPECT_FALSE(storedClosed(task));
        if (c.keepsDefaultNotStarted)
            EXPECT_EQ(task->status(), todo);
        else
            EXPECT_EQ(task->status(), nullptr);
        if (held)
            manager.addStatus(std::move(held));
        undo.removeAllActions();
    }
}

TEST_F(TaskStatusTest, PickingStatusesFromTheMenu)
{
    Task *doneTask = addTask();
    Task *cancelledTask = addTask();
    manager.closeTasksNow({doneTask}, *done);
    manager.closeTasksNow({cancelledTask}, *cancelled);

    // The default done status for one done and one cancelled task reopens both.
    manager.chooseStatus(*done, {doneTask, cancelledTask});
    EXPECT_FALSE(doneTask->closedAt());
    EXPECT_FALSE(cancelledTask->closedAt());

    // An open status is set at once and keeps the task open.
    manager.chooseStatus(*active, {doneTask});
    EXPECT_EQ(doneTask->status(), active);
    EXPECT_FALSE(manager.closingQueue().isTimerRunning());
}

TEST_F(TaskStatusTest, TogglingOneOpenAndOneCancelledTaskQueuesTheOpenOneAndMovesTheOtherAtOnce)
{
    Task *open = addTask();
    Task *closed = addTask();
    manager.closeTasksNow({closed}, *cancelled);
    manager.toggleStatusCategory(StatusCategory::done, {open, closed}, true);
    EXPECT_EQ(closed->status(), done);
    EXPECT_EQ(open->pendingStatus(), done);
    EXPECT_FALSE(open->closedAt());
}

TEST_F(TaskStatusTest, ARepeatingTaskDatedTomorrowIsNeverQueued)
{
    Task *task = addTask();
    task->setAutoSaveEnabled(false);
    task->setRecurrence(Recurrence(Recurrence::Frequency::daily));
    task->setDate(Platform::sharedCalendar().addingDays(Platform::Date::now(), 1));
    task->setAutoSaveEnabled(true);
    manager.toggleStatusCategory(StatusCategory::done, {task}, true);
    EXPECT_EQ(task->pendingStatus(), nullptr);
    EXPECT_FALSE(manager.closingQueue().pendingIds.contains(task->id()));
}

TEST_F(TaskStatusTest, CompletingARepeatingTaskKeepsAClosedCopyAndItsUndoPutsEverythingBack)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    clock->setNow(calendar.fromLocal(QDate(2026, 3, 10), QTime(14, 0)));
    const Platform::Date occurrence = calendar.fromLocal(QDate(2026, 3, 9), QTime(9, 0));
    Task *task = addTask(QStringLiteral("Water plants"));
    task->setAutoSaveEnabled(false);
    task->setRecurrence(Recurrence(Recurrence::Frequency::daily));
    task->setDate(occurrence);
    task->setSubtasks({Subtask(QStringLiteral("a"), true), Subtask(QStringLiteral("b"), true), Subtask(QStringLiteral("c"))});
    task->linkStatus(active);
    task->setStatusId(active->id());
    task->setAutoSaveEnabled(true);
    const QList<Subtask> subtasksBefore = task->subtasks();
    settle();

    manager.closeTasksNow({task}, *done);

    EXPECT_EQ(task->date(), calendar.fromLocal(QDate(2026, 3, 11), QTime(9, 0)));
    EXPECT_EQ(task->status(), todo);
    EXPECT_FALSE(task->closedAt());
    for (const Subtask &subtask : task->subtasks())
        EXPECT_FALSE(subtask.isCompleted());
    Task *copy = nullptr;
    for (Task *candidate : manager.allTasks()) {
        if (candidate->recurringTaskId() == task->id())
            copy = candidate;
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->date(), occurrence);
    EXPECT_EQ(copy->status(), done);
    EXPECT_EQ(copy->subtasks(), subtasksBefore);
    const QString copyId = copy->id();
    settle();
    EXPECT_TRUE(row(QStringLiteral("tasks"), copyId).has_value());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Complete Task(s)"));

    undo.undo();
    EXPECT_EQ(task->date(), occurrence);
    EXPECT_EQ(task->subtasks(), subtasksBefore);
    EXPECT_EQ(task->status(), active);
    EXPECT_FALSE(manager.allTasks().contains(copyId));
    settle();
    EXPECT_FALSE(row(QStringLiteral("tasks"), copyId)->value(QStringLiteral("deleted_at")).isNull());
}

TEST_F(TaskStatusTest, ARolledOverTaskKeepsItsPlaceWithinTheDay)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    clock->setNow(calendar.fromLocal(QDate(2026, 3, 10), QTime(14, 0)));
    const QList<std::optional<Platform::Date>> occurrences{calendar.fromLocal(QDate(2026, 3, 9), QTime(9, 0)),
                                                           std::nullopt};
    for (const std::optional<Platform::Date> &occurrence : occurrences) {
        Task *task = addTask(QStringLiteral("Stretch"));
        task->setAutoSaveEnabled(false);
        task->setRecurrence(Recurrence(Recurrence::Frequency::daily));
        task->setDate(occurrence);
        task->setRankInDate(QStringLiteral("c-morning"));
        task->setAutoSaveEnabled(true);
        const QString rankInList = task->rankInList();
        settle();

        manager.closeTasksNow({task}, *done);
        ASSERT_TRUE(task->date());
        EXPECT_GT(*task->date(), clock->now());
        EXPECT_EQ(task->rankInDate(), QStringLiteral("c-morning"));
        EXPECT_EQ(task->rankInList(), rankInList);
        settle();
        const auto stored = row(QStringLiteral("tasks"), task->id());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->value(QStringLiteral("rank_in_date")).toString(), QStringLiteral("c-morning"));
        EXPECT_EQ(stored->value(QStringLiteral("date")).toString(), task->date()->iso8601String());
    }
}

TEST_F(TaskStatusTest, ARollOverWithoutACopyStillGetsItsUndoStep)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    clock->setNow(calendar.fromLocal(QDate(2026, 3, 10), QTime(14, 0)));
    const Platform::Date occurrence = calendar.fromLocal(QDate(2026, 3, 10), QTime(9, 0));
    Task *task = addTask();
    task->setAutoSaveEnabled(false);
    task->setRecurrence(Recurrence(Recurrence::Frequency::weekly));
    task->setDate(occurrence);
    task->setAutoSaveEnabled(true);
    users.setAuthUser(std::nullopt); // no copy without a signed-in user
    const qsizetype before = manager.allTasks().size();

    manager.closeTasksNow({task}, *done);
    EXPECT_EQ(manager.allTasks().size(), before);
    EXPECT_GT(*task->date(), occurrence);
    ASSERT_TRUE(undo.canUndo());

    undo.undo();
    EXPECT_EQ(task->date(), occurrence);
}

TEST_F(TaskStatusTest, DeletingATaskDropsItsPendingCloseSoARestoredTaskShowsNone)
{
    Task *task = addTask();
    Task *other = addTask();
    manager.toggleStatusCategory(StatusCategory::done, {task, other}, true);
    manager.deleteTasks({task});
    EXPECT_FALSE(manager.closingQueue().pendingIds.contains(task->id()));
    EXPECT_EQ(task->pendingStatus(), nullptr);

    undo.undo(); // restores it
    clock->advance(1s);
    EXPECT_TRUE(manager.allTasks().contains(task->id()));
    EXPECT_EQ(task->pendingStatus(), nullptr);
    EXPECT_FALSE(task->closedAt());
    EXPECT_TRUE(other->closedAt());
}

TEST_F(TaskStatusTest, DeleteAndRestoreAreEachOthersUndoAndReachTheRow)
{
    Task *task = addTask();
    settle();
    manager.deleteTasks({task});
    EXPECT_FALSE(manager.allTasks().contains(task->id()));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Task(s)"));
    settle();
    EXPECT_FALSE(row(QStringLiteral("tasks"), task->id())->value(QStringLiteral("deleted_at")).isNull());

    undo.undo();
    EXPECT_TRUE(manager.allTasks().contains(task->id()));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Restore Task(s)"));
    settle();
    EXPECT_TRUE(row(QStringLiteral("tasks"), task->id())->value(QStringLiteral("deleted_at")).isNull());

    undo.redo();
    EXPECT_FALSE(manager.allTasks().contains(task->id()));

    const bool hadUndo = undo.canUndo();
    manager.deleteTasks({});
    EXPECT_EQ(undo.canUndo(), hadUndo);
}

TEST_F(TaskStatusTest, QuitCommitsWaitingClosingsBeforeTheLastWrite)
{
    Task *task = addTask();
    manager.queueClose({task}, *done);
    clock->advance(300ms);
    manager.prepareForQuit();
    EXPECT_FALSE(manager.closingQueue().isTimerRunning());
    const auto stored = row(QStringLiteral("tasks"), task->id());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("status_id")).toString(), done->id());
    EXPECT_FALSE(stored->value(QStringLiteral("closed_at")).isNull());
}
