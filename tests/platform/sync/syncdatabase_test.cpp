#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace Platform;

namespace {

SyncSchema testSchema()
{
    SyncTableOptions localOnly;
    localOnly.localOnly = true;
    return SyncSchema({
        SyncTable{QStringLiteral("tasks"),
                  {SyncColumn::text(QStringLiteral("title")), SyncColumn::integer(QStringLiteral("priority")),
                   SyncColumn::real(QStringLiteral("duration_seconds")), SyncColumn::text(QStringLiteral("updated_at"))},
                  {SyncIndex{QStringLiteral("title"), {{QStringLiteral("title"), true}}}},
                  {}},
        SyncTable{QStringLiteral("lists"), {SyncColumn::text(QStringLiteral("title"))}, {}, {}},
        SyncTable{QStringLiteral("drafts"), {SyncColumn::text(QStringLiteral("body"))}, {}, localOnly},
    });
}

class SyncDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto opened = SyncDatabase::open(testSchema(), dir.filePath(QStringLiteral("sync.sqlite")));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        db = std::move(*opened);
    }

    void write(const QStringList &statements, const QList<QVariantList> &params = {})
    {
        auto done = db->database().writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
            for (int i = 0; i < statements.size(); ++i) {
                if (auto r = tx.execute(statements.at(i), params.value(i)); !r)
                    return r;
            }
            return {};
        });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    QList<CrudTransaction> drain()
    {
        QList<CrudTransaction> all;
        for (;;) {
            auto next = db->nextCrudTransactionSync();
            EXPECT_TRUE(next.has_value());
            if (!next || !*next)
                break;
            all << **next;
            bool finished = false;
            db->completeTransaction(**next, db.get(), [&](std::expected<void, SyncError> r) {
                EXPECT_TRUE(r.has_value());
                finished = true;
            });
            EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
        }
        return all;
    }

    QTemporaryDir dir;
    std::unique_ptr<SyncDatabase> db;
};

TEST_F(SyncDatabaseTest, EveryLocalChangeIsQueuedAsPutPatchOrDelete)
{
    write({QStringLiteral("INSERT INTO tasks(id, title, priority, duration_seconds) VALUES ('t1', 'Write', 2, 1.5)")});
    write({QStringLiteral("UPDATE tasks SET title = 'Rewrite' WHERE id = 't1'")});
    write({QStringLiteral("UPDATE tasks SET priority = NULL, title = 'Rewrite' WHERE id = 't1'")});
    write({QStringLiteral("DELETE FROM tasks WHERE id = 't1'")});

    const QList<CrudTransaction> transactions = drain();
    ASSERT_EQ(transactions.size(), 4);
    const CrudEntry put = transactions[0].crud.value(0);
    EXPECT_EQ(put.op, UpdateType::Put);
    EXPECT_EQ(put.table, "tasks");
    EXPECT_EQ(put.id, "t1");
    ASSERT_TRUE(put.opData.has_value());
    EXPECT_EQ(put.opData->value("title").toString(), "Write");
    EXPECT_EQ(put.opData->value("priority").toInt(), 2);
    EXPECT_DOUBLE_EQ(put.opData->value("duration_seconds").toDouble(), 1.5);
    EXPECT_TRUE(put.opData->contains("updated_at")); // the full row, nulls included
    EXPECT_FALSE(put.opData->contains("id"));

    const CrudEntry patch = transactions[1].crud.value(0);
    EXPECT_EQ(patch.op, UpdateType::Patch);
    EXPECT_EQ(patch.opData, QJsonObject({{"title", "Rewrite"}})); // only what changed

    const CrudEntry nulled = transactions[2].crud.value(0);
    EXPECT_EQ(nulled.op, UpdateType::Patch);
    EXPECT_EQ(nulled.opData, QJsonObject({{"priority", QJsonValue::Null}}));

    const CrudEntry removed = transactions[3].crud.value(0);
    EXPECT_EQ(removed.op, UpdateType::Delete);
    EXPECT_EQ(removed.id, "t1");
    EXPECT_FALSE(removed.opData.has_value());
    EXPECT_EQ(db->queuedEntryCountSync().value_or(-1), 0);
}

