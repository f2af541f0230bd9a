#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/rowmapping.h"
#include "Vostrel/values/rank.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using Platform::Date;
using Platform::RowCursor;
using Vostrel::BatchSaveManager;
using Vostrel::Task;
using Vostrel::TaskAssignment;

namespace task_rowmapping_test {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

const char *createTasksTable = R"(CREATE TABLE tasks (
    id TEXT PRIMARY KEY NOT NULL, created_at TEXT NOT NULL, created_by TEXT, workspace_id TEXT,
    deleted_at TEXT, list_id TEXT, section_id TEXT, title TEXT NOT NULL, notes TEXT,
    status_id TEXT, closed_at TEXT, priority INTEGER, date TEXT, has_time INTEGER NOT NULL,
    deadline TEXT, duration_seconds INTEGER, focused_seconds INTEGER, rank_in_list TEXT,
    rank_in_date TEXT, recurrence TEXT, recurring_task_id TEXT, subtasks TEXT, attachments TEXT,
    attached_note_ids TEXT, location TEXT, source TEXT, assignee_id TEXT, agent_id TEXT,
    delegated_at TEXT, mcp_agent TEXT, updated_by TEXT, updated_at TEXT))";

// Every column of a tasks row as the database returns it for a minimal stored task.
QMap<QString, QVariant> minimalRow()
{
    return {
        {"id", "t1"},           {"created_at", "2026-01-14T09:00:00.000Z"},
        {"created_by", {}},     {"workspace_id", {}},
        {"deleted_at", {}},     {"list_id", {}},
        {"section_id", {}},     {"title", "Title"},
        {"notes", {}},          {"status_id", {}},
        {"closed_at", {}},      {"priority", {}},
        {"date", {}},           {"has_time", qint64(0)},
        {"deadline", {}},       {"duration_seconds", {}},
        {"focused_seconds", {}}, {"rank_in_list", "list-rank"},
        {"rank_in_date", "date-rank"}, {"recurrence", {}},
        {"recurring_task_id", {}}, {"subtasks", {}},
        {"attachments", {}},    {"attached_note_ids", {}},
        {"location", {}},       {"source", {}},
        {"assignee_id", {}},    {"agent_id", {}},
        {"delegated_at", {}},   {"mcp_agent", {}},
        {"updated_by", {}},     {"updated_at", {}},
    };
}

RowCursor cursor(const QMap<QString, QVariant> &row)
{
    return RowCursor(row.keys(), row.values());
}

RowCursor rowWith(std::initializer_list<std::pair<const char *, QVariant>> overrides,
                  std::initializer_list<const char *> without = {})
{
    QMap<QString, QVariant> row = minimalRow();
    for (const auto &[column, value] : overrides)
        row.insert(QString::fromLatin1(column), value);
    for (const char *column : without)
        row.remove(QString::fromLatin1(column));
    return cursor(row);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

class TaskRowMapping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto opened = Platform::Database::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(opened.has_value());
        db = std::move(*opened);
        auto created = db->writeTransactionSync(
            [](Platform::Transaction &t) { return t.execute(QString::fromLatin1(createTasksTable)); });
        ASSERT_TRUE(created.has_value()) << created.error().message.toStdString();
        manager.setDatabase(db.get());
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        BatchSaveManager::shared().flush();
    }

    QList<RowCursor> storedRows(const QString &where = {})
    {
        QList<RowCursor> rows;
        auto read = db->readSync([&](Platform::Transaction &t) {
            return t.query(QStringLiteral("SELECT * FROM tasks ") + where, {},
                           [&](const RowCursor &row) { rows.append(row.detached()); });
        });
        EXPECT_TRUE(read.has_value());
        return rows;
    }
    void write(const Task &task, const Vostrel::ChangeSet &changes)
    {
        const QList<Vostrel::RowWrite> writes = task.rowWrites(changes);
        manager.flush(writes);
        db->waitForIdle();
        QCoreApplication::sendPostedEvents();
    }
    RowCursor onlyRow()
    {
        const QList<RowCursor> rows = storedRows();
        EXPECT_EQ(rows.size(), 1);
        return rows.isEmpty() ? RowCursor({}, {}) : rows.first();
    }
    void execute(const QString &sql, const QVariantList &params = {})
    {
        auto done = db->writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql, params); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    Platform::ScopedManualClock clock{local(2026, 1, 14, 10, 0)};
    std::unique_ptr<Platform::Database> db;
    BatchSaveManager manager;
};

