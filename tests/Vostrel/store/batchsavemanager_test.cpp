#include "Vostrel/store/batchsavemanager.h"

#include "storetestsupport.h"
#include "support/tempdir.h"

#include "platform/clock.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Database;
using StoreTest::FakeRecord;
using Vostrel::BatchSaveManager;
using Vostrel::ChangeSet;
using Vostrel::RowWrite;

namespace {

ChangeSet fieldsOf(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

class BatchSaveManagerTest : public TempDirTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        auto opened = Database::open(GetParam() ? path(QStringLiteral("store.sqlite")) : QStringLiteral(":memory:"));
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        database = std::move(*opened);
        ASSERT_TRUE(StoreTest::createTables(*database, {QStringLiteral("workspaces"), QStringLiteral("lists"),
                                                        QStringLiteral("tasks"), QStringLiteral("user_settings"),
                                                        QStringLiteral("profiles"), QStringLiteral("zeta"),
                                                        QStringLiteral("alpha")}));
        manager.setDatabase(database.get());
    }

    std::unique_ptr<FakeRecord> record(const QString &id, const QString &table = QStringLiteral("tasks"))
    {
        return std::make_unique<FakeRecord>(id, table, &manager);
    }

    // Waits for the next flush to finish (the transaction runs on the database's worker).
    bool awaitFlush(QSignalSpy &spy, int count = 1)
    {
        while (spy.count() < count) {
            if (!spy.wait(5000))
                return false;
        }
        return true;
    }

    QList<QVariantMap> tasks() { return StoreTest::rows(*database, QStringLiteral("SELECT * FROM tasks ORDER BY id")); }

    bool exists(const QString &table, const QString &id)
    {
        return !StoreTest::rows(*database, QStringLiteral("SELECT id FROM %1 WHERE id = '%2'").arg(table, id)).isEmpty();
    }

    Platform::ScopedManualClock clock;
    std::unique_ptr<Database> database;
    BatchSaveManager manager;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(FileAndMemory, BatchSaveManagerTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "File" : "Memory"; });

TEST_P(BatchSaveManagerTest, QueuedFieldsMergeAndAnUnnamedSaveMeansTheWholeRecord)
{
    const struct
    {
        const char *what;
        std::vector<std::optional<QString>> saves;
        ChangeSet expected;
    } cases[] = {
        {"two fields", {QStringLiteral("_title"), QStringLiteral("_notes")}, fieldsOf({"title", "notes"})},
        {"same field twice", {QStringLiteral("_title"), QStringLiteral("_title")}, fieldsOf({"title"})},
        {"whole after field", {QStringLiteral("_title"), std::nullopt}, std::nullopt},
        {"field after whole stays whole", {std::nullopt, QStringLiteral("_notes")}, std::nullopt},
        {"only one underscore dropped", {QStringLiteral("__secret")}, fieldsOf({"_secret"})},
        {"no underscore", {QStringLiteral("rank")}, fieldsOf({"rank"})},
    };
    for (const auto &c : cases) {
        BatchSaveManager local;
        FakeRecord a(QStringLiteral("a"), QStringLiteral("tasks"), &local);
        FakeRecord b(QStringLiteral("b"), QStringLiteral("tasks"), &local);
        local.save(&b, QStringLiteral("_title"));
        for (const auto &field : c.saves)
            local.save(&a, field);
        ASSERT_EQ(local.pendingSaves().size(), 2) << c.what;
        EXPECT_EQ(local.pendingSaves().at(0).object, &b) << c.what;
        EXPECT_EQ(local.pendingSaves().at(1).object, &a) << c.what;
        EXPECT_EQ(local.pendingSaves().at(1).fields, c.expected) << c.what;
    }
}