TEST_F(SyncDatabaseTest, PatchesHoldExactlyTheChangedColumnsInColumnOrder)
{
    write({QStringLiteral("INSERT INTO tasks(id, title, priority, duration_seconds, updated_at) "
                          "VALUES ('t1', 'Write', 2, 1.5, 'u0')")});
    struct Case
    {
        QString set;
        QString patch; // the stored patch text, byte for byte
    };
    const QList<Case> cases{
        {QStringLiteral("updated_at = 'u1'"), QStringLiteral(R"({"updated_at":"u1"})")},
        {QStringLiteral("title = 'Write', priority = 2"), QStringLiteral("{}")}, // nothing changed
        {QStringLiteral("updated_at = 'u2', title = 'A'"), QStringLiteral(R"({"title":"A","updated_at":"u2"})")},
        {QStringLiteral("priority = NULL"), QStringLiteral(R"({"priority":null})")},
        {QStringLiteral("priority = 0, duration_seconds = 2.25"), QStringLiteral(R"({"priority":0,"duration_seconds":2.25})")},
        // Text that looks like JSON stays text; quotes and non-ASCII are escaped as before.
        {QStringLiteral("title = '{\"a\":1}'"), QStringLiteral(R"({"title":"{\"a\":1}"})")},
        {QStringLiteral("title = 'Čaj \"x\"'"), QStringLiteral(R"({"title":"Čaj \"x\""})")},
        {QStringLiteral("title = 'T', priority = 5, duration_seconds = NULL, updated_at = 'u3'"),
         QStringLiteral(R"({"title":"T","priority":5,"duration_seconds":null,"updated_at":"u3"})")},
    };
    for (const Case &c : cases) {
        write({QStringLiteral("DELETE FROM sync_crud"), QStringLiteral("UPDATE tasks SET %1 WHERE id = 't1'").arg(c.set)});
        QList<QVariant> data;
        auto read = db->database().readSync([&](Transaction &tx) {
            return tx.query(QStringLiteral("SELECT data FROM sync_crud WHERE op = 'PATCH'"), {},
                            [&](const RowCursor &row) { data << row.value(u"data"); });
        });
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(data.size(), 1) << c.set.toStdString();
        EXPECT_EQ(data.first().toString(), c.patch) << c.set.toStdString();
    }
}

// The patch a json_set over every column builds, with the unchanged ones set under a scratch
// key that is removed: the long-standing text of queued patches, which every patch keeps.
QString jsonSetPatch(const QStringList &columns, const QString &oldRow, const QString &newRow)
{
    QStringList assignments;
    for (const QString &column : columns)
        assignments << QStringLiteral("CASE WHEN %2.\"%1\" IS %3.\"%1\" THEN '$.scratch_' ELSE '$.%1' END, %2.\"%1\"")
                           .arg(column, newRow, oldRow);
    return QStringLiteral("json_remove(json_set('{}', %1), '$.scratch_')").arg(assignments.join(QStringLiteral(", ")));
}

TEST_F(SyncDatabaseTest, PatchesAreByteForByteWhatJsonSetBuildsForEveryKindOfValue)
{
    const QStringList columns{QStringLiteral("title"), QStringLiteral("priority"), QStringLiteral("duration_seconds"),
                              QStringLiteral("updated_at")};
    write({QStringLiteral("INSERT INTO tasks(id, title, priority, duration_seconds, updated_at) VALUES ('t1', 'Base', 1, 1.5, 'u0')")});
    const QString awkward = QString::fromUtf8("q\"b\\s/\n\t\r\b\f\x01\x1f\x7f Čaj 😀 <\u2028>");
    struct Case
    {
        const char *name;
        QVariantList values; // title, priority, duration_seconds, updated_at
    };
    const QList<Case> cases{
        {"awkward text", {awkward, 1, 1.5, QStringLiteral("u0")}},
        {"empty and null text", {QString::fromLatin1(""), 1, 1.5, QVariant()}},
        {"number into a text column", {42, 1, 1.5, 2.5}},
        {"largest integers", {QStringLiteral("Base"), std::numeric_limits<qint64>::max(), 1.5, QStringLiteral("u0")}},
        {"smallest integer", {QStringLiteral("Base"), std::numeric_limits<qint64>::min(), 1.5, QStringLiteral("u0")}},
        {"real into an integer column", {QStringLiteral("Base"), 2.5, 0.1, QStringLiteral("u0")}},
        {"whole real", {QStringLiteral("Base"), 1, 3, QStringLiteral("u0")}},
        {"tiny and huge reals", {QStringLiteral("Base"), -7, -2.5e-7, QStringLiteral("u0")}},
        {"huge real", {QStringLiteral("Base"), 1, 1e300, QStringLiteral("u0")}},
        {"many digits", {QStringLiteral("Base"), 1, 123456789.123456789, QStringLiteral("u0")}},
        {"negative zero", {QStringLiteral("Base"), 1, -0.0, QStringLiteral("u0")}},
        {"text into a real column", {QStringLiteral("Base"), QStringLiteral("x"), QStringLiteral("1.5e3"), QStringLiteral("u0")}},
        {"nothing changes", {QStringLiteral("Base"), 1, 1.5, QStringLiteral("u0")}},
        {"everything null", {QVariant(), QVariant(), QVariant(), QVariant()}},
        {"a blob", {QByteArray("\x00\xff", 2), 1, 1.5, QStringLiteral("u0")}},
        {"infinity", {QStringLiteral("Base"), 1, std::numeric_limits<double>::infinity(), QStringLiteral("u0")}},
    };
    const QString update = QStringLiteral("UPDATE tasks SET title = ?, priority = ?, duration_seconds = ?, updated_at = ? "
                                          "WHERE id = ?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The new values beside the former row, in a plain table of the same column types.
        write({QStringLiteral("CREATE TABLE IF NOT EXISTS shadow(id TEXT PRIMARY KEY, title TEXT, priority INTEGER, "
                              "duration_seconds REAL, updated_at TEXT)"),
               QStringLiteral("INSERT OR REPLACE INTO shadow(title, priority, duration_seconds, updated_at, id) "
                              "VALUES (?, ?, ?, ?, ?)")},
              {{}, c.values + QVariantList{QStringLiteral("new")}});
        QString expected;
        std::optional<DatabaseError> expectedError;
        auto built = db->database().readSync([&](Transaction &tx) {
            return tx.query(QStringLiteral("SELECT %1 AS patch FROM tasks o, shadow n WHERE o.id = 't1' AND n.id = 'new'")
                                .arg(jsonSetPatch(columns, QStringLiteral("o"), QStringLiteral("n"))),
                            {}, [&](const RowCursor &row) { expected = row.value(u"patch").toString(); });
        });
        if (!built)
            expectedError = built.error();

        std::optional<DatabaseError> updateError;
        auto updated = db->database().writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
            if (auto cleared = tx.execute(QStringLiteral("DELETE FROM sync_crud")); !cleared)
                return cleared;
            return tx.execute(update, c.values + QVariantList{QStringLiteral("t1")});
        });
        if (!updated)
            updateError = updated.error();
        ASSERT_EQ(updateError.has_value(), expectedError.has_value())
            << (updateError ? updateError->message : expectedError ? expectedError->message : QString()).toStdString();
        if (expectedError)
            continue; // refused as before, and nothing changed
        QList<QVariant> data;
        auto read = db->database().readSync([&](Transaction &tx) {
            return tx.query(QStringLiteral("SELECT data FROM sync_crud WHERE op = 'PATCH'"), {},
                            [&](const RowCursor &row) { data << row.value(u"data"); });
        });
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(data.size(), 1);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(data.first().toString().toStdString(), expected.toStdString());
    }
}