TEST_F(TaskRowMapping, ColumnValuesCoverTwentySixChangesAndThirtyColumns)
{
    Task task;
    const QMap<QString, QVariantMap> columns = task.columnValues();
    EXPECT_EQ(sorted(columns.keys()),
              sorted({"createdAt", "createdBy", "workspaceId", "deletedAt", "listId", "sectionId",
                      "title", "notes", "statusId", "closedAt", "priority", "date", "hasTime",
                      "deadline", "duration", "focusedDuration", "rankInList", "rankInDate",
                      "recurrence", "recurringTaskId", "subtasks", "attachments", "attachedNoteIds",
                      "location", "source", "assignment"}));
    const Vostrel::RowWrite full = task.rowWrites(std::nullopt).value(0);
    EXPECT_EQ(full.table, QStringLiteral("tasks"));
    EXPECT_EQ(full.row.size(), 30);
    EXPECT_EQ(full.changes.size(), 29);
    EXPECT_FALSE(full.row.contains("updated_at"));
    EXPECT_FALSE(full.row.contains("updated_by"));
    EXPECT_EQ(task.rowWrites(std::nullopt).size(), 1);
}

TEST_F(TaskRowMapping, ValuesAreWrittenInTheirColumnForms)
{
    Task task;
    task.setAutoSaveEnabled(false);
    task.setCreatedAt(Date::fromMicrosecondsSinceEpoch(1'768'381'200'250'000));
    task.setDuration(Task::Duration(90.7));
    task.setFocusedDuration(Task::Duration(59.99));
    task.setSubtasks({});
    task.setAttachedNoteIds({QStringLiteral("n1"), QStringLiteral("n2")});
    task.setSubtasks({Vostrel::Subtask(QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b")),
                                       false, QStringLiteral("a"))});
    task.setSource(Vostrel::TaskSource(QStringLiteral("slack"), std::nullopt, true));
    task.setLocation(Vostrel::MapItem(Vostrel::MapItem::Coordinate{50.5, 14.25}, QStringLiteral("Prague")));
    task.setHasTime(true);

    const QVariantMap row = task.rowWrites(std::nullopt).value(0).row;
    EXPECT_EQ(row.value("created_at").toString(), QStringLiteral("2026-01-14T09:00:00.250Z"));
    EXPECT_EQ(row.value("duration_seconds"), QVariant(qint64(90)));
    EXPECT_EQ(row.value("focused_seconds"), QVariant(qint64(59)));
    EXPECT_EQ(row.value("has_time"), QVariant(true));
    EXPECT_EQ(row.value("attached_note_ids").toString(), QStringLiteral(R"(["n1","n2"])"));
    EXPECT_EQ(row.value("subtasks").toString(),
              QStringLiteral(R"([{"id":"6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B","isCompleted":false,"title":"a"}])"));
    EXPECT_EQ(row.value("source").toString(), QStringLiteral(R"({"accepted":true,"app":"slack"})"));
    EXPECT_EQ(row.value("location").toString(),
              QStringLiteral(R"({"latitude":50.5,"longitude":14.25,"name":"Prague"})"));
    EXPECT_EQ(row.value("attachments").toString(), QStringLiteral("[]"));
    for (const char *nullColumn : {"recurrence", "priority", "deleted_at", "notes", "date", "assignee_id",
                                   "agent_id", "mcp_agent", "delegated_at", "list_id"}) {
        SCOPED_TRACE(nullColumn);
        EXPECT_TRUE(row.contains(nullColumn));
        EXPECT_TRUE(row.value(nullColumn).isNull());
    }

    task.setSubtasks({});
    EXPECT_EQ(task.columnValues().value("subtasks").value("subtasks").toString(), QStringLiteral("[]"));
}

TEST_F(TaskRowMapping, PriorityColumnFollowsTheRawValues)
{
    const std::pair<std::optional<Vostrel::Priority>, QVariant> cases[] = {
        {Vostrel::Priority::critical, qint64(2)},
        {Vostrel::Priority::important, qint64(1)},
        {Vostrel::Priority::low, qint64(0)},
        {std::nullopt, QVariant()},
    };
    for (const auto &[priority, stored] : cases) {
        Task task;
        task.setAutoSaveEnabled(false);
        task.setPriority(priority);
        EXPECT_EQ(task.columnValues().value("priority").value("priority"), stored);
    }
}

TEST_F(TaskRowMapping, AssignmentFillsItsFourColumnsTogether)
{
    using AI = TaskAssignment::AIAssignee;
    const Date when = local(2026, 1, 14, 9);
    struct Case
    {
        const char *what;
        TaskAssignment assignment;
        QVariant assignee, agent, mcp, delegated;
    };
    const Case cases[] = {
        {"unassigned", {}, {}, {}, {}, {}},
        {"own agent", {QStringLiteral("u1"), AI::agent("a1"), when}, "u1", "a1", {}, when.iso8601String()},
        {"outside agent", {{}, AI::mcpAgent("claude"), {}}, {}, {}, "claude", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        task.setAutoSaveEnabled(false);
        task.setAssignment(c.assignment);
        const QVariantMap changes =
            task.rowWrites(QSet<QString>{QStringLiteral("assignment")}).value(0).changes;
        EXPECT_EQ(sorted(changes.keys()), sorted({"assignee_id", "agent_id", "delegated_at", "mcp_agent"}));
        EXPECT_EQ(changes.value("assignee_id"), c.assignee);
        EXPECT_EQ(changes.value("agent_id"), c.agent);
        EXPECT_EQ(changes.value("mcp_agent"), c.mcp);
        EXPECT_EQ(changes.value("delegated_at"), c.delegated);
    }
}

TEST_F(TaskRowMapping, ChangeSetsPickTheirColumns)
{
    Task task;
    struct Case
    {
        const char *what;
        Vostrel::ChangeSet changes;
        QStringList columns; // empty with `all` set: every column but id
        bool all;
    };
    const Case cases[] = {
        {"title", QSet<QString>{"title"}, {"title"}, false},
        {"two names", QSet<QString>{"title", "duration"}, {"title", "duration_seconds"}, false},
        {"unknown name", QSet<QString>{"title", "updatedAt"}, {}, true},
        {"empty", QSet<QString>{}, {}, false},
        {"absent", std::nullopt, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Vostrel::RowWrite write = task.rowWrites(c.changes).value(0);
        EXPECT_EQ(write.row.size(), 30);
        if (c.all) {
            EXPECT_EQ(write.changes.size(), 29);
            EXPECT_FALSE(write.changes.contains("id"));
        } else {
            EXPECT_EQ(sorted(write.changes.keys()), sorted(c.columns));
        }
    }
}

TEST_F(TaskRowMapping, RoundTripThroughSQLiteKeepsEveryStoredValue)
{
    using AI = TaskAssignment::AIAssignee;
    Task task;
    task.setAutoSaveEnabled(false);
    task.setTitle(QStringLiteral("Write report \u00e9"));
    task.setCreatedBy(QStringLiteral("u1"));
    task.setWorkspaceId(QStringLiteral("w1"));
    task.setListId(QStringLiteral("l1"));
    task.setSectionId(QStringLiteral("s1"));
    task.setNotes(QStringLiteral("line 1\nline 2"));
    task.setStatusId(QStringLiteral("st1"));
    task.setClosedAt(local(2026, 1, 14, 9, 30));
    task.setPriority(Vostrel::Priority::important);
    task.setDate(local(2026, 1, 15, 8));
    task.setHasTime(true);
    task.setDeadline(local(2026, 1, 20));
    task.setDuration(Task::Duration(3600));
    task.setFocusedDuration(Task::Duration(125));
    task.setRankInList(QStringLiteral("listrank"));
    task.setRankInDate(QStringLiteral("daterank"));
    task.setRecurrence(Vostrel::Recurrence(Vostrel::Recurrence::Frequency::weekly, 2,
                                           {Vostrel::Recurrence::Weekday::monday}));
    task.setRecurringTaskId(QStringLiteral("prev"));
    task.setSubtasks({Vostrel::Subtask(QStringLiteral("one")), Vostrel::Subtask(QStringLiteral("two"), true)});
    task.setAttachments({Vostrel::Attachment(QStringLiteral("a.pdf"), QUrl(QStringLiteral("file:///tmp/a.pdf")))});
    task.setAttachedNoteIds({QStringLiteral("n1")});
    task.setLocation(Vostrel::MapItem(Vostrel::MapItem::Coordinate{50.08, 14.42}, QStringLiteral("Prague")));
    task.setSource(Vostrel::TaskSource(QStringLiteral("linear"), QStringLiteral("https://x/1"), false));
    task.setAssignment(TaskAssignment(QStringLiteral("u2"), AI::agent("a1"), local(2026, 1, 14, 9)));
    task.setDeletedAt(local(2026, 1, 16));

    write(task, std::nullopt);
    execute(QStringLiteral("UPDATE tasks SET updated_by = 'u9', updated_at = '2026-01-14T09:10:00.000Z'"));
    const QList<RowCursor> rows = storedRows();
    ASSERT_EQ(rows.size(), 1);
    auto read = Task::fromRow(rows[0]);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    const Task &copy = **read;

    EXPECT_TRUE(copy.autoSaveEnabled());
    EXPECT_EQ(copy.id(), task.id());
    EXPECT_EQ(copy.createdAt(), task.createdAt());
    EXPECT_EQ(copy.title(), task.title());
    EXPECT_EQ(copy.createdBy(), task.createdBy());
    EXPECT_EQ(copy.workspaceId(), task.workspaceId());
    EXPECT_EQ(copy.deletedAt(), task.deletedAt());
    EXPECT_EQ(copy.listId(), task.listId());
    EXPECT_EQ(copy.sectionId(), task.sectionId());
    EXPECT_EQ(copy.notes(), task.notes());
    EXPECT_EQ(copy.statusId(), task.statusId());
    EXPECT_EQ(copy.closedAt(), task.closedAt());
    EXPECT_EQ(copy.priority(), task.priority());
    EXPECT_EQ(copy.date(), task.date());
    EXPECT_EQ(copy.hasTime(), true);
    EXPECT_EQ(copy.deadline(), task.deadline());
    EXPECT_EQ(copy.duration(), task.duration());
    EXPECT_EQ(copy.focusedDuration(), task.focusedDuration());
    EXPECT_EQ(copy.rankInList(), task.rankInList());
    EXPECT_EQ(copy.rankInDate(), task.rankInDate());
    EXPECT_EQ(copy.recurrence(), task.recurrence());
    EXPECT_EQ(copy.recurringTaskId(), task.recurringTaskId());
    EXPECT_EQ(copy.subtasks(), task.subtasks());
    EXPECT_EQ(copy.attachments(), task.attachments());
    EXPECT_EQ(copy.attachedNoteIds(), task.attachedNoteIds());
    EXPECT_EQ(copy.location(), task.location());
    EXPECT_EQ(copy.source(), task.source());
    EXPECT_EQ(copy.assignment(), task.assignment());
    EXPECT_EQ(copy.updatedBy(), QStringLiteral("u9"));
    EXPECT_EQ(copy.updatedAt(), Date::parseISO8601(u"2026-01-14T09:10:00.000Z").value());

    // Reading queued nothing, even with saving back on.
    QCoreApplication::sendPostedEvents();
    for (const Vostrel::PendingSave &pending : BatchSaveManager::shared().pendingSaves())
        EXPECT_NE(pending.object, &copy);
}

TEST_F(TaskRowMapping, SavedChangesUpdateOnlyTheirColumnsOfAnExistingRow)
{
    Task task;
    task.setAutoSaveEnabled(false);
    task.setTitle(QStringLiteral("First"));
    write(task, QSet<QString>{}); // empty change set: a missing row is inserted whole
    ASSERT_EQ(storedRows().size(), 1);

    execute(QStringLiteral("UPDATE tasks SET notes = 'edited elsewhere'"));
    task.setTitle(QStringLiteral("Second"));
    task.setNotes(QStringLiteral("local notes, not saved"));
    write(task, QSet<QString>{QStringLiteral("title")});
    auto read = Task::fromRow(onlyRow());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)->title(), QStringLiteral("Second"));
    EXPECT_EQ((*read)->notes(), QStringLiteral("edited elsewhere"));

    write(task, QSet<QString>{}); // empty change set on an existing row: untouched
    EXPECT_EQ((*Task::fromRow(onlyRow()))->notes(), QStringLiteral("edited elsewhere"));
}

TEST_F(TaskRowMapping, AValueThatCannotBeWrittenIsLeftOutNotNulled)
{
    Task task;
    task.setAutoSaveEnabled(false);
    task.setLocation(Vostrel::MapItem(Vostrel::MapItem::Coordinate{50.5, 14.25}, QStringLiteral("Home")));
    write(task, std::nullopt);

    task.setLocation(Vostrel::MapItem(Vostrel::MapItem::Coordinate{std::nan(""), 14.25}, QStringLiteral("Broken")));
    const QMap<QString, QVariantMap> columns = task.columnValues();
    EXPECT_FALSE(columns.value("location").contains("location"));
    EXPECT_FALSE(task.rowWrites(std::nullopt).value(0).row.contains("location"));

    write(task, QSet<QString>{QStringLiteral("location")});
    write(task, std::nullopt);
    auto read = Task::fromRow(onlyRow());
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE((*read)->location().has_value());
    EXPECT_EQ((*read)->location()->name(), QStringLiteral("Home"));
}

TEST_F(TaskRowMapping, ReadingFallsBackOrFailsColumnByColumn)
{
    struct Case
    {
        const char *what;
        RowCursor row;
        bool readable;
        std::function<void(const Task &)> check;
    };
    const Date created = Date::parseISO8601(u"2026-01-14T09:00:00.000Z").value();
    const Case cases[] = {
        {"minimal row", rowWith({}), true,
         [](const Task &t) {
             EXPECT_EQ(t.id(), QStringLiteral("t1"));
             EXPECT_EQ(t.title(), QStringLiteral("Title"));
             EXPECT_TRUE(t.subtasks().isEmpty());
             EXPECT_TRUE(t.attachments().isEmpty());
             EXPECT_TRUE(t.attachedNoteIds().isEmpty());
             EXPECT_TRUE(t.assignment().isEmpty());
             EXPECT_EQ(t.closedAt(), std::nullopt);
             EXPECT_EQ(t.rankInList(), QStringLiteral("list-rank"));
         }},
        {"priority 2", rowWith({{"priority", qint64(2)}}), true,
         [](const Task &t) { EXPECT_EQ(t.priority(), Vostrel::Priority::critical); }},
        {"priority 5", rowWith({{"priority", qint64(5)}}), true,
         [](const Task &t) { EXPECT_EQ(t.priority(), std::nullopt); }},
        {"priority -1", rowWith({{"priority", qint64(-1)}}), true,
         [](const Task &t) { EXPECT_EQ(t.priority(), std::nullopt); }},
        {"priority huge", rowWith({{"priority", std::numeric_limits<qint64>::max()}}), true,
         [](const Task &t) { EXPECT_EQ(t.priority(), std::nullopt); }},
        {"fractional duration", rowWith({{"duration_seconds", 90.5}, {"focused_seconds", qint64(12)}}), true,
         [](const Task &t) {
             EXPECT_EQ(t.duration(), Task::Duration(90.5));
             EXPECT_EQ(t.focusedDuration(), Task::Duration(12));
         }},
        {"missing ranks from creation time", rowWith({{"rank_in_list", {}}, {"rank_in_date", {}}}), true,
         [created](const Task &t) {
             const QString expected = Vostrel::generateRank(created).left(12);
             EXPECT_EQ(t.rankInList().left(12), expected);
             EXPECT_EQ(t.rankInDate().left(12), expected);
             EXPECT_EQ(t.rankInList().size(), 15);
         }},
        {"agent wins over outside agent", rowWith({{"agent_id", "a1"}, {"mcp_agent", "claude"}}), true,
         [](const Task &t) {
             ASSERT_TRUE(t.assignment().aiAssignee().has_value());
             EXPECT_EQ(*t.assignment().aiAssignee(), TaskAssignment::AIAssignee::agent("a1"));
         }},
        {"outside agent", rowWith({{"mcp_agent", "claude"}, {"assignee_id", "u1"}}), true,
         [](const Task &t) {
             EXPECT_EQ(t.assignment().aiAssignee(), TaskAssignment::AIAssignee::mcpAgent("claude"));
             EXPECT_EQ(t.assignment().assigneeId(), QStringLiteral("u1"));
         }},
        {"unnamed place", rowWith({{"location", R"({"latitude":1.5,"longitude":2})"}}), true,
         [](const Task &t) {
             ASSERT_TRUE(t.location().has_value());
             EXPECT_EQ(t.location()->name(), std::nullopt);
             EXPECT_EQ(t.location()->coordinate()->latitude, 1.5);
         }},
        {"null has_time", rowWith({{"has_time", {}}}), false, {}},
        {"missing has_time", rowWith({}, {"has_time"}), false, {}},
        {"null title", rowWith({{"title", {}}}), false, {}},
        {"null id", rowWith({{"id", {}}}), false, {}},
        {"null created_at", rowWith({{"created_at", {}}}), false, {}},
        {"missing optional column", rowWith({}, {"closed_at"}), false, {}},
        {"missing read-only column", rowWith({}, {"updated_by"}), false, {}},
        {"bad optional date", rowWith({{"deadline", "tomorrow"}}), false, {}},
        {"date without zone", rowWith({{"date", "2026-01-14 09:00:00"}}), false, {}},
        {"subtasks not JSON", rowWith({{"subtasks", "[{"}}), false, {}},
        {"subtask without id", rowWith({{"subtasks", R"([{"isCompleted":false,"title":"x"}])"}}), false, {}},
        {"note ids not texts", rowWith({{"attached_note_ids", "[1,2]"}}), false, {}},
        {"source without app", rowWith({{"source", R"({"url":"x"})"}}), false, {}},
        {"recurrence not an object", rowWith({{"recurrence", "\"daily\""}}), false, {}},
        // A value of the wrong kind in the priority column loses the priority, never the task.
        {"priority as text", rowWith({{"priority", "high"}}), true,
         [](const Task &t) { EXPECT_FALSE(t.priority().has_value()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto task = Task::fromRow(c.row);
        ASSERT_EQ(task.has_value(), c.readable) << (task ? "" : task.error().message.toStdString());
        if (task) {
            EXPECT_TRUE((*task)->autoSaveEnabled());
            c.check(**task);
        } else {
            EXPECT_FALSE(task.error().message.isEmpty());
        }
    }
}

TEST_F(TaskRowMapping, OneMalformedRowDoesNotHideTheOthers)
{
    const QList<RowCursor> rows{
        rowWith({{"id", "good-1"}}),
        rowWith({{"id", "bad"}, {"subtasks", "not json"}}),
        rowWith({{"id", "good-2"}}),
    };
    Vostrel::RowMappingReport report;
    const std::vector<std::unique_ptr<Task>> tasks = Task::fromRows(rows, &report);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->id(), QStringLiteral("good-1"));
    EXPECT_EQ(tasks[1]->id(), QStringLiteral("good-2"));
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_EQ(report.skipped[0].column, QStringLiteral("subtasks"));
}

TEST_F(TaskRowMapping, ATaskDestroyedRightAfterAnEditStillWritesIt)
{
    BatchSaveManager::shared().setDatabase(db.get());
    auto task = std::make_unique<Task>();
    const QString id = task->id();
    task->setTitle(QStringLiteral("Last words"));
    task.reset(); // before the posted hand-off could run
    db->waitForIdle();
    QCoreApplication::sendPostedEvents();
    BatchSaveManager::shared().setDatabase(nullptr);

    const QList<RowCursor> rows = storedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(u"id").toString(), id);
    EXPECT_EQ(rows[0].value(u"title").toString(), QStringLiteral("Last words"));
}

} // namespace task_rowmapping_test
