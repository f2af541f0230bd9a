// The sync loop under ordinary faults: nothing a user changed is lost or left waiting.

#include "Vostrel/store/localschema.h"
#include "Vostrel/store/supabaseconnector.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include "support/backendpeer.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

class SyncLoopFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationPaths::setDataFolderOverride(dir.path());
        auto opened = SyncDatabase::open(Vostrel::makeLocalSchema(), dir.filePath("vostrel.sqlite"));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        db = std::move(*opened);
        client = std::make_unique<BackendClient>(peer.url(), peer.apiKey());
        client->setSession(BackendSession{peer.token(), QStringLiteral("user-1")});
        client->setTimeout(30s);
        connector = std::make_shared<Vostrel::SupabaseConnector>(client.get(), 100);
    }
    void TearDown() override
    {
        db.reset();
        ApplicationPaths::setDataFolderOverride({});
    }

    void connectNow(int maxAttempts = 3)
    {
        SyncConnectOptions options;
        options.maxUploadAttempts = maxAttempts;
        options.requestTimeout = 30s;
        db->connect(connector, options);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const SyncStatus status = db->currentStatus();
            return status.connected && status.hasSynced == true && !status.downloading;
        }, 20000));
    }

    void write(const QString &sql, const QVariantList &params = {})
    {
        auto done = db->database().writeTransactionSync([&](Transaction &tx) { return tx.execute(sql, params); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    // Lets the loop run while the clock moves on a second at a time, until `condition` holds.
    // The last wait is in real time and generous: on a loaded machine the loop's own work
    // (loopback requests, the store) can outlast the short waits between the clock's steps.
    bool drive(const std::function<bool()> &condition, int seconds)
    {
        for (int second = 0; second <= seconds; ++second) {
            if (QTest::qWaitFor(condition, 10))
                return true;
            clock->advance(1s);
        }
        return QTest::qWaitFor(condition, 10000);
    }

    std::optional<QString> localTitle(const QString &id)
    {
        auto rows = db->getAllRowsSync(QStringLiteral("SELECT title FROM tasks WHERE id = ?"), {id});
        if (!rows || rows->isEmpty())
            return std::nullopt;
        return rows->first().value(u"title").toString();
    }
    qint64 queued() { return db->queuedEntryCountSync().value_or(-1); }
    bool remoteTitleIs(const QString &id, const QString &title)
    {
        const auto row = peer.row(QStringLiteral("tasks"), id);
        return row && row->value(QLatin1String("title")).toString() == title;
    }

    ScopedManualClock clock;
    QTemporaryDir dir;
    BackendPeer peer;
    std::unique_ptr<SyncDatabase> db;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<Vostrel::SupabaseConnector> connector;
};

// The same prepared statement, run again in later transactions, queues its changes from the
// statement cache: each of them must still go up without anything else happening.
TEST_F(SyncLoopFaultsTest, EveryCommitThatQueuesAChangeWakesTheUploader)
{
    peer.putRow(QStringLiteral("tasks"), {{"id", "a"}, {"title", "Original"}});
    connectNow();
    ASSERT_TRUE(localTitle(QStringLiteral("a")).has_value());
    for (const QString &title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}) {
        write(QStringLiteral("UPDATE tasks SET title = ? WHERE id = ?"), {title, QStringLiteral("a")});
        // Well within the periodic download: only the commit itself can have woken the upload.
        ASSERT_TRUE(drive([&] { return remoteTitleIs(QStringLiteral("a"), title) && queued() == 0; }, 5))
            << title.toStdString();
    }
}

// Server failures, requests that never answer and dropped connections are waited out, however
// long; the change is never set aside for them, and no download removes the new row meanwhile.
TEST_F(SyncLoopFaultsTest, TransientFailuresRetryUntilTheChangeGoesUpAndNothingIsSetAside)
{
    connectNow(3);
    const struct
    {
        const char *name;
        std::function<void()> inject;
    } faults[] = {
        {"server errors", [&] { peer.failNext(503, 6); }},
        {"hangs", [&] { peer.hangNext(3); }},
        {"dropped connections", [&] { peer.dropNext(5); }},
        {"server errors again", [&] { peer.failNext(500, 6); }},
    };
    bool created = false;
    for (const auto &fault : faults) {
        fault.inject();
        const QString title = QString::fromLatin1(fault.name);
        if (!created)
            write(QStringLiteral("INSERT INTO tasks(id, title) VALUES ('fresh', ?)"), {title});
        else
            write(QStringLiteral("UPDATE tasks SET title = ? WHERE id = 'fresh'"), {title});
        created = true;
        db->triggerDownload(); // downloads meet the faults too, while the change waits
        // More tries than the limit for refusals, each fault spent, and downloads in between.
        ASSERT_TRUE(drive([&] {
            return peer.pendingFaults() == 0 && remoteTitleIs(QStringLiteral("fresh"), title) && queued() == 0;
        }, 600)) << fault.name;
        EXPECT_EQ(localTitle(QStringLiteral("fresh")), title) << fault.name;
        EXPECT_TRUE(db->rejectedChangesSync()->isEmpty()) << fault.name;
    }
}

// A change the backend refuses is set aside; the row it made or changed stays as the user left
// it, whatever later downloads bring.
TEST_F(SyncLoopFaultsTest, DownloadsLeaveRowsWithSetAsideChangesAlone)
{
    peer.putRow(QStringLiteral("tasks"), {{"id", "shared"}, {"title", "Shared"}});
    connectNow();
    peer.refuse(QStringLiteral("tasks"), QStringLiteral("created"), QStringLiteral("23505"));
    peer.refuse(QStringLiteral("tasks"), QStringLiteral("shared"), QStringLiteral("42501"), 403);
    write(QStringLiteral("INSERT INTO tasks(id, title) VALUES ('created', 'Mine')"));
    write(QStringLiteral("UPDATE tasks SET title = 'Edited here' WHERE id = 'shared'"));
    ASSERT_TRUE(drive([&] { return db->rejectedChangesSync()->size() == 2 && queued() == 0; }, 10));

    peer.putRow(QStringLiteral("tasks"), {{"id", "shared"}, {"title", "Edited there"}});
    const auto before = db->currentStatus().lastSyncedAt;
    db->triggerDownload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return db->currentStatus().lastSyncedAt != before && !db->currentStatus().downloading; }, 10000));
    EXPECT_EQ(localTitle(QStringLiteral("created")), QStringLiteral("Mine")) << "not deleted for being absent remotely";
    EXPECT_EQ(localTitle(QStringLiteral("shared")), QStringLiteral("Edited here"));
}