TEST_F(SyncDatabaseTest, ChangesAreGroupedByWriteTransaction)
{
    write({QStringLiteral("INSERT INTO tasks(id, title) VALUES ('a', 'A')"),
           QStringLiteral("INSERT INTO lists(id, title) VALUES ('l', 'L')"),
           QStringLiteral("INSERT INTO tasks(id, title) VALUES ('b', 'B')")});
    write({QStringLiteral("UPDATE tasks SET title = 'A2' WHERE id = 'a'")});

    const QList<CrudTransaction> transactions = drain();
    ASSERT_EQ(transactions.size(), 2);
    ASSERT_EQ(transactions[0].crud.size(), 3);
    EXPECT_EQ(transactions[0].crud[0].id, "a");
    EXPECT_EQ(transactions[0].crud[1].table, "lists");
    EXPECT_EQ(transactions[0].crud[2].id, "b");
    EXPECT_EQ(transactions[1].crud.size(), 1);
    EXPECT_NE(transactions[0].transactionId, transactions[1].transactionId);
}

TEST_F(SyncDatabaseTest, LocalOnlyTablesAndRolledBackWritesQueueNothing)
{
    write({QStringLiteral("INSERT INTO drafts(id, body) VALUES ('d', 'x')")});
    auto failed = db->database().writeTransactionSync([](Transaction &tx) -> std::expected<void, DatabaseError> {
        if (auto r = tx.execute(QStringLiteral("INSERT INTO tasks(id, title) VALUES ('t', 'T')")); !r)
            return r;
        return std::unexpected(DatabaseError{0, QStringLiteral("abandoned")});
    });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(db->queuedEntryCountSync().value_or(-1), 0);
}

