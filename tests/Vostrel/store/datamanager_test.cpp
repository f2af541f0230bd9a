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
    manager.queueClose({task}, *done);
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