TEST_P(BatchSaveManagerTest, FlushesOnceAfterTheLastSaveAndItsDelay)
{
    const struct
    {
        const char *what;
        std::vector<std::optional<std::chrono::milliseconds>> delays; // saves 100 ms apart
        std::chrono::milliseconds flushAt;                            // after the first save
    } cases[] = {
        {"default delay", {std::nullopt}, 500ms},
        {"longer delay", {2000ms}, 2000ms},
        {"burst restarts the wait", {std::nullopt, std::nullopt, std::nullopt}, 700ms},
        {"last delay decides (shorter)", {2000ms, std::nullopt}, 600ms},
        {"last delay decides (longer)", {std::nullopt, 2000ms}, 2100ms},
    };
    auto r = record(QStringLiteral("t1"));
    for (const auto &c : cases) {
        const qint64 before = manager.writeCount();
        std::chrono::milliseconds elapsed{0};
        for (size_t i = 0; i < c.delays.size(); ++i) {
            if (i > 0) {
                clock->advance(100ms);
                elapsed += 100ms;
            }
            manager.save(r.get(), QStringLiteral("_title"), c.delays[i]);
        }
        clock->advance(c.flushAt - elapsed - 1ms);
        EXPECT_EQ(manager.writeCount(), before) << c.what;
        EXPECT_EQ(manager.pendingSaves().size(), 1) << c.what;
        clock->advance(1ms);
        EXPECT_EQ(manager.writeCount(), before + 1) << c.what;
        EXPECT_TRUE(manager.pendingSaves().isEmpty()) << c.what;
        database->waitForIdle();
    }
}

TEST_P(BatchSaveManagerTest, InsertsNewRowsWholeAndUpdatesOnlyChangedColumnsOfExistingOnes)
{
    auto existing = record(QStringLiteral("old"));
    ASSERT_TRUE(database->writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("INSERT INTO tasks (id, title, notes, rank) VALUES ('old', 'T0', 'N0', 'r0')"));
    }));
    existing->title = QStringLiteral("T1");
    existing->notes = QStringLiteral("N1");
    existing->rank = QStringLiteral("r1"); // changed in memory, but not saved as a change
    auto fresh = record(QStringLiteral("new"));
    fresh->rank = QVariant();

    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.save(existing.get(), QStringLiteral("_title"));
    manager.save(existing.get(), QStringLiteral("_notes"));
    manager.save(fresh.get(), QStringLiteral("_title"));
    clock->advance(500ms);
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_EQ(manager.writeCount(), 1);

    const auto stored = tasks();
    ASSERT_EQ(stored.size(), 2);
    const QVariantMap &fresh_ = stored.at(0);
    const QVariantMap &old = stored.at(1);
    EXPECT_EQ(fresh_.value(QStringLiteral("id")), QStringLiteral("new"));
    EXPECT_EQ(fresh_.value(QStringLiteral("title")), QStringLiteral("Title"));
    EXPECT_EQ(fresh_.value(QStringLiteral("notes")), QStringLiteral("Notes"));
    EXPECT_TRUE(fresh_.value(QStringLiteral("rank")).isNull());
    EXPECT_EQ(old.value(QStringLiteral("title")), QStringLiteral("T1"));
    EXPECT_EQ(old.value(QStringLiteral("notes")), QStringLiteral("N1"));
    EXPECT_EQ(old.value(QStringLiteral("rank")), QStringLiteral("r0"));
}

