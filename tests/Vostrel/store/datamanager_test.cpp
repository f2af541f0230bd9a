#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/rowcursor.h"
#include "platform/sharedcalendar.h"
#include "platform/undomanager.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

const QString kWorkspace = QStringLiteral("w1");

class DataManagerTest : public ::testing::Test
{
public: // the cases below name members through pointers to them
    DataManagerTest()
    {
        Platform::UndoManager::shared().removeAllActions();
        todo = manager.addStatus(Status::makeDefault(StatusCategory::notStarted, kWorkspace));
        done = manager.addStatus(Status::makeDefault(StatusCategory::done, kWorkspace));
        cancelled = manager.addStatus(Status::makeDefault(StatusCategory::cancelled, kWorkspace));
    }
    ~DataManagerTest() override { Platform::UndoManager::shared().removeAllActions(); }

    // A cached open task in the to-do status.
    Task *addTask(const QString &title = QStringLiteral("Task"))
    {
        auto task = std::make_unique<Task>();
        task->setAutoSaveEnabled(false);
        task->setTitle(title);
        task->setRankInList(QStringLiteral("mmmmmmmmmmmmaaa"));
        task->setRankInDate(QStringLiteral("mmmmmmmmmmmmaaa"));
        task->linkStatus(todo);
        task->setStatusId(todo->id());
        task->setAutoSaveEnabled(true);
        return manager.addTask(std::move(task));
    }

    Task *addOpenTask() { return addTask(); }

    Task *addClosedTask()
    {
        Task *task = addTask(QStringLiteral("Closed"));
        task->setStatus(*done);
        return task;
    }

    // A repeating task whose next occurrence is tomorrow.
    Task *addFutureRepeatingTask()
    {
        Task *task = addTask(QStringLiteral("Repeats"));
        task->setAutoSaveEnabled(false);
        task->setRecurrence(Recurrence(Recurrence::Frequency::daily));
        task->setDate(Platform::sharedCalendar().startOfDay(Platform::Date::now()).addingSeconds(86'400 + 3600));
        task->setAutoSaveEnabled(true);
        return task;
    }

    static bool isOpen(const Task *task) { return !task->closedAt().has_value(); }

    Platform::ScopedManualClock clock;
    DataManager manager;
    Status *todo = nullptr;
    Status *done = nullptr;
    Status *cancelled = nullptr;
};

} // namespace

TEST_F(DataManagerTest, FreshClosingQueueHasNoTimerAndNoIds)
{
    DataManager fresh;
    EXPECT_FALSE(fresh.closingQueue().pendingClose.has_value());
    EXPECT_TRUE(fresh.closingQueue().pendingIds.isEmpty());
}

TEST_F(DataManagerTest, DeferredClosingsAreAppliedTogetherOneSecondAfterTheLast)
{
    QSignalSpy queueChanges(&manager, &DataManager::closingQueueChanged);
    QSignalSpy toasts(&manager, &DataManager::completionToastRequested);
    QSignalSpy sounds(&manager, &DataManager::completionSoundRequested);
    QList<Task *> tasks{addTask(QStringLiteral("a")), addTask(QStringLiteral("b")), addTask(QStringLiteral("c"))};

    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            clock->advance(200ms);
        manager.closeTasksLater({tasks[i]}, *done);
        EXPECT_EQ(tasks[i]->pendingStatus(), done);
        EXPECT_TRUE(isOpen(tasks[i]));
    }
    EXPECT_GE(queueChanges.count(), 3);
    EXPECT_EQ(manager.closingQueue().pendingIds.size(), 3);

    clock->advance(999ms);
    EXPECT_TRUE(isOpen(tasks[0]));
    clock->advance(1ms);
    for (Task *task : tasks) {
        EXPECT_FALSE(isOpen(task)) << task->title().toStdString();
        EXPECT_EQ(task->status(), done);
        EXPECT_EQ(task->statusId(), done->id());
        EXPECT_EQ(task->pendingStatus(), nullptr);
    }
    EXPECT_TRUE(manager.closingQueue().pendingIds.isEmpty());
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.at(0).at(0).toStringList().size(), 3);
    EXPECT_EQ(sounds.count(), 0);
    EXPECT_EQ(Platform::UndoManager::shared().undoActionName(), QStringLiteral("Complete Task(s)"));
}

