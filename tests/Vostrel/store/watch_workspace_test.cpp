#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskactivity.h"
#include "Vostrel/records/taskcomment.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

const QString ws = QStringLiteral("w1");
const QString created = QStringLiteral("2026-01-01T10:00:00.000Z");

class WorkspaceWatchTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        users.setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt});
        dm.setUserManager(&users);
        dm.setFeatureManager(&features);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.disconnect();
        SyncStoreFixture::TearDown();
    }

    void insertTask(const QString &id, const QString &title, const QString &workspace = ws)
    {
        execute(QStringLiteral("INSERT INTO tasks (id, workspace_id, created_at, title, has_time, rank_in_list, "
                               "rank_in_date, subtasks, attachments, attached_note_ids) "
                               "VALUES (?, ?, ?, ?, 0, 'm', 'm', '[]', '[]', '[]')"),
                {id, workspace, created, title});
    }
    void setTitle(const QString &id, const QString &title)
    {
        execute(QStringLiteral("UPDATE tasks SET title = ? WHERE id = ?"), {title, id});
    }
    void insertList(const QString &id, const QString &title)
    {
        execute(QStringLiteral("INSERT INTO lists (id, workspace_id, created_at, title, color, rank, show_in_analytics) "
                               "VALUES (?, ?, ?, ?, 'primary', 'm', 1)"),
                {id, ws, created, title});
    }
    void insertSection(const QString &id, const QString &listId, const QString &title, const QString &rank)
    {
        execute(QStringLiteral("INSERT INTO list_sections (id, list_id, workspace_id, created_at, title, rank) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {id, listId, ws, created, title, rank});
    }
    void insertStatus(const QString &id, const QString &name)
    {
        execute(QStringLiteral("INSERT INTO statuses (id, workspace_id, category, name, rank, is_default) "
                               "VALUES (?, ?, 'notStarted', ?, 'm', 0)"),
                {id, ws, name});
    }
    void insertActivity(const QString &id, const QString &taskId, const QString &agentJson,
                        const QVariant &finishedAt = QVariant())
    {
        execute(QStringLiteral("INSERT INTO task_activities (id, task_id, workspace_id, kind, data, created_at, finished_at) "
                               "VALUES (?, ?, ?, 'agent', ?, ?, ?)"),
                {id, taskId, ws, agentJson, created, finishedAt});
    }
    QStringList sectionTitles(const QString &listId) const
    {
        QStringList titles;
        if (List *list = dm.list(listId)) {
            for (ListSection *section : list->sections())
                titles << section->title();
        }
        return titles;
    }
    void watch()
    {
        sync.watchWorkspace(ws);
        settle();
    }

    UserManager users;
    FeatureManager features;
    DataManager dm;
    SyncManager sync;
};

} // namespace

TEST_F(WorkspaceWatchTest, FirstPassFillsTheCachesOfTheWorkspaceAndMarksThemLoaded)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Mine"));
    insertTask(QStringLiteral("t2"), QStringLiteral("Elsewhere"), QStringLiteral("w2"));
    insertList(QStringLiteral("l1"), QStringLiteral("Home"));
    insertStatus(QStringLiteral("s1"), QStringLiteral("To-Do"));
    execute(QStringLiteral("INSERT INTO notes (id, workspace_id, title, markdown) VALUES ('n1', ?, 'Plan', '# Plan')"), {ws});
    execute(QStringLiteral("INSERT INTO agents (id, workspace_id, created_at, is_shared, name, title, instructions, "
                            "avatar, knowledge, brain, rules, voice, rank) VALUES ('a1', ?, '2026-01-14T09:00:00.000Z', 0, "
                            "'Ada', '', '', '{\"color\":\"primary\",\"shape\":\"blob\"}', '{\"files\":[]}', "
                            "'{\"effort\":\"high\",\"isFast\":false,\"runsInCloud\":false}', "
                            "'{\"permission\":\"fullAccess\",\"sendsNotifications\":true,\"usesComputer\":false}', "
                            "'erato', 'm')"),
            {ws});
    QSignalSpy loaded(&dm, &DataManager::isWorkspaceCacheLoadedChanged);

    watch();

    ASSERT_TRUE(sync.workspaceTask());
    EXPECT_EQ(dm.allTasks().keys(), QList<QString>{QStringLiteral("t1")});
    ASSERT_TRUE(dm.list(QStringLiteral("l1")));
    EXPECT_EQ(dm.list(QStringLiteral("l1"))->title(), QStringLiteral("Home"));
    ASSERT_TRUE(dm.status(QStringLiteral("s1")));
    ASSERT_TRUE(dm.note(QStringLiteral("n1")));
    ASSERT_TRUE(dm.agent(QStringLiteral("a1")));
    EXPECT_EQ(dm.agent(QStringLiteral("a1"))->name(), QStringLiteral("Ada"));
    EXPECT_TRUE(dm.isWorkspaceCacheLoaded());
    EXPECT_TRUE(dm.hasCompletedFirstLoad());
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(WorkspaceWatchTest, WithoutASignedInUserNoWatcherStarts)
{
    users.setAuthUser(std::nullopt);
    insertTask(QStringLiteral("t1"), QStringLiteral("Mine"));
    watch();
    EXPECT_EQ(sync.workspaceTask(), nullptr);
    EXPECT_TRUE(dm.allTasks().isEmpty());
}

