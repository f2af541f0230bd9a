// What one flush leaves in the synchronised store: the rows and the upload queue's entries,
// with failing writes mixed in, against the same good writes stored one at a time.

#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/localschema.h"

#include "storetestsupport.h"
#include "support/tempdir.h"

#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include <gtest/gtest.h>

using Vostrel::BatchSaveManager;
using Vostrel::RowWrite;

namespace {

const QString tasks = QStringLiteral("tasks");

QVariantMap taskRow(const QString &id, const QString &title)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("workspace_id"), QStringLiteral("w1")},
            {QStringLiteral("title"), title},
            {QStringLiteral("priority"), 2},
            {QStringLiteral("has_time"), true},
            {QStringLiteral("rank_in_list"), QStringLiteral("a0")},
            {QStringLiteral("notes"), QVariant()}};
}

class BatchSaveFlushTest : public TempDirTest
{
protected:
    std::unique_ptr<Platform::SyncDatabase> openStore(const QString &name)
    {
        auto opened = Platform::SyncDatabase::open(Vostrel::makeLocalSchema(), path(name));
        EXPECT_TRUE(opened) << (opened ? "" : opened.error().message.toStdString());
        return opened ? std::move(*opened) : nullptr;
    }

    // Stores `writes` in one flush and waits for it.
    static void flush(Platform::SyncDatabase &db, const QList<RowWrite> &writes, BatchSaveManager &manager)
    {
        manager.setDatabase(&db.database());
        manager.flush(writes);
        manager.flushAndWait();
    }

    static void clearQueue(Platform::SyncDatabase &db)
    {
        ASSERT_TRUE(db.database().writeTransactionSync(
            [](Platform::Transaction &t) { return t.execute(QStringLiteral("DELETE FROM sync_crud")); }));
    }

    static QList<QVariantMap> queue(Platform::SyncDatabase &db)
    {
        return StoreTest::rows(db.database(), QStringLiteral("SELECT op, tbl, row_id, data FROM sync_crud ORDER BY id"));
    }
    static QList<qint64> transactionsOfQueue(Platform::SyncDatabase &db)
    {
        QList<qint64> out;
        for (const QVariantMap &row : StoreTest::rows(db.database(), QStringLiteral("SELECT DISTINCT tx_id FROM sync_crud")))
            out << row.value(QStringLiteral("tx_id")).toLongLong();
        return out;
    }
    static QList<QVariantMap> taskRows(Platform::SyncDatabase &db)
    {
        return StoreTest::rows(db.database(), QStringLiteral("SELECT * FROM tasks ORDER BY id"));
    }

    Platform::ScopedManualClock clock;
};

} // namespace

