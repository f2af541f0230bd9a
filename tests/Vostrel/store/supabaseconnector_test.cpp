#include "Vostrel/services/filesmanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/supabaseconnector.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include "support/backendpeer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <utime.h>

using namespace Platform;
using Vostrel::SupabaseConnector;

namespace {

CrudEntry entry(UpdateType op, const char *table, const QString &id, std::optional<QJsonObject> data = std::nullopt)
{
    return CrudEntry{0, 1, op, QString::fromLatin1(table), id, std::move(data)};
}

TEST(SupabaseConnectorGroupsTest, SplitsWhereTableOperationColumnsOrLimitChange)
{
    const QJsonObject titled{{"title", "x"}};
    const QJsonObject dated{{"date", "y"}};
    QList<CrudEntry> many;
    for (int i = 0; i < 250; ++i)
        many << entry(UpdateType::Put, "tasks", QString::number(i), titled);

    const struct
    {
        const char *name;
        QList<CrudEntry> entries;
        QList<int> sizes;
    } cases[] = {
        {"250 puts of one shape", many, {100, 100, 50}},
        {"column sets differ",
         {entry(UpdateType::Put, "tasks", "a", titled), entry(UpdateType::Put, "tasks", "b", titled),
          entry(UpdateType::Put, "tasks", "c", dated)},
         {2, 1}},
        {"a list between tasks",
         {entry(UpdateType::Put, "tasks", "a", titled), entry(UpdateType::Put, "lists", "l", titled),
          entry(UpdateType::Put, "tasks", "b", titled)},
         {1, 1, 1}},
        {"patches alone", {entry(UpdateType::Patch, "tasks", "a", titled), entry(UpdateType::Patch, "tasks", "a", titled)}, {1, 1}},
        {"deletes together, then a put",
         {entry(UpdateType::Delete, "tasks", "a"), entry(UpdateType::Delete, "tasks", "b"), entry(UpdateType::Put, "tasks", "c", titled)},
         {2, 1}},
        {"data and no data do not mix",
         {entry(UpdateType::Put, "tasks", "a", titled), entry(UpdateType::Put, "tasks", "b")},
         {1, 1}},
    };
    for (const auto &c : cases) {
        QList<int> sizes;
        for (const auto &group : SupabaseConnector::groups(c.entries, 100))
            sizes << int(group.size());
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

TEST(SupabaseConnectorGroupsTest, FatalCodes)
{
    const struct
    {
        BackendError::Kind kind;
        std::optional<QString> code;
        bool fatal;
    } cases[] = {
        {BackendError::Kind::Rest, QStringLiteral("22P02"), true},
        {BackendError::Kind::Rest, QStringLiteral("23505"), true},
        {BackendError::Kind::Rest, QStringLiteral("42501"), true},
        {BackendError::Kind::Rest, QStringLiteral("PGRST204"), true},
        {BackendError::Kind::Rest, QStringLiteral("PGRST205"), true},
        {BackendError::Kind::Rest, QStringLiteral("42P01"), false},
        {BackendError::Kind::Rest, QStringLiteral("PGRST301"), false},
        {BackendError::Kind::Rest, std::nullopt, false},
        {BackendError::Kind::Http, QStringLiteral("23505"), false},
        {BackendError::Kind::Network, std::nullopt, false},
    };
    for (const auto &c : cases) {
        BackendError error{c.kind, 400, c.code, {}, {}, {}};
        EXPECT_EQ(SupabaseConnector::isFatal(error), c.fatal) << c.code.value_or("none").toStdString();
    }
}

// A sync store with the application's schema, a peer and a connector talking to it.
class ConnectorFixture : public ::testing::Test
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
        files = std::make_unique<Vostrel::FilesManager>(client.get());
        connector = std::make_shared<SupabaseConnector>(client.get(), 100, files.get());
    }
    void TearDown() override
    {
        db.reset();
        ApplicationPaths::setDataFolderOverride({});
    }

    void write(const QStringList &statements)
    {
        auto done = db->database().writeTransactionSync([&](Transaction &tx) -> std::expected<void, DatabaseError> {
            for (const QString &sql : statements) {
                if (auto r = tx.execute(sql); !r)
                    return r;
            }
            return {};
        });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    std::expected<void, SyncError> upload()
    {
        std::optional<std::expected<void, SyncError>> result;
        connector->uploadQueuedChanges(*db, db.get(), [&](std::expected<void, SyncError> r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        return result.value_or(std::unexpected(SyncError{SyncError::Kind::Connector, "no answer", std::nullopt, false}));
    }

    qint64 queued() { return db->queuedEntryCountSync().value_or(-1); }

    QTemporaryDir dir;
    BackendPeer peer;
    std::unique_ptr<SyncDatabase> db;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<Vostrel::FilesManager> files;
    std::shared_ptr<SupabaseConnector> connector;
};

TEST_F(ConnectorFixture, BulkPutsTravelInBatchesOfTheLimit)
{
    QStringList inserts;
    for (int i = 0; i < 250; ++i)
        inserts << QStringLiteral("INSERT INTO tasks(id, title, workspace_id) VALUES ('t%1', 'Task %1', 'w')").arg(i);
    write(inserts);
    ASSERT_TRUE(upload());
    const auto writes = peer.writeRequests();
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(QJsonDocument::fromJson(writes[0].body).array().size(), 100);
    EXPECT_EQ(QJsonDocument::fromJson(writes[2].body).array().size(), 50);
    EXPECT_EQ(peer.rowCount("tasks"), 250);
    EXPECT_EQ(peer.row("tasks", "t7")->value("title").toString(), "Task 7");
    EXPECT_EQ(queued(), 0);
}

TEST_F(ConnectorFixture, PatchesAndDeletesReachTheBackend)
{
    write({"INSERT INTO tasks(id, title) VALUES ('a', 'A')", "INSERT INTO tasks(id, title) VALUES ('b', 'B')"});
    ASSERT_TRUE(upload());
    write({"UPDATE tasks SET title = 'A2', priority = 3 WHERE id = 'a'"});
    write({"UPDATE tasks SET title = title WHERE id = 'b'"}); // an empty patch: nothing to send
    write({"DELETE FROM tasks WHERE id = 'b'"});
    peer.clearRequests();
    ASSERT_TRUE(upload());
    ASSERT_TRUE(upload());
    ASSERT_TRUE(upload());
    const auto writes = peer.writeRequests();
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].method, "PATCH");
    EXPECT_EQ(QJsonDocument::fromJson(writes[0].body).object(), QJsonObject({{"title", "A2"}, {"priority", 3}}));
    EXPECT_EQ(writes[1].method, "DELETE");
    EXPECT_EQ(peer.row("tasks", "a")->value("title").toString(), "A2");
    EXPECT_FALSE(peer.row("tasks", "b").has_value());
    EXPECT_EQ(queued(), 0);
}

TEST_F(ConnectorFixture, ARefusedRowOfABulkUpsertIsKeptAsideAndTheOthersAreStored)
{
    QSignalSpy rejected(db.get(), &SyncDatabase::changeRejected);
    peer.refuse("tasks", "t2", "23505", 409, "duplicate key value violates unique constraint");
    write({"INSERT INTO tasks(id, title) VALUES ('t1', 'a')", "INSERT INTO tasks(id, title) VALUES ('t2', 'b')",
           "INSERT INTO tasks(id, title) VALUES ('t3', 'c')"});
    ASSERT_TRUE(upload());
    EXPECT_EQ(peer.rowCount("tasks"), 2);
    EXPECT_FALSE(peer.row("tasks", "t2").has_value());
    EXPECT_EQ(queued(), 0);
    ASSERT_EQ(rejected.count(), 1);
    const auto parked = db->rejectedChangesSync();
    ASSERT_TRUE(parked.has_value());
    ASSERT_EQ(parked->size(), 1);
    EXPECT_EQ(parked->at(0).id, "t2");
    EXPECT_EQ(parked->at(0).code, QStringLiteral("23505"));
}

TEST_F(ConnectorFixture, ASingleFatalPutIsSetAsideAndTheNextGroupsAreSent)
{
    peer.refuse("lists", "l", "PGRST204", 400);
    write({"INSERT INTO lists(id, title) VALUES ('l', 'L')", "INSERT INTO tasks(id, title) VALUES ('t', 'T')"});
    ASSERT_TRUE(upload());
    EXPECT_TRUE(peer.row("tasks", "t").has_value());
    EXPECT_EQ(peer.rowCount("lists"), 0);
    EXPECT_EQ(db->rejectedChangesSync()->size(), 1);
    EXPECT_EQ(queued(), 0);
}

TEST_F(ConnectorFixture, ATransientFailureKeepsTheWholeTransactionQueued)
{
    write({"INSERT INTO tasks(id, title) VALUES ('a', 'A')", "INSERT INTO tasks(id, title) VALUES ('b', 'B')"});
    ASSERT_TRUE(upload());
    write({"DELETE FROM tasks WHERE id = 'a'", "DELETE FROM tasks WHERE id = 'b'"});
    peer.failNext(503);
    auto failed = upload();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind, SyncError::Kind::Connector);
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(peer.rowCount("tasks"), 2);
    EXPECT_TRUE(db->rejectedChangesSync()->isEmpty());

    // A row-by-row retry that meets a transient failure stops there too.
    ASSERT_TRUE(upload());
    EXPECT_EQ(peer.rowCount("tasks"), 0);
    write({"INSERT INTO tasks(id, title) VALUES ('c', 'C')", "INSERT INTO tasks(id, title) VALUES ('d', 'D')"});
    peer.refuse("tasks", "c", "23514", 400);
    peer.failNext(500, 2); // the bulk try passes through the refusal below, the single tries fail
    ASSERT_FALSE(upload().has_value());
    EXPECT_EQ(queued(), 2);
}

// A backlog of one-row transactions goes up in bulk requests, not one request each; when a
// request fails partway, the transactions already through leave the queue.
TEST_F(ConnectorFixture, ABacklogGoesUpInBulkAndWhatWentThroughLeavesTheQueueOnAFailure)
{
    for (int i = 0; i < 250; ++i)
        write({QStringLiteral("INSERT INTO tasks(id, title) VALUES ('t%1', 'T')").arg(i)});
    peer.clearRequests();
    ASSERT_TRUE(upload());
    EXPECT_EQ(peer.writeRequests().size(), 3);
    EXPECT_EQ(peer.rowCount("tasks"), 250);
    EXPECT_EQ(queued(), 0);

    peer.refuse("lists", "l", "XX000", 400); // an answer, but not one that sets the change aside
    write({"INSERT INTO tasks(id, title) VALUES ('x', 'X')"});
    write({"INSERT INTO lists(id, title) VALUES ('l', 'L')"});
    ASSERT_FALSE(upload().has_value());
    EXPECT_TRUE(peer.row("tasks", "x").has_value());
    const auto waiting = db->nextCrudTransactionSync();
    ASSERT_TRUE(waiting && *waiting);
    ASSERT_EQ((*waiting)->crud.size(), 1);
    EXPECT_EQ((*waiting)->crud.first().id, "l") << "only the transaction that failed stays queued";
}

TEST_F(ConnectorFixture, StagedFilesGoUpBeforeTheirRowsAndOldFilesGoOnceTheQueueIsEmpty)
{
    QDir().mkpath(files->pendingUploadsFolder());
    QDir().mkpath(files->filesFolder());
    const auto stage = [](const QString &path, const QByteArray &data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    stage(files->pendingUploadsFolder() + "/photo.png", "png-bytes");
    stage(files->pendingUploadsFolder() + "/unrelated.txt", "other");
    stage(files->pendingUploadsFolder() + "/huge.bin", "too big");
    peer.refuseObject("huge.bin", 413, "Payload too large");
    const QString old = files->filesFolder() + "/old.txt";
    const QString fresh = files->filesFolder() + "/fresh.txt";
    stage(old, "old");
    stage(fresh, "fresh");
    const qint64 eightDaysAgo = QDateTime::currentSecsSinceEpoch() - 8 * 24 * 3600;
    struct utimbuf times{eightDaysAgo, eightDaysAgo};
    ASSERT_EQ(utime(QFile::encodeName(old).constData(), &times), 0);

    const QString photo = Vostrel::FilesManager::storageReference("user-1", "photo.png");
    const QString huge = Vostrel::FilesManager::storageReference("user-1", "huge.bin");
    write({QStringLiteral("INSERT INTO tasks(id, attachments) VALUES ('a', '%1')").arg(photo)});
    write({QStringLiteral("INSERT INTO tasks(id, attachments) VALUES ('b', '%1')").arg(huge)});
    connector->setEntriesPerRun(1); // one transaction per call

    ASSERT_TRUE(upload());
    EXPECT_EQ(peer.objects().value("files/user-1/photo.png"), "png-bytes");
    EXPECT_EQ(peer.requests().first().method, "POST");
    EXPECT_TRUE(peer.requests().first().table.isEmpty()); // storage first, then the row
    EXPECT_FALSE(QFile::exists(files->pendingUploadsFolder() + "/photo.png"));
    EXPECT_TRUE(QFile::exists(files->pendingUploadsFolder() + "/unrelated.txt"));
    EXPECT_TRUE(QFile::exists(old)); // another transaction waits

    ASSERT_TRUE(upload());
    EXPECT_FALSE(QFile::exists(files->pendingUploadsFolder() + "/huge.bin")); // refused as too large: dropped
    EXPECT_FALSE(peer.objects().contains("files/user-1/huge.bin"));
    EXPECT_TRUE(peer.row("tasks", "b").has_value());
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(ConnectorFixture, CredentialsNeedASignedInUser)
{
    std::optional<std::expected<SyncCredentials, SyncError>> result;
    connector->fetchCredentials(db.get(), [&](auto r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->token, peer.token());
    EXPECT_EQ(QUrl((*result)->endpoint), peer.url());
    EXPECT_FALSE((*result)->userId.has_value());

    client->setSession(std::nullopt);
    result.reset();
    connector->fetchCredentials(db.get(), [&](auto r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    ASSERT_FALSE(result->has_value());
    EXPECT_TRUE(result->error().unreachable);
}

// The whole loop: local writes go up, other devices' changes come down.
class SyncLoopTest : public ConnectorFixture
{
protected:
    void connectNow(int maxAttempts = 8)
    {
        SyncConnectOptions options;
        options.maxUploadAttempts = maxAttempts;
        db->connect(connector, options);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const SyncStatus status = db->currentStatus();
            return status.connected && status.hasSynced == true && !status.downloading;
        }, 20000));
    }
    bool settle(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 20000); }

    ScopedManualClock clock;
};

TEST_F(SyncLoopTest, LocalChangesGoUpAndRemoteChangesComeDown)
{
    QSignalSpy statuses(db.get(), &SyncDatabase::statusChanged);
    connectNow();
    ASSERT_TRUE(settle([&] { return db->currentStatus().hasSynced == true; }));
    const auto firstSync = db->currentStatus().lastSyncedAt;
    ASSERT_TRUE(firstSync.has_value());

    write({"INSERT INTO tasks(id, title) VALUES ('mine', 'Local')"});
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(settle([&] { return peer.row("tasks", "mine").has_value() && queued() == 0; }));

    peer.putRow("tasks", {{"id", "theirs"}, {"title", "From the phone"}});
    peer.putRow("tasks", {{"id", "mine"}, {"title", "Edited on the phone"}});
    clock->advance(std::chrono::seconds(30));
    ASSERT_TRUE(settle([&] {
        auto rows = db->getAllRowsSync("SELECT title FROM tasks WHERE id = 'mine'");
        return rows && !rows->isEmpty() && rows->first().value(u"title").toString() == "Edited on the phone";
    }));
    auto theirs = db->getAllRowsSync("SELECT title FROM tasks WHERE id = 'theirs'");
    ASSERT_EQ(theirs->size(), 1);
    EXPECT_EQ(queued(), 0); // downloads are not sent back
    ASSERT_TRUE(settle([&] { return db->currentStatus().lastSyncedAt > firstSync; }));
    EXPECT_GT(statuses.count(), 0);

    // A row another device deleted goes here too.
    peer.deleteRow("tasks", "theirs");
    clock->advance(std::chrono::seconds(30));
    ASSERT_TRUE(settle([&] { return db->getAllRowsSync("SELECT id FROM tasks WHERE id = 'theirs'")->isEmpty(); }));
}

TEST_F(SyncLoopTest, ARowWithChangesWaitingIsNotOverwrittenAndWinsOnceUploaded)
{
    peer.putRow("tasks", {{"id", "a"}, {"title", "Original"}});
    connectNow();
    ASSERT_TRUE(settle([&] { return db->getAllRowsSync("SELECT id FROM tasks WHERE id = 'a'")->size() == 1; }));

    peer.failNext(500, 1); // the upload fails once and waits for its retry
    write({"UPDATE tasks SET title = 'Mine' WHERE id = 'a'"});
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(settle([&] { return db->currentStatus().uploadError.has_value(); }));
    peer.putRow("tasks", {{"id", "a"}, {"title", "Theirs"}});
    db->triggerDownload();
    const auto before = db->currentStatus().lastSyncedAt;
    ASSERT_TRUE(settle([&] { return db->currentStatus().lastSyncedAt != before; }));
    EXPECT_EQ(db->getAllRowsSync("SELECT title FROM tasks WHERE id = 'a'")->first().value(u"title").toString(), "Mine");

    clock->advance(std::chrono::seconds(5)); // the retry delay
    ASSERT_TRUE(settle([&] { return queued() == 0 && !db->currentStatus().uploadError; }));
    EXPECT_EQ(peer.row("tasks", "a")->value("title").toString(), "Mine");
}

TEST_F(SyncLoopTest, RetriesBackOffAndAChangeThatKeepsFailingIsParkedWithoutBlockingTheRest)
{
    connectNow(3);
    // An answer about the change itself, though not one of the fatal codes: it counts as a try.
    peer.refuse("tasks", "stuck", "XX000", 400, "bad request"); // not fatal, never succeeds
    write({"INSERT INTO tasks(id, title) VALUES ('stuck', 'S')"});
    write({"INSERT INTO tasks(id, title) VALUES ('next', 'N')"});
    ASSERT_TRUE(settle([&] { return peer.writeRequests().size() == 1 && db->currentStatus().uploadError; }));
    clock->advance(std::chrono::milliseconds(4999));
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.writeRequests().size(), 1); // waits the retry delay
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(settle([&] { return peer.writeRequests().size() == 2; })) << peer.writeRequests().size();
    ASSERT_TRUE(settle([&] { return !db->currentStatus().uploading; }));
    clock->advance(std::chrono::milliseconds(9999));
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.writeRequests().size(), 2); // the delay doubled
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(settle([&] { return db->rejectedChangesSync()->size() == 1; }));
    clock->advance(std::chrono::seconds(1)); // the upload throttle
    ASSERT_TRUE(settle([&] { return peer.row("tasks", "next").has_value(); }));
    EXPECT_FALSE(peer.row("tasks", "stuck").has_value());
    const auto parked = db->rejectedChangesSync();
    ASSERT_EQ(parked->size(), 1);
    EXPECT_EQ(parked->at(0).id, "stuck");
    EXPECT_TRUE(settle([&] { return queued() == 0; }));
    // The local row itself is kept.
    EXPECT_EQ(db->getAllRowsSync("SELECT id FROM tasks WHERE id = 'stuck'")->size(), 1);
}