TEST_P(BatchSaveManagerTest, WritesInTableOrderWithUnlistedTablesLastInProducedOrder)
{
    auto task = record(QStringLiteral("task"));
    auto profile = record(QStringLiteral("user"), QStringLiteral("profiles"));
    profile->extraWrites = {RowWrite::upsert(QStringLiteral("user_settings"), QStringLiteral("user"), {},
                                             {{QStringLiteral("id"), QStringLiteral("user")}})};
    auto list = record(QStringLiteral("list"), QStringLiteral("lists"));

    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.save(profile.get());
    manager.save(task.get());
    manager.flush({RowWrite::upsert(QStringLiteral("zeta"), QStringLiteral("z"), {}, {{QStringLiteral("id"), QStringLiteral("z")}}),
                   RowWrite::upsert(QStringLiteral("alpha"), QStringLiteral("a"), {}, {{QStringLiteral("id"), QStringLiteral("a")}}),
                   RowWrite::upsert(QStringLiteral("workspaces"), QStringLiteral("w"), {}, {{QStringLiteral("id"), QStringLiteral("w")}})});
    manager.save(list.get());
    manager.flush();
    ASSERT_TRUE(awaitFlush(spy, 2));
    EXPECT_EQ(StoreTest::writeLog(*database),
              (QStringList{QStringLiteral("workspaces:w"), QStringLiteral("tasks:task"), QStringLiteral("user_settings:user"),
                           QStringLiteral("profiles:user"), QStringLiteral("zeta:z"), QStringLiteral("alpha:a"),
                           QStringLiteral("lists:list")}));
    EXPECT_EQ(manager.writeCount(), 2);
}

TEST_P(BatchSaveManagerTest, FlushWithNothingToWriteStartsNothing)
{
    // Events left posted by earlier tests in this program may schedule on the clock when they
    // are delivered; only what the manager starts counts here.
    QCoreApplication::processEvents();
    const auto before = clock->pendingTimers();
    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.flush();
    manager.saveNowAndWait({});
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.writeCount(), 0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(clock->pendingTimers(), before);
}

TEST_P(BatchSaveManagerTest, UnsyncedWhileQueuedOrSavingAndForMergesOfOlderReads)
{
    auto r = record(QStringLiteral("t1"));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("t1")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("never")));

    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.save(r.get(), QStringLiteral("_title"));
    EXPECT_TRUE(manager.hasUnsyncedChanges(QStringLiteral("t1")));

    const qint64 readStartedAt = manager.writeCount(); // a watched query starts reading
    manager.flush();
    EXPECT_TRUE(manager.isSaving(QStringLiteral("t1")));
    EXPECT_TRUE(manager.hasUnsyncedChanges(QStringLiteral("t1")));
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_FALSE(manager.isSaving(QStringLiteral("t1")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("t1")));

    // Rows read before that flush must not overwrite it; rows read after may.
    manager.setReadWriteCount(readStartedAt);
    EXPECT_TRUE(manager.hasUnsyncedChanges(QStringLiteral("t1")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("other")));
    manager.setReadWriteCount(manager.writeCount());
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("t1")));
    manager.setReadWriteCount(BatchSaveManager::noMerge);
}

TEST_P(BatchSaveManagerTest, AFailingRecordIsRetriedWhileTheOthersOfItsFlushAreStored)
{
    auto good = record(QStringLiteral("good"));
    auto bad = record(QStringLiteral("bad"), QStringLiteral("not_yet_created"));
    auto list = record(QStringLiteral("list"), QStringLiteral("lists"));
    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.save(good.get(), QStringLiteral("_title"));
    manager.save(bad.get());
    manager.save(list.get());
    clock->advance(500ms);
    // A save that arrives while the transaction runs waits for a flush of its own.
    manager.save(good.get(), QStringLiteral("_rank"));
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(0).at(1).toString().contains(QStringLiteral("not_yet_created")));
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("good")));
    EXPECT_TRUE(exists(QStringLiteral("lists"), QStringLiteral("list")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("list")));

    ASSERT_EQ(manager.pendingSaves().size(), 2);
    EXPECT_EQ(manager.pendingSaves().at(0).object, bad.get());
    EXPECT_EQ(manager.pendingSaves().at(0).fields, std::nullopt);
    EXPECT_EQ(manager.pendingSaves().at(1).object, good.get());
    EXPECT_EQ(manager.pendingSaves().at(1).fields, fieldsOf({"rank"}));
    EXPECT_TRUE(manager.hasUnsyncedChanges(QStringLiteral("bad")));

    // The retry writes the failed record in a transaction of its own, the fresh save in another.
    ASSERT_TRUE(StoreTest::createTables(*database, {QStringLiteral("not_yet_created")}));
    clock->advance(2s);
    ASSERT_TRUE(awaitFlush(spy, 3));
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    EXPECT_TRUE(spy.at(2).at(0).toBool());
    EXPECT_TRUE(exists(QStringLiteral("not_yet_created"), QStringLiteral("bad")));
    EXPECT_TRUE(manager.pendingSaves().isEmpty());
    EXPECT_EQ(manager.retryCount(), 0);
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("good")));
}

