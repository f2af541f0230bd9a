#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "platform/try.h"

using namespace Vostrel;

namespace {

struct ConfigRow
{
    QString id;
    QString value;

    static std::expected<ConfigRow, Platform::RowError> fromRow(const Platform::RowCursor &row)
    {
        ConfigRow config;
        config.id = VTRY(row.getString(u"id"));
        config.value = VTRY(row.getString(u"value"));
        return config;
    }
};

// What one handler saw each time it ran.
struct Call
{
    QString loader;
    QStringList values;
    QSet<QString> unreadIds;
    qint64 readWriteCount;
};

class WatcherTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        manager.setDatabase(db.get());
        execute(QStringLiteral("INSERT INTO app_config (id, value) VALUES ('a', 'one'), ('b', 'two')"));
    }

    SyncManager::Loader loader(const QString &name, const QString &sql = QStringLiteral("SELECT * FROM app_config ORDER BY id"))
    {
        return SyncManager::makeLoader(sql, {}, &ConfigRow::fromRow,
                                       [this, name](QList<ConfigRow> rows, const QSet<QString> &unread) {
                                           QStringList values;
                                           for (const ConfigRow &row : rows)
                                               values << row.value;
                                           calls.append({name, values, unread,
                                                         BatchSaveManager::shared().readWriteCount()});
                                       });
    }
    QStringList loaderOrder() const
    {
        QStringList names;
        for (const Call &call : calls)
            names << call.loader;
        return names;
    }

    SyncManager manager;
    QList<Call> calls;
    int firstLoads = 0;
};

} // namespace

