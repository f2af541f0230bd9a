#include "Vostrel/store/localschema.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(LocalSchemaTest, TablesInOrderWithTheirColumnCounts)
{
    const SyncSchema schema = Vostrel::makeLocalSchema();
    const QStringList names = {"workspaces", "workspace_members", "workspace_invites", "statuses", "notes", "lists",
                               "list_sections", "tasks", "focus_segments", "agents", "profiles", "user_settings",
                               "conversations", "conversation_participants", "agent_sessions", "agent_memories",
                               "agent_routines", "task_activities", "task_comments", "routine_runs", "agent_messages",
                               "focus_sessions", "devices", "app_config"};
    const QList<int> counts = {8, 7, 3, 7, 8, 15, 9, 31, 13, 17, 4, 12, 9, 6, 7, 6, 7, 7, 6, 6, 17, 8, 12, 1};
    ASSERT_EQ(schema.tables().size(), 24);
    QSet<QString> seen;
    for (int i = 0; i < schema.tables().size(); ++i) {
        const SyncTable &table = schema.tables().at(i);
        EXPECT_EQ(table.name, names.at(i));
        EXPECT_EQ(table.columns.size(), counts.at(i)) << table.name.toStdString();
        EXPECT_FALSE(table.column("id")) << table.name.toStdString();
        EXPECT_EQ(table.options, SyncTableOptions{}) << table.name.toStdString();
        seen.insert(table.name);
    }
    EXPECT_EQ(seen.size(), 24);
    EXPECT_FALSE(schema.validate().has_value());
}

TEST(LocalSchemaTest, ColumnTypes)
{
    const SyncSchema schema = Vostrel::makeLocalSchema();
    QStringList reals, integers;
    for (const SyncTable &table : schema.tables()) {
        for (const SyncColumn &column : table.columns) {
            if (column.type == SyncColumnType::Real)
                reals << table.name + "." + column.name;
            else if (column.type == SyncColumnType::Integer)
                integers << table.name + "." + column.name;
        }
    }
    EXPECT_EQ(reals, QStringList({"tasks.duration_seconds", "tasks.focused_seconds", "agent_messages.work_duration"}));
    EXPECT_EQ(integers, QStringList({"workspaces.is_personal", "statuses.is_default", "lists.show_in_analytics",
                                     "tasks.priority", "tasks.has_time", "agents.is_shared",
                                     "user_settings.parse_task_enabled", "user_settings.clarify_task_enabled",
                                     "user_settings.notifications_enabled", "user_settings.reviews_agent_work",
                                     "user_settings.triage_enabled", "focus_sessions.timer_seconds",
                                     "devices.remote_control"}));
}

TEST(LocalSchemaTest, Indexes)
{
    const SyncSchema schema = Vostrel::makeLocalSchema();
    const SyncTable *messages = schema.table("agent_messages");
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->indexes.size(), 1);
    EXPECT_EQ(messages->indexes[0], (SyncIndex{"conversation", {{"conversation_id", true}, {"created_at", true}}}));
    const SyncTable *segments = schema.table("focus_segments");
    ASSERT_EQ(segments->indexes.size(), 2);
    EXPECT_EQ(segments->indexes[0].name, "workspace");
    EXPECT_EQ(segments->indexes[1], (SyncIndex{"session", {{"session_id", true}}}));
    QStringList bare;
    for (const SyncTable &table : schema.tables()) {
        if (table.indexes.isEmpty())
            bare << table.name;
    }
    EXPECT_EQ(bare, QStringList({"workspaces", "profiles", "user_settings", "conversations", "routine_runs",
                                 "focus_sessions", "devices", "app_config"}));
}

TEST(LocalSchemaTest, OpensAndQueuesAChangeToEveryTable)
{
    auto db = SyncDatabase::open(Vostrel::makeLocalSchema(), ":memory:");
    ASSERT_TRUE(db.has_value()) << db.error().message.toStdString();
    for (const QString &query : {QStringLiteral("SELECT attached_note_ids, recurring_task_id FROM tasks"),
                                 QStringLiteral("SELECT approval_answers FROM agent_messages")})
        EXPECT_TRUE((*db)->getAllRowsSync(query).has_value()) << query.toStdString();

    const auto written = (*db)->database().writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
        for (const SyncTable &table : (*db)->schema().tables()) {
            if (auto r = tx.execute(QStringLiteral("INSERT INTO %1(id) VALUES ('x')").arg(table.name)); !r)
                return r;
        }
        return {};
    });
    ASSERT_TRUE(written.has_value());
    auto next = (*db)->nextCrudTransactionSync();
    ASSERT_TRUE(next.has_value() && next->has_value());
    QStringList queuedTables;
    for (const CrudEntry &entry : (**next).crud)
        queuedTables << entry.table;
    QStringList all;
    for (const SyncTable &table : (*db)->schema().tables())
        all << table.name;
    EXPECT_EQ(queuedTables, all);
    auto indexes = (*db)->getAllRowsSync("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'agent_messages' "
                                         "AND name NOT LIKE 'sqlite_%'");
    ASSERT_TRUE(indexes.has_value());
    EXPECT_EQ(indexes->size(), 1);
}

} // namespace