TEST_F(SyncLoopTest, WithNobodySignedInTheQueueWaitsUntilCredentialsCome)
{
    client->setSession(std::nullopt);
    db->connect(connector);
    write({"INSERT INTO tasks(id, title) VALUES ('a', 'A')"});
    ASSERT_TRUE(settle([&] { return db->currentStatus().downloadError.has_value(); }));
    clock->advance(std::chrono::seconds(2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_EQ(queued(), 1);

    client->setSession(BackendSession{peer.token(), "user-1"});
    clock->advance(std::chrono::seconds(5));
    ASSERT_TRUE(settle([&] { return peer.row("tasks", "a").has_value() && queued() == 0; }));
}

TEST_F(SyncLoopTest, SignOutClearsTablesAndQueueInOrderBeforeTheNextUserConnects)
{
    peer.putRow("tasks", {{"id", "remote"}, {"title", "R"}});
    connectNow();
    ASSERT_TRUE(settle([&] { return db->currentStatus().hasSynced == true; }));
    peer.failNext(500, 1);
    write({"INSERT INTO tasks(id, title) VALUES ('unsent', 'U')"});
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(settle([&] { return db->currentStatus().uploadError.has_value(); }));

    bool cleared = false;
    db->disconnectAndClear(true, false, [&](auto r) { cleared = r.has_value(); });
    // The next user's connection is queued behind the clear and finds an empty store.
    client->setSession(BackendSession{peer.token(), "user-2"});
    db->connect(connector);
    ASSERT_TRUE(settle([&] { return cleared && db->currentStatus().connected; }));
    EXPECT_EQ(queued(), 0);
    EXPECT_FALSE(peer.row("tasks", "unsent").has_value());
    ASSERT_TRUE(settle([&] { return db->currentStatus().hasSynced == true; }));
    auto rows = db->getAllRowsSync("SELECT id FROM tasks ORDER BY id");
    ASSERT_EQ(rows->size(), 1); // downloaded again from scratch
    EXPECT_EQ(rows->first().value(u"id").toString(), "remote");

    // A clear after a disconnect stops everything: nothing more goes up.
    db->disconnectAndClear();
    ASSERT_TRUE(settle([&] { return !db->currentStatus().connected; }));
    peer.clearRequests();
    write({"INSERT INTO tasks(id, title) VALUES ('offline', 'O')"});
    clock->advance(std::chrono::seconds(60));
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_EQ(queued(), 1);
}

} // namespace