TEST_F(WorkspaceWatchTest, LaterSyncsUpdateCachedTasksInPlaceAndDropDeletedOnes)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Old"));
    insertTask(QStringLiteral("t2"), QStringLiteral("Doomed"));
    watch();
    QPointer<Task> held = dm.task(QStringLiteral("t1"));
    ASSERT_TRUE(held);
    QSignalSpy titleChanged(held.data(), &Task::titleChanged);

    setTitle(QStringLiteral("t1"), QStringLiteral("New"));
    execute(QStringLiteral("UPDATE tasks SET deleted_at = ? WHERE id = 't2'"), {created});
    settle();
    EXPECT_EQ(held->title(), QStringLiteral("Old")) << "nothing is read before a sync completes";

    completeSync(1);
    settle();
    EXPECT_EQ(dm.task(QStringLiteral("t1")), held.data());
    EXPECT_EQ(held->title(), QStringLiteral("New"));
    EXPECT_EQ(titleChanged.count(), 1);
    EXPECT_EQ(dm.task(QStringLiteral("t2")), nullptr);
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty()) << "a merge queues no save";
}

TEST_F(WorkspaceWatchTest, TaskWithAQueuedChangeKeepsItsLocalValues)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Stored"));
    watch();
    Task *task = dm.task(QStringLiteral("t1"));
    ASSERT_TRUE(task);
    task->setTitle(QStringLiteral("Typed here"));
    settle(); // the change is queued (its write waits for the debounce)
    ASSERT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("t1")));

    setTitle(QStringLiteral("t1"), QStringLiteral("From elsewhere"));
    completeSync(1);
    settle();
    EXPECT_EQ(dm.task(QStringLiteral("t1")), task);
    EXPECT_EQ(task->title(), QStringLiteral("Typed here"));
}

TEST_F(WorkspaceWatchTest, RowThatCannotBeReadLeavesTheCachedTaskInPlace)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Fine"));
    watch();
    Task *task = dm.task(QStringLiteral("t1"));
    ASSERT_TRUE(task);

    execute(QStringLiteral("UPDATE tasks SET created_at = 'not a date' WHERE id = 't1'"));
    completeSync(1);
    settle();
    EXPECT_EQ(dm.task(QStringLiteral("t1")), task) << "an unreadable row is no deletion";
    EXPECT_EQ(task->title(), QStringLiteral("Fine"));

    execute(QStringLiteral("DELETE FROM tasks WHERE id = 't1'"));
    completeSync(2);
    settle();
    EXPECT_EQ(dm.task(QStringLiteral("t1")), nullptr) << "a row that is gone still removes it";
}