TEST_F(WatcherTest, FirstPassRunsEveryLoaderInOrderThenReportsTheFirstLoad)
{
    QStringList seenAtFirstLoad;
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1")), loader(QStringLiteral("2"))}, [&] {
        ++firstLoads;
        seenAtFirstLoad = loaderOrder();
    });
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(calls.isEmpty()); // reads are asynchronous
    settle();

    EXPECT_EQ(loaderOrder(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(calls.first().values, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(firstLoads, 1);
    EXPECT_EQ(seenAtFirstLoad, loaderOrder());
    EXPECT_FALSE(watcher->isRunning());
}

TEST_F(WatcherTest, OnlyANewLastSyncedTimeStartsAnotherPass)
{
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1"))});
    settle();
    ASSERT_EQ(calls.size(), 1);

    Platform::SyncStatus busy = db->currentStatus(); // no last-synced time yet
    busy.downloading = true;
    emitStatus(busy);
    settle();
    EXPECT_EQ(calls.size(), 1) << "a status without a new last-synced time reads nothing";

    execute(QStringLiteral("UPDATE app_config SET value = 'uno' WHERE id = 'a'"));
    completeSync(10); // absent -> present
    settle();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.last().values.first(), QStringLiteral("uno"));

    completeSync(10); // the same instant again
    settle();
    EXPECT_EQ(calls.size(), 2);

    completeSync(20);
    settle();
    EXPECT_EQ(calls.size(), 3);
}

TEST_F(WatcherTest, WithoutLoadsFirstTheFirstReadWaitsForASync)
{
    auto watcher = manager.watchLoaders(false, {loader(QStringLiteral("1"))}, [&] { ++firstLoads; });
    EXPECT_EQ(firstLoads, 1) << "reported at once";
    settle();
    EXPECT_TRUE(calls.isEmpty());

    completeSync(5);
    settle();
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(WatcherTest, SyncDuringTheFirstPassShowsInTheNextStatus)
{
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1"))});
    completeSync(5); // arrives while the first pass is still reading
    settle();
    EXPECT_EQ(calls.size(), 1);

    completeSync(5); // differs from the time remembered before the first pass
    settle();
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(WatcherTest, SyncsDuringAPassQueueOneMorePassAndNeverOverlap)
{
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1")), loader(QStringLiteral("2"))});
    settle();
    completeSync(1);
    completeSync(2); // while the pass of the first sync runs
    completeSync(3);
    settle();
    EXPECT_EQ(loaderOrder(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                                          QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(WatcherTest, CancelledWatcherAppliesNoMoreRows)
{
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1")), loader(QStringLiteral("2"))}, [&] {
        ++firstLoads;
    });
    watcher->cancel(); // its first read is under way
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(firstLoads, 0);

    completeSync(1);
    settle();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(WatcherTest, FailedReadSkipsItsHandlerAndTheNextLoaderStillRuns)
{
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("broken"), QStringLiteral("SELECT * FROM no_such_table")),
                                               loader(QStringLiteral("2"))},
                                        [&] { ++firstLoads; });
    settle();
    EXPECT_EQ(loaderOrder(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(firstLoads, 1);
    EXPECT_EQ(BatchSaveManager::shared().readWriteCount(), BatchSaveManager::noMerge);
}

TEST_F(WatcherTest, UnreadableRowsAreLeftOutAndTheirIdsHandedOn)
{
    execute(QStringLiteral("INSERT INTO app_config (id, value) VALUES ('c', NULL)"));
    auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1"))});
    settle();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().values, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(calls.first().unreadIds, QSet<QString>{QStringLiteral("c")});
}

TEST_F(WatcherTest, HandlerRunsInsideTheWriteCountBracket)
{
    BatchSaveManager &saves = BatchSaveManager::shared();
    // A write that is over before the read: its id is not protected during the handler.
    saves.flush({RowWrite::update(QStringLiteral("app_config"), QStringLiteral("a"),
                                  {{QStringLiteral("value"), QStringLiteral("first")}})});
    settle();
    const qint64 before = saves.writeCount();

    bool earlierWriteProtected = true;
    bool laterWriteProtected = false;
    auto watcher = manager.watchLoaders(
        true, {SyncManager::makeLoader(QStringLiteral("SELECT * FROM app_config"), {}, &ConfigRow::fromRow,
                                       [&](QList<ConfigRow>, const QSet<QString> &) {
                                           calls.append({QStringLiteral("1"), {}, {}, saves.readWriteCount()});
                                           earlierWriteProtected = saves.hasUnsyncedChanges(QStringLiteral("a"));
                                           laterWriteProtected = saves.hasUnsyncedChanges(QStringLiteral("b"));
                                       })});
    // Written after the loader took its snapshot, while the rows are being read.
    saves.flush({RowWrite::update(QStringLiteral("app_config"), QStringLiteral("b"),
                                  {{QStringLiteral("value"), QStringLiteral("later")}})});
    settle();

    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().readWriteCount, before);
    EXPECT_FALSE(earlierWriteProtected);
    EXPECT_TRUE(laterWriteProtected);
    EXPECT_EQ(saves.readWriteCount(), BatchSaveManager::noMerge);
    EXPECT_FALSE(saves.hasUnsyncedChanges(QStringLiteral("b"))) << "outside handlers write counts mark nothing";
}

TEST_F(WatcherTest, WatchingAgainReplacesTheRunningWatcher)
{
    manager.watchUser(QStringLiteral("u1"));
    SyncManager::Watcher *first = manager.userTask();
    ASSERT_TRUE(first);
    manager.watchUser(QStringLiteral("u1"));
    ASSERT_TRUE(manager.userTask());
    EXPECT_NE(manager.userTask(), first);
    settle();
    EXPECT_EQ(manager.userTask()->completedPasses(), 1);

    manager.disconnect();
    EXPECT_EQ(manager.userTask(), nullptr);
    EXPECT_EQ(manager.workspaceTask(), nullptr);
}

TEST_F(WatcherTest, DisconnectEmptiesTheLocalDatabase)
{
    manager.disconnect();
    settle();
    auto rows = db->getAllRowsSync(QStringLiteral("SELECT * FROM app_config"));
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->isEmpty());
}

TEST_F(WatcherTest, LargeReadsDecodedInPartsKeepQueryOrder)
{
    // Fewer rows than one block, whole blocks only, and whole blocks with a short one left
    // for the reading thread; every 1000th row cannot be read.
    for (const int count : {3999, 12000, 10001}) {
        SCOPED_TRACE(count);
        calls.clear();
        execute(QStringLiteral("DELETE FROM app_config"));
        execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO app_config (id, value) "
                               "SELECT printf('%05d', i), CASE WHEN i % 1000 = 0 THEN NULL ELSE printf('v%05d', i) "
                               "END FROM n")
                    .arg(count));
        auto watcher = manager.watchLoaders(true, {loader(QStringLiteral("1"))});
        settle();
        ASSERT_EQ(calls.size(), 1);
        QStringList expected;
        QSet<QString> expectedUnread;
        for (int i = 1; i <= count; ++i) {
            if (i % 1000 == 0)
                expectedUnread.insert(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            else
                expected.append(QStringLiteral("v%1").arg(i, 5, 10, QLatin1Char('0')));
        }
        EXPECT_EQ(calls.first().values, expected);
        EXPECT_EQ(calls.first().unreadIds, expectedUnread);
    }
}