TEST_P(BatchSaveManagerTest, LaterFlushesStoreTheirRowsAfterAFailure)
{
    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.flush({RowWrite::update(QStringLiteral("missing"), QStringLiteral("x"), {{QStringLiteral("a"), 1}})});
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    // The extra write is kept for the retry, and its row counts as changed locally.
    ASSERT_EQ(manager.failedWrites().size(), 1);
    EXPECT_TRUE(manager.hasUnsyncedChanges(QStringLiteral("x")));

    // A later flush carries the kept write in a transaction of its own: it fails again,
    // while the fresh record is stored.
    auto r = record(QStringLiteral("later"));
    manager.save(r.get());
    clock->advance(500ms);
    EXPECT_EQ(manager.writeCount(), 3);
    ASSERT_TRUE(awaitFlush(spy, 3));
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_TRUE(spy.at(2).at(0).toBool());
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("later")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("later")));
    ASSERT_EQ(manager.failedWrites().size(), 1);
    EXPECT_TRUE(manager.isRetryScheduled());

    // Once the table exists the retry stores the kept write.
    ASSERT_TRUE(database->writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("CREATE TABLE missing (id TEXT PRIMARY KEY, a INTEGER);"
                                        "INSERT INTO missing (id) VALUES ('x')"));
    }));
    clock->advance(5s);
    ASSERT_TRUE(awaitFlush(spy, 4));
    EXPECT_TRUE(spy.at(3).at(0).toBool());
    EXPECT_EQ(StoreTest::rows(*database, QStringLiteral("SELECT a FROM missing")).value(0).value(QStringLiteral("a")), 1);
    EXPECT_TRUE(manager.failedWrites().isEmpty());
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("x")));
}

TEST_P(BatchSaveManagerTest, RetriesBackOffThenWaitForTheNextSave)
{
    auto bad = record(QStringLiteral("bad"), QStringLiteral("nowhere"));
    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    manager.save(bad.get());
    clock->advance(500ms);
    ASSERT_TRUE(awaitFlush(spy));

    const std::chrono::milliseconds delays[] = {2000ms, 5000ms, 10000ms, 10000ms, 10000ms};
    int flushes = 1;
    for (const auto delay : delays) {
        ASSERT_TRUE(manager.isRetryScheduled());
        clock->advance(delay - 1ms);
        EXPECT_EQ(manager.writeCount(), flushes) << delay.count();
        clock->advance(1ms);
        EXPECT_EQ(manager.writeCount(), ++flushes) << delay.count();
        ASSERT_TRUE(awaitFlush(spy, flushes));
    }
    EXPECT_EQ(manager.retryCount(), BatchSaveManager::maxRetries);
    EXPECT_FALSE(manager.isRetryScheduled());
    clock->advance(60s);
    EXPECT_EQ(manager.writeCount(), flushes);
    ASSERT_EQ(manager.pendingSaves().size(), 1);
    EXPECT_TRUE(manager.hasUnsyncedChanges(QStringLiteral("bad")));

    // The next save takes the kept record along, and a success starts the count afresh.
    ASSERT_TRUE(StoreTest::createTables(*database, {QStringLiteral("nowhere")}));
    auto other = record(QStringLiteral("other"));
    manager.save(other.get(), QStringLiteral("_title"));
    clock->advance(500ms);
    ASSERT_TRUE(awaitFlush(spy, flushes + 2));
    EXPECT_TRUE(spy.at(flushes).at(0).toBool());
    EXPECT_TRUE(spy.at(flushes + 1).at(0).toBool());
    EXPECT_TRUE(exists(QStringLiteral("nowhere"), QStringLiteral("bad")));
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("other")));
    EXPECT_EQ(manager.retryCount(), 0);
}