TEST_F(WorkspaceWatchTest, SectionsFollowTheirRowsInRankOrder)
{
    insertList(QStringLiteral("l1"), QStringLiteral("Home"));
    insertSection(QStringLiteral("x"), QStringLiteral("l1"), QStringLiteral("Later"), QStringLiteral("b"));
    insertSection(QStringLiteral("y"), QStringLiteral("l1"), QStringLiteral("Soon"), QStringLiteral("a"));
    watch();
    EXPECT_EQ(sectionTitles(QStringLiteral("l1")), (QStringList{QStringLiteral("Soon"), QStringLiteral("Later")}));
    List *list = dm.list(QStringLiteral("l1"));
    ASSERT_TRUE(list);
    QPointer<ListSection> kept = list->sections().at(1);

    execute(QStringLiteral("UPDATE list_sections SET deleted_at = ? WHERE id = 'y'"), {created});
    execute(QStringLiteral("UPDATE list_sections SET rank = 'c', title = 'Much later' WHERE id = 'x'"));
    insertSection(QStringLiteral("z"), QStringLiteral("l1"), QStringLiteral("First"), QStringLiteral("0"));
    completeSync(1);
    settle();

    EXPECT_EQ(dm.list(QStringLiteral("l1")), list);
    EXPECT_EQ(sectionTitles(QStringLiteral("l1")), (QStringList{QStringLiteral("First"), QStringLiteral("Much later")}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(list->sections().at(1), kept.data());
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty());
}

TEST_F(WorkspaceWatchTest, StatusTakesNameColourAndRankOnly)
{
    insertStatus(QStringLiteral("s1"), QStringLiteral("To-Do"));
    watch();
    Status *status = dm.status(QStringLiteral("s1"));
    ASSERT_TRUE(status);
    QSignalSpy name(status, &Status::nameChanged);
    QSignalSpy rank(status, &Status::rankChanged);

    execute(QStringLiteral("UPDATE statuses SET name = 'Open', category = 'done' WHERE id = 's1'"));
    completeSync(1);
    settle();
    EXPECT_EQ(dm.status(QStringLiteral("s1")), status);
    EXPECT_EQ(status->name(), QStringLiteral("Open"));
    EXPECT_EQ(status->category(), StatusCategory::notStarted);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(rank.count(), 0);
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty());
}

TEST_F(WorkspaceWatchTest, FinishedWorkOfAnOutsideAgentIsAnnounced)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Write report"));
    const QString outside = QStringLiteral(R"({"identity":{"name":"Claude","app":"Desktop"},"steps":[]})");
    const QString own = QStringLiteral(R"({"identity":{"name":"Ada","agentId":"a1"},"steps":[]})");
    insertActivity(QStringLiteral("open-outside"), QStringLiteral("t1"), outside);
    insertActivity(QStringLiteral("open-own"), QStringLiteral("t1"), own);
    insertActivity(QStringLiteral("done-before"), QStringLiteral("t1"), outside, created);
    watch();
    Task *task = dm.task(QStringLiteral("t1"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->activities().size(), 3);
    QSignalSpy finished(&sync, &SyncManager::taskFinished);

    execute(QStringLiteral("UPDATE task_activities SET finished_at = ? WHERE id IN ('open-outside', 'open-own')"),
            {QStringLiteral("2026-01-01T11:00:00.000Z")});
    completeSync(1);
    settle();

    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("Claude Finished"));
    EXPECT_EQ(finished.at(0).at(1).toString(), QStringLiteral("Write report"));
    EXPECT_EQ(finished.at(0).at(2).toString(), QStringLiteral("t1"));
    for (const TaskActivity &activity : task->activities())
        EXPECT_TRUE(activity.finishedAt().has_value()) << activity.id().toStdString();
}

TEST_F(WorkspaceWatchTest, CommentsReachTheirTasksInQueryOrder)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("One"));
    insertTask(QStringLiteral("t2"), QStringLiteral("Two"));
    execute(QStringLiteral("INSERT INTO task_comments (id, task_id, workspace_id, text, created_at) VALUES "
                           "('c2', 't1', ?, 'second', '2026-01-01T12:00:00.000Z'), "
                           "('c1', 't1', ?, 'first', '2026-01-01T11:00:00.000Z')"),
            {ws, ws});
    watch();
    const QList<TaskComment> comments = dm.task(QStringLiteral("t1"))->comments();
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments.at(0).text(), QStringLiteral("first"));
    EXPECT_EQ(comments.at(1).text(), QStringLiteral("second"));
    EXPECT_TRUE(dm.task(QStringLiteral("t2"))->comments().isEmpty());
}

TEST_F(WorkspaceWatchTest, DeletedAgentLeavesTheCacheEvenWithLocalChanges)
{
    execute(QStringLiteral("INSERT INTO agents (id, workspace_id, created_at, is_shared, name, title, instructions, "
                            "avatar, knowledge, brain, rules, voice, rank) VALUES ('a1', ?, '2026-01-14T09:00:00.000Z', 0, "
                            "'Ada', '', '', '{\"color\":\"primary\",\"shape\":\"blob\"}', '{\"files\":[]}', "
                            "'{\"effort\":\"high\",\"isFast\":false,\"runsInCloud\":false}', "
                            "'{\"permission\":\"fullAccess\",\"sendsNotifications\":true,\"usesComputer\":false}', "
                            "'erato', 'm')"),
            {ws});
    watch();
    ASSERT_TRUE(dm.agent(QStringLiteral("a1")));

    execute(QStringLiteral("UPDATE agents SET deleted_at = ? WHERE id = 'a1'"), {created});
    completeSync(1);
    settle();
    EXPECT_EQ(dm.agent(QStringLiteral("a1")), nullptr);
}