TEST_F(SyncDatabaseTest, RemoteRowsApplyWithoutQueueingAndSpareRowsWithLocalChanges)
{
    write({QStringLiteral("INSERT INTO tasks(id, title) VALUES ('mine', 'Local edit')")});
    bool applied = false;
    db->applyRemoteRows(QStringLiteral("tasks"),
                        {QJsonObject{{"id", "mine"}, {"title", "Remote"}},
                         QJsonObject{{"id", "theirs"}, {"title", "From elsewhere"}, {"priority", 3}, {"unknown", "ignored"}},
                         QJsonObject{{"title", "no id"}}},
                        {}, db.get(), [&](std::expected<void, SyncError> r) {
                            EXPECT_TRUE(r.has_value());
                            applied = true;
                        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied; }, 5000));

    auto rows = db->getAllRowsSync(QStringLiteral("SELECT id, title, priority FROM tasks ORDER BY id"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).value(u"title").toString(), "Local edit");
    EXPECT_EQ(rows->at(1).value(u"title").toString(), "From elsewhere");
    EXPECT_EQ(rows->at(1).value(u"priority").toInt(), 3);
    EXPECT_EQ(db->queuedEntryCountSync().value_or(-1), 1); // only the local insert

    // A remote delete spares a row with queued changes too.
    applied = false;
    db->applyRemoteRows(QStringLiteral("tasks"), {}, {QStringLiteral("mine"), QStringLiteral("theirs")}, db.get(),
                        [&](std::expected<void, SyncError>) { applied = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied; }, 5000));
    rows = db->getAllRowsSync(QStringLiteral("SELECT id FROM tasks"));
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).value(u"id").toString(), "mine");
    EXPECT_EQ(db->queuedEntryCountSync().value_or(-1), 1);
}