TEST_P(BatchSaveManagerTest, ForgottenRecordIsWrittenAtOnce)
{
    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    auto kept = record(QStringLiteral("kept"));
    auto dying = record(QStringLiteral("dying"));
    manager.save(kept.get(), QStringLiteral("_title"));
    manager.save(dying.get(), QStringLiteral("_title"));
    dying.reset();
    EXPECT_EQ(manager.writeCount(), 1);
    ASSERT_EQ(manager.pendingSaves().size(), 1);
    EXPECT_EQ(manager.pendingSaves().at(0).object, kept.get());
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("dying")));
    EXPECT_FALSE(exists(QStringLiteral("tasks"), QStringLiteral("kept"))); // still waiting for its debounce
    clock->advance(500ms);
    ASSERT_TRUE(awaitFlush(spy, 2));
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("kept")));
}

TEST_P(BatchSaveManagerTest, RecordDestroyedDuringAFailingWriteKeepsItsWrites)
{
    QSignalSpy spy(&manager, &BatchSaveManager::flushFinished);
    auto dying = record(QStringLiteral("dying"), QStringLiteral("later_table"));
    manager.save(dying.get());
    manager.flush();
    dying.reset(); // while its transaction runs
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(manager.pendingSaves().isEmpty());
    ASSERT_EQ(manager.failedWrites().size(), 1);
    EXPECT_EQ(manager.failedWrites().at(0).id, QStringLiteral("dying"));

    ASSERT_TRUE(StoreTest::createTables(*database, {QStringLiteral("later_table")}));
    clock->advance(2s);
    ASSERT_TRUE(awaitFlush(spy, 2));
    EXPECT_TRUE(exists(QStringLiteral("later_table"), QStringLiteral("dying")));
}

TEST_P(BatchSaveManagerTest, RecordThatDoesNotForgetLeavesNoDanglingEntry)
{
    auto careless = record(QStringLiteral("careless"));
    careless->forgetOnDestruction = false;
    manager.save(careless.get(), QStringLiteral("_title"));
    careless.reset();
    EXPECT_TRUE(manager.pendingSaves().isEmpty());
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("careless")));
    clock->advance(500ms);
    EXPECT_EQ(manager.writeCount(), 0);
}

TEST_P(BatchSaveManagerTest, SaveNowAndWaitWritesWholeRecordsBeforeReturning)
{
    ASSERT_TRUE(database->writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("INSERT INTO tasks (id, title, notes, rank) VALUES ('t', 'T0', 'N0', 'r0')"));
    }));
    auto r = record(QStringLiteral("t"));
    r->title = QStringLiteral("T1");
    r->rank = QStringLiteral("r1");
    manager.save(r.get(), QStringLiteral("_title"));
    manager.saveNowAndWait({r.get()});
    EXPECT_EQ(r->lastChanged, std::nullopt);
    EXPECT_FALSE(manager.isSaving(QStringLiteral("t")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("t")));
    const auto stored = tasks();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).value(QStringLiteral("title")), QStringLiteral("T1"));
    EXPECT_EQ(stored.at(0).value(QStringLiteral("rank")), QStringLiteral("r1"));
    EXPECT_EQ(clock->pendingTimers(), 0); // the debounce was cancelled
}

TEST_P(BatchSaveManagerTest, FlushAndWaitFinishesEverythingQueuedAndRunning)
{
    auto first = record(QStringLiteral("first"));
    auto second = record(QStringLiteral("second"));
    manager.save(first.get());
    manager.flush(); // running
    manager.save(second.get(), QStringLiteral("_title")); // queued
    manager.flushAndWait();
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("first")));
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("second")));
    EXPECT_FALSE(manager.isSaving(QStringLiteral("first")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("first")));
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("second")));
}