TEST_F(BatchSaveFlushTest, FailingWritesLeaveNoTraceAndTheOthersAreStoredAsIfAlone)
{
    const QList<RowWrite> seed{RowWrite::upsert(tasks, QStringLiteral("a"), {}, taskRow(QStringLiteral("a"), QStringLiteral("A"))),
                               RowWrite::upsert(tasks, QStringLiteral("b"), {}, taskRow(QStringLiteral("b"), QStringLiteral("B"))),
                               RowWrite::upsert(tasks, QStringLiteral("c"), {}, taskRow(QStringLiteral("c"), QStringLiteral("C")))};
    QVariantMap noId = taskRow(QStringLiteral("e"), QStringLiteral("E"));
    noId.insert(QStringLiteral("id"), QVariant());

    struct Case
    {
        RowWrite write;
        bool fails;
    };
    const QList<Case> cases{
        {RowWrite::upsert(tasks, QStringLiteral("a"), {{QStringLiteral("title"), QStringLiteral("A2")}, {QStringLiteral("priority"), 2}},
                          taskRow(QStringLiteral("a"), QStringLiteral("A2"))),
         false},
        // Fails while running, inside the row's own statement (the id is taken).
        {RowWrite::update(tasks, QStringLiteral("b"), {{QStringLiteral("id"), QStringLiteral("a")}, {QStringLiteral("title"), QStringLiteral("lost")}}), true},
        {RowWrite::upsert(tasks, QStringLiteral("d"), {{QStringLiteral("title"), QStringLiteral("D")}}, taskRow(QStringLiteral("d"), QStringLiteral("D"))), false},
        // Its update finds no row, then the insert breaks a constraint.
        {RowWrite::upsert(tasks, QStringLiteral("e"), {{QStringLiteral("title"), QStringLiteral("E")}}, noId), true},
        {RowWrite::remove(tasks, QStringLiteral("c")), false},
        // Fails before it runs (no such column).
        {RowWrite::update(tasks, QStringLiteral("a"), {{QStringLiteral("no_such_column"), 1}}), true},
        {RowWrite::update(tasks, QStringLiteral("b"), {{QStringLiteral("title"), QStringLiteral("B2")}, {QStringLiteral("notes"), QStringLiteral("n")}}), false},
        {RowWrite::update(tasks, QStringLiteral("a"), {{QStringLiteral("rank_in_list"), QStringLiteral("a1")}}), false},
    };
    QList<RowWrite> mixed;
    QList<RowWrite> failing;
    for (const Case &c : cases) {
        mixed << c.write;
        if (c.fails)
            failing << c.write;
    }

    auto together = openStore(QStringLiteral("together.sqlite"));
    auto alone = openStore(QStringLiteral("alone.sqlite"));
    ASSERT_TRUE(together && alone);
    BatchSaveManager togetherManager;
    BatchSaveManager aloneManager;
    flush(*together, seed, togetherManager);
    flush(*alone, seed, aloneManager);
    ASSERT_EQ(taskRows(*together).size(), 3);
    clearQueue(*together);
    clearQueue(*alone);

    flush(*together, mixed, togetherManager);
    EXPECT_EQ(togetherManager.failedWrites(), failing);
    EXPECT_EQ(transactionsOfQueue(*together).size(), 1) << "one flush is one transaction";

    for (const Case &c : cases) {
        if (c.fails)
            continue;
        flush(*alone, {c.write}, aloneManager);
        EXPECT_TRUE(aloneManager.failedWrites().isEmpty());
    }

    const QList<QVariantMap> expectedQueue = queue(*alone);
    ASSERT_EQ(expectedQueue.size(), 5);
    EXPECT_EQ(queue(*together), expectedQueue);
    EXPECT_EQ(taskRows(*together), taskRows(*alone));

    // The queue carries only what changed, in column order.
    EXPECT_EQ(expectedQueue.at(0).value(QStringLiteral("op")).toString(), QStringLiteral("PATCH"));
    EXPECT_EQ(expectedQueue.at(0).value(QStringLiteral("data")).toString(), QStringLiteral(R"({"title":"A2"})"));
    EXPECT_EQ(expectedQueue.at(1).value(QStringLiteral("op")).toString(), QStringLiteral("PUT"));
    EXPECT_EQ(expectedQueue.at(2).value(QStringLiteral("op")).toString(), QStringLiteral("DELETE"));
    EXPECT_EQ(expectedQueue.at(3).value(QStringLiteral("data")).toString(), QStringLiteral(R"({"title":"B2","notes":"n"})"));
    const QList<QVariantMap> rows = taskRows(*together);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("rank_in_list")).toString(), QStringLiteral("a1"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("id")).toString(), QStringLiteral("b"));
    EXPECT_EQ(rows.at(2).value(QStringLiteral("id")).toString(), QStringLiteral("d"));

    // A flush in which everything fails stores nothing and queues nothing.
    clearQueue(*together);
    flush(*together, {cases.at(1).write, cases.at(3).write}, togetherManager);
    EXPECT_TRUE(queue(*together).isEmpty());
    EXPECT_EQ(taskRows(*together), taskRows(*alone));
}

TEST_F(BatchSaveFlushTest, AnErrorThatEndsTheTransactionKeepsEveryWriteOfTheFlushQueued)
{
    auto opened = Platform::Database::open(path(QStringLiteral("plain.sqlite")));
    ASSERT_TRUE(opened) << opened.error().message.toStdString();
    Platform::Database &database = **opened;
    ASSERT_TRUE(StoreTest::createTables(database, {tasks, QStringLiteral("zeta")}));
    ASSERT_TRUE(database.writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("CREATE TRIGGER zeta_refused BEFORE INSERT ON zeta "
                                        "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END"));
    }));
    const QList<RowWrite> writes{
        RowWrite::upsert(tasks, QStringLiteral("t1"), {}, {{QStringLiteral("id"), QStringLiteral("t1")}}),
        RowWrite::upsert(QStringLiteral("zeta"), QStringLiteral("z1"), {}, {{QStringLiteral("id"), QStringLiteral("z1")}}),
        RowWrite::upsert(QStringLiteral("zeta"), QStringLiteral("z2"), {}, {{QStringLiteral("id"), QStringLiteral("z2")}}),
    };

    BatchSaveManager manager;
    manager.setDatabase(&database);
    manager.flush(writes);
    manager.flushAndWait();
    EXPECT_EQ(manager.failedWrites(), writes);
    EXPECT_TRUE(StoreTest::rows(database, QStringLiteral("SELECT id FROM tasks")).isEmpty());
    EXPECT_TRUE(StoreTest::writeLog(database).isEmpty());

    // Nothing of the failed transaction is left open: the next flush stores everything.
    ASSERT_TRUE(database.writeTransactionSync(
        [](Platform::Transaction &t) { return t.execute(QStringLiteral("DROP TRIGGER zeta_refused")); }));
    manager.flushAndWait();
    EXPECT_TRUE(manager.failedWrites().isEmpty());
    EXPECT_EQ(StoreTest::writeLog(database),
              (QStringList{QStringLiteral("tasks:t1"), QStringLiteral("zeta:z1"), QStringLiteral("zeta:z2")}));
}