TEST_F(SyncDatabaseTest, RejectedChangesAreKeptAndSignalled)
{
    QSignalSpy spy(db.get(), &SyncDatabase::changeRejected);
    CrudEntry entry{1, 1, UpdateType::Put, QStringLiteral("tasks"), QStringLiteral("t9"), QJsonObject{{"title", "x"}}};
    bool done = false;
    db->rejectEntry(entry, QStringLiteral("23505"), QStringLiteral("duplicate key"), db.get(),
                    [&](std::expected<void, SyncError> r) {
                        EXPECT_TRUE(r.has_value());
                        done = true;
                    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_EQ(spy.count(), 1);
    auto rejected = db->rejectedChangesSync();
    ASSERT_TRUE(rejected.has_value());
    ASSERT_EQ(rejected->size(), 1);
    EXPECT_EQ(rejected->at(0).table, "tasks");
    EXPECT_EQ(rejected->at(0).id, "t9");
    EXPECT_EQ(rejected->at(0).code, QStringLiteral("23505"));
    EXPECT_EQ(rejected->at(0).op, UpdateType::Put);
}

TEST_F(SyncDatabaseTest, ClearEmptiesTablesAndQueueButSoftClearKeepsTheQueue)
{
    struct Case
    {
        bool soft;
        bool clearLocal;
        qint64 queueAfter;
        int draftsAfter;
    };
    for (const Case &c : {Case{false, true, 0, 0}, Case{true, true, 2, 0}, Case{false, false, 0, 1}}) {
        write({QStringLiteral("DELETE FROM drafts"), QStringLiteral("DELETE FROM sync_crud")});
        write({QStringLiteral("INSERT INTO tasks(id, title) VALUES ('a', 'A')"),
               QStringLiteral("INSERT INTO lists(id, title) VALUES ('l', 'L')"),
               QStringLiteral("INSERT INTO drafts(id, body) VALUES ('d', 'x')")});
        bool done = false;
        db->disconnectAndClear(c.clearLocal, c.soft, [&](std::expected<void, SyncError> r) {
            EXPECT_TRUE(r.has_value());
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        EXPECT_EQ(db->getAllRowsSync(QStringLiteral("SELECT id FROM tasks"))->size(), 0);
        EXPECT_EQ(db->getAllRowsSync(QStringLiteral("SELECT id FROM lists"))->size(), 0);
        EXPECT_EQ(db->getAllRowsSync(QStringLiteral("SELECT id FROM drafts"))->size(), c.draftsAfter);
        EXPECT_EQ(db->queuedEntryCountSync().value_or(-1), c.queueAfter) << "soft " << c.soft;
        // Clearing itself queues no deletes for upload.
        auto deletes = db->getAllRowsSync(QStringLiteral("SELECT id FROM sync_crud WHERE op = 'DELETE'"));
        EXPECT_EQ(deletes->size(), 0);
    }
}

TEST_F(SyncDatabaseTest, ReadsMapRowsAndLeaveOutUnreadableOnes)
{
    write({QStringLiteral("INSERT INTO tasks(id, title) VALUES ('a', 'A')"),
           QStringLiteral("INSERT INTO tasks(id, title) VALUES ('b', NULL)")});
    std::optional<QStringList> titles;
    db->getAll<QString>(QStringLiteral("SELECT title FROM tasks WHERE id IN (?, ?) ORDER BY id"),
                        {QStringLiteral("a"), QStringLiteral("b")},
                        [](const RowCursor &row) { return row.getString(u"title"); }, db.get(),
                        [&](std::expected<QList<QString>, SyncError> r) {
                            ASSERT_TRUE(r.has_value());
                            titles = *r;
                        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles.has_value(); }, 5000));
    EXPECT_EQ(*titles, QStringList{"A"});

    std::optional<SyncError> failure;
    db->getAllRows(QStringLiteral("SELECT nope FROM tasks"), {}, db.get(), [&](std::expected<QList<RowCursor>, SyncError> r) {
        ASSERT_FALSE(r.has_value());
        failure = r.error();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 5000));
    EXPECT_EQ(failure->kind, SyncError::Kind::Database);
}

TEST_F(SyncDatabaseTest, ReopeningKeepsQueueAndAddsNewlyDeclaredColumns)
{
    write({QStringLiteral("INSERT INTO tasks(id, title) VALUES ('a', 'A')")});
    db.reset();
    SyncSchema grown = testSchema();
    QList<SyncTable> tables = grown.tables();
    tables[1].columns.append(SyncColumn::text(QStringLiteral("color")));
    auto reopened = SyncDatabase::open(SyncSchema(tables), dir.filePath(QStringLiteral("sync.sqlite")));
    ASSERT_TRUE(reopened.has_value()) << reopened.error().message.toStdString();
    db = std::move(*reopened);
    EXPECT_EQ(db->queuedEntryCountSync().value_or(-1), 1);
    write({QStringLiteral("INSERT INTO lists(id, title, color) VALUES ('l', 'L', 'red')")});
    const QList<CrudTransaction> transactions = drain();
    ASSERT_EQ(transactions.size(), 2);
    EXPECT_EQ(transactions[1].crud[0].opData->value("color").toString(), "red");
}

TEST(SyncSchemaTest, RefusesUnsafeOrInconsistentDeclarations)
{
    const struct
    {
        SyncTable table;
        const char *why;
    } cases[] = {
        {SyncTable{QStringLiteral("tasks; DROP"), {}, {}, {}}, "table name is no identifier"},
        {SyncTable{QStringLiteral("tasks"), {SyncColumn::text(QStringLiteral("id"))}, {}, {}}, "own id column"},
        {SyncTable{QStringLiteral("tasks"), {SyncColumn::text(QStringLiteral("a")), SyncColumn::text(QStringLiteral("a"))}, {}, {}}, "column twice"},
        {SyncTable{QStringLiteral("tasks"), {SyncColumn::text(QStringLiteral("a"))}, {SyncIndex{QStringLiteral("x"), {{QStringLiteral("b"), true}}}}, {}}, "index on unknown column"},
        {SyncTable{QStringLiteral("sync_crud"), {}, {}, {}}, "reserved name"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(SyncSchema({c.table}).validate().has_value()) << c.why;
        EXPECT_FALSE(SyncDatabase::open(SyncSchema({c.table}), QStringLiteral(":memory:")).has_value()) << c.why;
    }
    EXPECT_FALSE(testSchema().validate().has_value());
}

TEST(CrudEntryTest, DataAsText)
{
    CrudEntry entry;
    entry.opData = QJsonObject{{"s", "text"}, {"n", 3}, {"r", 1.25}, {"b", true}, {"z", QJsonValue::Null}};
    const auto texts = entry.opDataText();
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->value("s"), QStringLiteral("text"));
    EXPECT_EQ(texts->value("n"), QStringLiteral("3"));
    EXPECT_EQ(texts->value("r"), QStringLiteral("1.25"));
    EXPECT_EQ(texts->value("b"), QStringLiteral("true"));
    EXPECT_EQ(texts->value("z"), std::nullopt);
    EXPECT_FALSE(CrudEntry{}.opDataText().has_value());
}

} // namespace