TEST_P(BatchSaveManagerTest, FlushAndWaitRetriesWhatAnEarlierFlushCouldNotWrite)
{
    auto r = record(QStringLiteral("r"), QStringLiteral("created_late"));
    manager.save(r.get());
    manager.flush(); // fails: the table is created only by the job queued after it
    auto created = std::make_shared<bool>(false);
    database->writeTransaction(
        [](Platform::Transaction &t) {
            return t.execute(QStringLiteral("CREATE TABLE created_late (id TEXT PRIMARY KEY, title, notes, rank)"));
        },
        &manager, [created](auto result) { *created = bool(result); });
    manager.flushAndWait();
    EXPECT_TRUE(exists(QStringLiteral("created_late"), QStringLiteral("r")));
    EXPECT_TRUE(manager.pendingSaves().isEmpty());
    EXPECT_FALSE(manager.hasUnsyncedChanges(QStringLiteral("r")));
}

TEST_P(BatchSaveManagerTest, WithoutADatabaseWritesWaitForOne)
{
    BatchSaveManager local;
    FakeRecord r(QStringLiteral("r"), QStringLiteral("tasks"), &local);
    local.save(&r, QStringLiteral("_title"));
    local.flush({RowWrite::remove(QStringLiteral("tasks"), QStringLiteral("x"))});
    EXPECT_EQ(local.writeCount(), 0);
    ASSERT_EQ(local.pendingSaves().size(), 1);
    EXPECT_TRUE(local.hasUnsyncedChanges(QStringLiteral("r")));
    EXPECT_TRUE(local.hasUnsyncedChanges(QStringLiteral("x")));

    ASSERT_TRUE(database->writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("INSERT INTO tasks (id, title) VALUES ('x', 'X')"));
    }));
    QSignalSpy spy(&local, &BatchSaveManager::flushFinished);
    local.setDatabase(database.get());
    clock->advance(BatchSaveManager::defaultDelay);
    ASSERT_TRUE(awaitFlush(spy));
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(exists(QStringLiteral("tasks"), QStringLiteral("r")));
    EXPECT_FALSE(exists(QStringLiteral("tasks"), QStringLiteral("x")));
    EXPECT_TRUE(local.pendingSaves().isEmpty());
    EXPECT_FALSE(local.hasUnsyncedChanges(QStringLiteral("r")));
}