TEST_F(DataManagerTest, WhichTasksAreQueued)
{
    struct Case
    {
        const char *name;
        bool now;
        Task *(DataManagerTest::*make)();
        bool queued;
    };
    const Case cases[] = {
        {"open task, later", false, &DataManagerTest::addOpenTask, true},
        {"open task, now", true, &DataManagerTest::addOpenTask, true},
        {"closed task, later", false, &DataManagerTest::addClosedTask, true},
        {"closed task, now", true, &DataManagerTest::addClosedTask, false},
        {"repeating task due tomorrow, later", false, &DataManagerTest::addFutureRepeatingTask, false},
        {"repeating task due tomorrow, now", true, &DataManagerTest::addFutureRepeatingTask, false},
    };
    for (const Case &c : cases) {
        Task *task = (this->*c.make)();
        const std::optional<Platform::Date> closedBefore = task->closedAt();
        QSignalSpy pending(task, &Task::pendingStatusChanged);
        if (c.now)
            manager.closeTasksNow({task}, *cancelled);
        else
            manager.closeTasksLater({task}, *cancelled);
        if (c.now) {
            EXPECT_EQ(task->statusId() == cancelled->id(), c.queued) << c.name;
            EXPECT_EQ(pending.count(), c.queued ? 2 : 0) << c.name; // set, then cleared
        } else {
            EXPECT_EQ(manager.closingQueue().pendingIds.contains(task->id()), c.queued) << c.name;
            EXPECT_EQ(task->pendingStatus() == cancelled, c.queued) << c.name;
            manager.takeOutOfClosingQueue({task});
        }
        if (!c.queued) {
            EXPECT_EQ(task->closedAt(), closedBefore) << c.name;
        }
    }
}

TEST_F(DataManagerTest, TakingTheOnlyWaitingTaskOutCancelsTheTimer)
{
    QSignalSpy hidden(&manager, &DataManager::completionToastHidden);
    Task *task = addTask();
    manager.closeTasksLater({task}, *done);
    ASSERT_TRUE(manager.closingQueue().isTimerRunning());

    clock->advance(500ms);
    manager.takeOutOfClosingQueue({task});
    EXPECT_FALSE(manager.closingQueue().isTimerRunning());
    EXPECT_TRUE(manager.closingQueue().pendingIds.isEmpty());
    EXPECT_EQ(task->pendingStatus(), nullptr);
    EXPECT_EQ(hidden.count(), 1);

    clock->advance(5s);
    EXPECT_TRUE(isOpen(task));
    EXPECT_EQ(task->statusId(), todo->id());
    EXPECT_FALSE(Platform::UndoManager::shared().canUndo());
}

TEST_F(DataManagerTest, TakingOneOfTwoOutRestartsTheTimerForTheOther)
{
    QSignalSpy hidden(&manager, &DataManager::completionToastHidden);
    Task *stays = addTask(QStringLiteral("stays"));
    Task *leaves = addTask(QStringLiteral("leaves"));
    manager.closeTasksLater({stays, leaves}, *done);
    clock->advance(800ms);
    manager.takeOutOfClosingQueue({leaves});
    EXPECT_EQ(manager.closingQueue().pendingIds, QSet<QString>{stays->id()});
    EXPECT_EQ(hidden.count(), 0);

    clock->advance(999ms);
    EXPECT_TRUE(isOpen(stays));
    clock->advance(1ms);
    EXPECT_FALSE(isOpen(stays));
    EXPECT_TRUE(isOpen(leaves));
}

TEST_F(DataManagerTest, ClosedTaskTakenOutGoesBackToTheDefaultNotStartedStatus)
{
    Task *task = addClosedTask();
    manager.closeTasksLater({task}, *cancelled);
    manager.takeOutOfClosingQueue({task});
    EXPECT_TRUE(isOpen(task));
    EXPECT_EQ(task->statusId(), todo->id());
    EXPECT_EQ(task->status(), todo);
}

TEST_F(DataManagerTest, ClosingNowAppliesEverythingWaiting)
{
    QSignalSpy sounds(&manager, &DataManager::completionSoundRequested);
    QSignalSpy toasts(&manager, &DataManager::completionToastRequested);
    Task *waiting = addTask(QStringLiteral("waiting"));
    Task *now = addTask(QStringLiteral("now"));
    manager.closeTasksLater({waiting}, *done);
    manager.closeTasksNow({now}, *done);

    EXPECT_FALSE(isOpen(waiting));
    EXPECT_FALSE(isOpen(now));
    EXPECT_FALSE(manager.closingQueue().isTimerRunning());
    EXPECT_TRUE(manager.closingQueue().pendingIds.isEmpty());
    EXPECT_EQ(sounds.count(), 1);
    EXPECT_EQ(toasts.count(), 1);
    clock->advance(2s);
    EXPECT_EQ(toasts.count(), 1);
}