// A row skipped by a download because it had a change waiting is fetched again once the change
// has gone, even when the change sent nothing and so left the remote row as it was.
TEST_F(SyncLoopFaultsTest, ARemoteEditSkippedForAWaitingChangeArrivesOnceTheChangeIsSettled)
{
    peer.putRow(QStringLiteral("tasks"), {{"id", "a"}, {"title", "Original"}});
    connectNow();
    ASSERT_EQ(localTitle(QStringLiteral("a")), QStringLiteral("Original"));

    // The change of nothing waits behind one that fails once, and so stays queued over the
    // next download.
    peer.failNext(500, 1);
    write(QStringLiteral("INSERT INTO lists(id, title) VALUES ('l', 'L')"));
    write(QStringLiteral("UPDATE tasks SET title = title WHERE id = 'a'"));
    ASSERT_TRUE(drive([&] { return db->currentStatus().uploadError.has_value(); }, 3));
    peer.putRow(QStringLiteral("tasks"), {{"id", "a"}, {"title", "Edited on the phone"}});
    peer.putRow(QStringLiteral("tasks"), {{"id", "b"}, {"title", "Newer row"}});
    const auto before = db->currentStatus().lastSyncedAt;
    db->triggerDownload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return db->currentStatus().lastSyncedAt != before && !db->currentStatus().downloading; }, 10000));
    ASSERT_EQ(localTitle(QStringLiteral("a")), QStringLiteral("Original")) << "skipped while the change waits";
    ASSERT_EQ(localTitle(QStringLiteral("b")), QStringLiteral("Newer row"));

    EXPECT_TRUE(drive([&] { return localTitle(QStringLiteral("a")) == QStringLiteral("Edited on the phone") && queued() == 0; }, 900));
}

} // namespace