TEST_P(BatchSaveManagerTest, ExecutesEachKindOfRowWrite)
{
    ASSERT_TRUE(database->writeTransactionSync([](Platform::Transaction &t) {
        return t.execute(QStringLiteral("INSERT INTO tasks (id, title, notes, rank) VALUES ('e', 'T0', 'N0', 'r0'),"
                                        " ('d', 'D', 'D', 'D')"));
    }));
    const struct
    {
        const char *what;
        RowWrite write;
        QString sql;       // reads back the effect
        QVariantMap expected;
    } cases[] = {
        {"upsert of an existing row updates only changes",
         RowWrite::upsert(QStringLiteral("tasks"), QStringLiteral("e"), {{QStringLiteral("title"), QStringLiteral("T1")}},
                          {{QStringLiteral("id"), QStringLiteral("e")}, {QStringLiteral("title"), QStringLiteral("X")},
                           {QStringLiteral("notes"), QStringLiteral("X")}}),
         QStringLiteral("SELECT title, notes FROM tasks WHERE id = 'e'"),
         {{QStringLiteral("title"), QStringLiteral("T1")}, {QStringLiteral("notes"), QStringLiteral("N0")}}},
        {"upsert with empty changes leaves an existing row alone",
         RowWrite::upsert(QStringLiteral("tasks"), QStringLiteral("e"), {},
                          {{QStringLiteral("id"), QStringLiteral("e")}, {QStringLiteral("title"), QStringLiteral("X")}}),
         QStringLiteral("SELECT title FROM tasks WHERE id = 'e'"), {{QStringLiteral("title"), QStringLiteral("T1")}}},
        {"upsert of a new row inserts row, id included",
         RowWrite::upsert(QStringLiteral("tasks"), QStringLiteral("n"), {},
                          {{QStringLiteral("id"), QStringLiteral("n")}, {QStringLiteral("title"), QStringLiteral("New")},
                           {QStringLiteral("order"), 3}}),
         QStringLiteral("SELECT id, title, \"order\" FROM tasks WHERE id = 'n'"),
         {{QStringLiteral("id"), QStringLiteral("n")}, {QStringLiteral("title"), QStringLiteral("New")},
          {QStringLiteral("order"), qint64(3)}}},
        {"update sets null and a keyword column",
         RowWrite::update(QStringLiteral("tasks"), QStringLiteral("e"),
                          {{QStringLiteral("notes"), QVariant()}, {QStringLiteral("order"), 7}}),
         QStringLiteral("SELECT notes, \"order\" FROM tasks WHERE id = 'e'"),
         {{QStringLiteral("notes"), QVariant()}, {QStringLiteral("order"), qint64(7)}}},
        {"update with empty changes runs nothing", RowWrite::update(QStringLiteral("no_such_table"), QStringLiteral("e"), {}),
         QStringLiteral("SELECT count(*) AS c FROM tasks"), {{QStringLiteral("c"), qint64(3)}}},
        {"delete", RowWrite::remove(QStringLiteral("tasks"), QStringLiteral("d")),
         QStringLiteral("SELECT count(*) AS c FROM tasks WHERE id = 'd'"), {{QStringLiteral("c"), qint64(0)}}},
    };
    for (const auto &c : cases) {
        auto result = database->writeTransactionSync(
            [&](Platform::Transaction &t) { return BatchSaveManager::execute(t, c.write); });
        ASSERT_TRUE(result) << c.what << ": " << result.error().message.toStdString();
        const auto stored = StoreTest::rows(*database, c.sql);
        ASSERT_EQ(stored.size(), 1) << c.what;
        EXPECT_EQ(stored.at(0), c.expected) << c.what;
    }
    for (const RowWrite &failing : {RowWrite::update(QStringLiteral("tasks"), QStringLiteral("e"), {{QStringLiteral("nope"), 1}}),
                                    RowWrite::remove(QStringLiteral("no_such_table"), QStringLiteral("e")),
                                    RowWrite::upsert(QStringLiteral("tasks"), QStringLiteral("z"), {}, {})}) {
        EXPECT_FALSE(database->writeTransactionSync(
            [&](Platform::Transaction &t) { return BatchSaveManager::execute(t, failing); }));
    }
}

TEST(BatchSaveManagerTableOrderTest, ListsTheNineteenTablesInWriteOrder)
{
    ASSERT_EQ(BatchSaveManager::tableOrder.size(), 19);
    EXPECT_EQ(BatchSaveManager::tablePosition(QStringLiteral("workspaces")), 0);
    EXPECT_LT(BatchSaveManager::tablePosition(QStringLiteral("lists")),
              BatchSaveManager::tablePosition(QStringLiteral("tasks")));
    EXPECT_LT(BatchSaveManager::tablePosition(QStringLiteral("tasks")),
              BatchSaveManager::tablePosition(QStringLiteral("user_settings")));
    EXPECT_EQ(BatchSaveManager::tablePosition(QStringLiteral("user_settings")), 18);
    EXPECT_EQ(BatchSaveManager::tablePosition(QStringLiteral("profiles")), BatchSaveManager::noMerge);
    EXPECT_EQ(BatchSaveManager::tablePosition(QStringLiteral("agent_sessions")), BatchSaveManager::noMerge);
}