TEST_F(BatchSaveFlushTest, AFlushQueuesExactlyWhatTheTriggersQueueForTheSameWrites)
{
    const QList<RowWrite> seed{RowWrite::upsert(tasks, QStringLiteral("a"), {}, taskRow(QStringLiteral("a"), QStringLiteral("A"))),
                               RowWrite::upsert(tasks, QStringLiteral("b"), {}, taskRow(QStringLiteral("b"), QStringLiteral("B")))};
    QVariantMap withDuration = taskRow(QStringLiteral("c"), QStringLiteral("C"));
    withDuration.insert(QStringLiteral("duration_seconds"), 60); // a whole number in a REAL column
    // In the flush's own table order.
    const QList<RowWrite> writes{
        RowWrite::upsert(QStringLiteral("lists"), QStringLiteral("l1"), {}, {{QStringLiteral("id"), QStringLiteral("l1")}, {QStringLiteral("title"), QStringLiteral("L")}}),
        // A new row through an upsert whose update finds nothing.
        RowWrite::upsert(tasks, QStringLiteral("c"), {{QStringLiteral("title"), QStringLiteral("C")}}, withDuration),
        // Unchanged values are left out; a number equal to the stored one is unchanged.
        RowWrite::upsert(tasks, QStringLiteral("a"),
                         {{QStringLiteral("title"), QStringLiteral("A")}, {QStringLiteral("priority"), 2.0},
                          {QStringLiteral("notes"), QStringLiteral("said \"so\"\n")}},
                         taskRow(QStringLiteral("a"), QStringLiteral("A"))),
        RowWrite::update(tasks, QStringLiteral("b"), {{QStringLiteral("priority"), 2}}),
        RowWrite::update(tasks, QStringLiteral("c"), {{QStringLiteral("duration_seconds"), 90.5}}),
        // Fails: a BLOB has no JSON form, the row keeps its title.
        RowWrite::update(tasks, QStringLiteral("b"), {{QStringLiteral("title"), QByteArray("\x01\x02", 2)}}),
        // Fails: the id is taken.
        RowWrite::update(tasks, QStringLiteral("b"), {{QStringLiteral("id"), QStringLiteral("a")}}),
        RowWrite::update(tasks, QStringLiteral("b"), {{QStringLiteral("id"), QStringLiteral("b2")}, {QStringLiteral("title"), QStringLiteral("B2")}}),
        RowWrite::remove(tasks, QStringLiteral("a")),
    };

    auto flushed = openStore(QStringLiteral("flushed.sqlite"));
    auto triggered = openStore(QStringLiteral("triggered.sqlite"));
    ASSERT_TRUE(flushed && triggered);
    BatchSaveManager manager;
    flush(*flushed, seed, manager);
    flush(*triggered, seed, manager);
    manager.setDatabase(nullptr);

    flush(*flushed, writes, manager);
    // The same writes, one statement each, with the store's triggers filing the entries.
    QList<bool> outcomes;
    ASSERT_TRUE(triggered->database().writeTransactionSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
        for (const RowWrite &write : writes)
            outcomes << bool(BatchSaveManager::execute(t, write));
        return {};
    }));
    EXPECT_EQ(outcomes, (QList<bool>{true, true, true, true, true, false, false, true, true}));

    const QList<QVariantMap> expected = StoreTest::rows(triggered->database(), QStringLiteral("SELECT tx_id, op, tbl, row_id, data FROM sync_crud ORDER BY id"));
    ASSERT_EQ(expected.size(), 9); // the seed's two and seven of this flush
    EXPECT_EQ(StoreTest::rows(flushed->database(), QStringLiteral("SELECT tx_id, op, tbl, row_id, data FROM sync_crud ORDER BY id")), expected);
    EXPECT_EQ(taskRows(*flushed), taskRows(*triggered));
    // Where it counts, the text itself: the REAL column's whole number and the changed columns only.
    EXPECT_TRUE(expected.at(3).value(QStringLiteral("data")).toString().contains(QStringLiteral("\"duration_seconds\":60.0")));
    EXPECT_EQ(expected.at(4).value(QStringLiteral("data")).toString(), QStringLiteral(R"({"notes":"said \"so\"\n"})"));
    EXPECT_EQ(expected.at(5).value(QStringLiteral("data")).toString(), QStringLiteral("{}"));
}