TEST_F(WorkspaceWatchTest, FocusSegmentsAreMergedByIdAndRelinked)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Deep work"));
    execute(QStringLiteral("INSERT INTO focus_segments (id, workspace_id, session_id, started_at, focused_task_id) "
                           "VALUES ('g1', ?, 's', ?, 't1')"),
            {ws, created});
    watch();
    FocusSegment *segment = dm.segment(QStringLiteral("g1"));
    ASSERT_TRUE(segment);
    EXPECT_FALSE(segment->completedAt().has_value());

    execute(QStringLiteral("UPDATE focus_segments SET completed_at = '2026-01-01T10:25:00.000Z' WHERE id = 'g1'"));
    completeSync(1);
    settle();
    EXPECT_EQ(dm.segment(QStringLiteral("g1")), segment);
    ASSERT_TRUE(segment->completedAt().has_value());
    EXPECT_EQ(segment->durationInSeconds(clock->now()), 25 * 60);
}

TEST_F(WorkspaceWatchTest, TaskCreatedHereSurvivesPassesUntilItsRowArrives)
{
    insertTask(QStringLiteral("t1"), QStringLiteral("Stored"));
    watch();
    auto fresh = std::make_unique<Task>();
    fresh->setTitle(QStringLiteral("Made here"));
    Task *created = dm.addTask(std::move(fresh));
    // Queued at once, before any other event can run a watcher's handler.
    BatchSaveManager::shared().save(created);

    completeSync(1); // its row is not in the database yet
    settle();
    EXPECT_EQ(dm.task(created->id()), created);
    EXPECT_EQ(dm.allTasks().size(), 2);
    BatchSaveManager::shared().flush();
    settle();
}

TEST_F(WorkspaceWatchTest, ManyTasksDecodedOnOtherThreadsReachTheCacheWholeAndLinked)
{
    // More rows than several decoding blocks, with a short block left over; every 500th row
    // has a date that cannot be read.
    constexpr int count = 9001;
    insertList(QStringLiteral("l1"), QStringLiteral("Home"));
    execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO tasks (id, workspace_id, created_at, title, has_time, rank_in_list, "
                           "rank_in_date, subtasks, attachments, attached_note_ids, list_id, date) "
                           "SELECT printf('t%05d', i), ?, ?, printf('Task %d', i), 0, 'm', 'm', "
                           "'[{\"id\":\"8f0c1f6e-3c1a-4f5e-9d43-1b2c3d4e5f60\",\"title\":\"Step\",\"isCompleted\":true}]', "
                           "'[]', '[]', CASE WHEN i % 2 = 0 THEN 'l1' END, "
                           "CASE WHEN i % 500 = 0 THEN 'soon' ELSE '2026-02-01T09:00:00.000Z' END FROM n")
                .arg(count),
            {ws, created});

    watch();

    EXPECT_EQ(dm.allTasks().size(), count - count / 500);
    int checked = 0;
    for (int i = 1; i <= count; ++i) {
        const QString id = QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0'));
        Task *task = dm.task(id);
        if (i % 500 == 0) {
            EXPECT_EQ(task, nullptr) << id.toStdString();
            continue;
        }
        ASSERT_TRUE(task) << id.toStdString();
        EXPECT_EQ(task->thread(), QThread::currentThread()) << id.toStdString();
        EXPECT_EQ(task->parent(), &dm) << id.toStdString();
        EXPECT_EQ(task->title(), QStringLiteral("Task %1").arg(i));
        ASSERT_EQ(task->subtasks().size(), 1);
        EXPECT_TRUE(task->subtasks().first().isCompleted());
        EXPECT_EQ(task->date(), Platform::Date::parseISO8601(u"2026-02-01T09:00:00.000Z").value());
        EXPECT_EQ(task->list(), i % 2 == 0 ? dm.list(QStringLiteral("l1")) : nullptr) << id.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, count - count / 500);
}