TEST_F(DataManagerTest, UndoNamesAndSoundFollowTheStatus)
{
    struct Case
    {
        const char *name;
        Status *DataManagerTest::*status;
        QString undoName;
        int sounds;
        int toasts;
    };
    const Case cases[] = {
        {"done", &DataManagerTest::done, QStringLiteral("Complete Task(s)"), 1, 1},
        {"cancelled", &DataManagerTest::cancelled, QStringLiteral("Cancel Task(s)"), 0, 0},
    };
    for (const Case &c : cases) {
        Platform::UndoManager::shared().removeAllActions();
        QSignalSpy sounds(&manager, &DataManager::completionSoundRequested);
        QSignalSpy toasts(&manager, &DataManager::completionToastRequested);
        Task *task = addTask();
        manager.closeTasksNow({task}, *(this->*c.status));
        EXPECT_EQ(Platform::UndoManager::shared().undoActionName(), c.undoName) << c.name;
        EXPECT_EQ(sounds.count(), c.sounds) << c.name;
        EXPECT_EQ(toasts.count(), c.toasts) << c.name;
    }
}

TEST_F(DataManagerTest, ClosingNowWithNothingToCloseAppliesNothing)
{
    QSignalSpy toasts(&manager, &DataManager::completionToastRequested);
    Task *closed = addClosedTask();
    const auto closedAt = closed->closedAt();
    manager.closeTasksNow({closed}, *cancelled);
    EXPECT_EQ(closed->statusId(), done->id());
    EXPECT_EQ(closed->closedAt(), closedAt);
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_FALSE(Platform::UndoManager::shared().canUndo());
}

TEST_F(DataManagerTest, WaitingTaskClosedMeanwhileKeepsItsStatus)
{
    Task *task = addTask();
    manager.closeTasksLater({task}, *cancelled);
    task->setStatus(*done); // closed by some other way before the timer fires
    clock->advance(1s);
    EXPECT_EQ(task->statusId(), done->id());
    EXPECT_EQ(task->pendingStatus(), nullptr);
    EXPECT_TRUE(manager.closingQueue().pendingIds.isEmpty());
    EXPECT_EQ(Platform::UndoManager::shared().undoActionName(), QStringLiteral("Cancel Task(s)"));
}

TEST_F(DataManagerTest, UndoReopensAndRedoClosesAgain)
{
    Task *task = addTask();
    const QString rankInList = task->rankInList();
    manager.closeTasksNow({task}, *done);
    ASSERT_FALSE(isOpen(task));

    Platform::UndoManager &undo = Platform::UndoManager::shared();
    undo.undo();
    EXPECT_TRUE(isOpen(task));
    EXPECT_EQ(task->status(), todo);
    EXPECT_EQ(task->statusId(), todo->id());
    EXPECT_EQ(task->rankInList(), rankInList);
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Complete Task(s)"));

    undo.redo();
    EXPECT_FALSE(isOpen(task));
    EXPECT_EQ(task->status(), done);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Complete Task(s)"));
}

TEST_F(DataManagerTest, DefaultStatusIsTheFirstDefaultInListingOrder)
{
    auto laterDone = std::make_unique<Status>(kWorkspace, StatusCategory::done, QStringLiteral("Shipped"), true);
    laterDone->setRank(QStringLiteral("z"));
    manager.addStatus(std::move(laterDone));
    auto review = std::make_unique<Status>(kWorkspace, StatusCategory::review, QStringLiteral("QA"), false);
    manager.addStatus(std::move(review));
    auto deletedActive = std::make_unique<Status>(kWorkspace, StatusCategory::active, QStringLiteral("Old"), true);
    deletedActive->setDeletedAt(Platform::Date::now());
    manager.addStatus(std::move(deletedActive));

    struct Case
    {
        StatusCategory category;
        Status *expected;
    };
    const Case cases[] = {
        {StatusCategory::notStarted, todo},
        {StatusCategory::done, done}, // rank "n" sorts before "z"
        {StatusCategory::cancelled, cancelled},
        {StatusCategory::review, nullptr}, // not marked as default
        {StatusCategory::active, nullptr}, // deleted
    };
    for (const Case &c : cases)
        EXPECT_EQ(manager.defaultStatus(c.category), c.expected) << toString(c.category).toStdString();
}

TEST_F(DataManagerTest, CurrentUserAssigneeIdOnlyInSharedWorkspaces)
{
    Workspace workspace;
    WorkspaceMember me;
    me.userId = QStringLiteral("AB12-CD");
    WorkspaceMember other;
    other.userId = QStringLiteral("ef34");
    WorkspaceMember invited;
    invited.email = QStringLiteral("x@example.com");
    invited.inviteId = QStringLiteral("i1");

    struct Case
    {
        const char *name;
        bool hasWorkspace;
        QList<WorkspaceMember> members;
        QList<WorkspaceMember> invites;
        std::optional<QString> userId;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no workspace", false, {}, {}, QStringLiteral("AB12-CD"), std::nullopt},
        {"alone", true, {me}, {}, QStringLiteral("AB12-CD"), std::nullopt},
        {"alone with an invitation", true, {me}, {invited}, QStringLiteral("AB12-CD"), std::nullopt},
        {"two members", true, {me, other}, {}, QStringLiteral("AB12-CD"), QStringLiteral("ab12-cd")},
        {"signed out", true, {me, other}, {}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        workspace.setMembers(c.members);
        workspace.setInvites(c.invites);
        manager.setCurrentWorkspace(c.hasWorkspace ? &workspace : nullptr);
        manager.setCurrentUserId(c.userId);
        EXPECT_EQ(manager.currentUserAssigneeId(), c.expected) << c.name;
    }
    manager.setCurrentWorkspace(nullptr);
}

TEST_F(DataManagerTest, CacheKeepsOneObjectPerId)
{
    Task *first = addTask();
    auto copy = std::make_unique<Task>();
    copy->setAutoSaveEnabled(false);
    copy->setId(first->id());
    EXPECT_EQ(manager.addTask(std::move(copy)), first);
    EXPECT_EQ(manager.task(first->id()), first);

    const QString id = first->id();
    delete first; // deleted elsewhere: the cache lets go of it
    EXPECT_EQ(manager.task(id), nullptr);

    Task *second = addTask();
    std::unique_ptr<Task> taken = manager.takeTask(second->id());
    EXPECT_EQ(taken.get(), second);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(manager.task(second->id()), nullptr);
}

namespace {

// An in-memory database with a tasks table holding every column a task writes.
std::unique_ptr<Platform::Database> taskDatabase()
{
    auto opened = Platform::Database::open(QStringLiteral(":memory:"));
    EXPECT_TRUE(opened.has_value());
    Task sample;
    const QList<RowWrite> writes = sample.rowWrites(std::nullopt);
    EXPECT_FALSE(writes.isEmpty());
    QStringList columns;
    for (auto it = writes.first().row.begin(); it != writes.first().row.end(); ++it) {
        if (it.key() != QStringLiteral("id"))
            columns.append(it.key());
    }
    const QString schema = QStringLiteral("CREATE TABLE tasks (id TEXT PRIMARY KEY, %1)").arg(columns.join(QStringLiteral(", ")));
    auto created = (*opened)->writeTransactionSync([&schema](Platform::Transaction &t) { return t.execute(schema); });
    EXPECT_TRUE(created.has_value());
    return std::move(*opened);
}

std::optional<QVariantMap> taskRow(Platform::Database &db, const QString &id)
{
    std::optional<QVariantMap> row;
    auto read = db.readSync([&](Platform::Transaction &t) {
        return t.query(QStringLiteral("SELECT status_id, closed_at FROM tasks WHERE id = ?"), {id},
                       [&row](const Platform::RowCursor &cursor) {
                           QVariantMap values;
                           for (const char *column : {"status_id", "closed_at"}) {
                               const auto text = cursor.getStringOptional(QString::fromLatin1(column));
                               values.insert(QLatin1String(column), text && *text ? QVariant(**text) : QVariant());
                           }
                           row = values;
                       });
    });
    EXPECT_TRUE(read.has_value());
    return row;
}

} // namespace

TEST_F(DataManagerTest, QuitAppliesWaitingClosingsBeforeTheLastWrite)
{
    BatchSaveManager &saver = BatchSaveManager::shared();
    saver.flush(); // leftovers of earlier tests have nowhere to go yet
    auto db = taskDatabase();
    saver.setDatabase(db.get());

    Task *task = addTask();
    manager.closeTasksLater({task}, *done);
    clock->advance(300ms);
    manager.prepareForQuit();

    EXPECT_FALSE(manager.closingQueue().isTimerRunning());
    EXPECT_FALSE(isOpen(task));
    const auto row = taskRow(*db, task->id());
    saver.setDatabase(nullptr);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(QStringLiteral("status_id")).toString(), done->id());
    EXPECT_EQ(row->value(QStringLiteral("closed_at")).toString(), task->closedAt()->iso8601String());
}
