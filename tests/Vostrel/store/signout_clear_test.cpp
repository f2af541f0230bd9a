// Signing out empties the local store before anyone else's data is shown or synced.

#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

const QString kFirst = QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11");
const QString kSecond = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002");

class SignOutClearTest : public ::testing::Test
{
protected:
    SignOutClearTest()
    {
        auto opened = Platform::SyncDatabase::open(makeLocalSchema(), QStringLiteral(":memory:"));
        EXPECT_TRUE(opened.has_value());
        if (opened)
            database = std::move(*opened);
        manager.syncManager()->setDatabase(database.get());
        BatchSaveManager::shared().setDatabase(&database->database());
        manager.setUserManager(&users);
        manager.setWorkspaceManager(&workspaces);
        workspaces.setDataManager(&manager);
        Platform::Settings::standard().remove(WorkspaceManager::activeWorkspaceIdKey);
    }
    ~SignOutClearTest() override
    {
        BatchSaveManager::shared().flushAndWait();
        BatchSaveManager::shared().setDatabase(nullptr);
        if (database)
            database->database().waitForIdle();
    }

    void signIn(const QString &user)
    {
        users.setAuthUser(AuthUser{user, std::nullopt});
        manager.handleAuthChange(user);
        settle();
    }
    void signOut()
    {
        users.setAuthUser(std::nullopt);
        manager.handleAuthChange(std::nullopt);
        settle();
    }
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            database->database().waitForIdle();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Statements on the writer's own connection, outside any write transaction.
    void onWriter(const QString &sql)
    {
        bool done = false;
        database->database().read([sql](Platform::Transaction &t) { return t.execute(sql); }, &manager,
                                  [&](auto result) {
                                      EXPECT_TRUE(result.has_value());
                                      done = true;
                                  });
        settle();
        ASSERT_TRUE(done);
    }
    void write(const QString &sql)
    {
        auto done = database->database().writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }
    qint64 count(const QString &sql)
    {
        settle();
        qint64 result = -1;
        const auto read = database->database().readSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
            auto value = t.queryInt64(sql);
            if (!value)
                return std::unexpected(value.error());
            result = value->value_or(-1);
            return {};
        });
        EXPECT_TRUE(read.has_value());
        return result;
    }
    // The previous user's row and queued change, and a table that refuses to be emptied.
    void leaveRowsThatCannotBeCleared()
    {
        write(QStringLiteral("INSERT INTO tasks (id, title) VALUES ('private', 'Private')"));
        write(QStringLiteral("CREATE TRIGGER jam BEFORE DELETE ON tasks BEGIN SELECT RAISE(ABORT, 'jammed'); END"));
    }

    Platform::ScopedManualClock clock;
    std::unique_ptr<Platform::SyncDatabase> database;
    UserManager users;
    WorkspaceManager workspaces;
    DataManager manager;
};

TEST_F(SignOutClearTest, AStoreThatCannotBeEmptiedIsMadeAnewBeforeTheNextUserSeesIt)
{
    signIn(kFirst);
    leaveRowsThatCannotBeCleared();
    signOut();
    signIn(kSecond);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tasks")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sync_crud WHERE tbl != 'devices'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'jam'")), 0);
    EXPECT_FALSE(database->clearFailed());
    ASSERT_NE(manager.syncManager()->userTask(), nullptr);
    EXPECT_GT(manager.syncManager()->userTask()->completedPasses(), 0);

    // The store made anew queues local changes as before.
    write(QStringLiteral("INSERT INTO tasks (id, title) VALUES ('next', 'Next')"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sync_crud WHERE row_id = 'next'")), 1);
}

TEST_F(SignOutClearTest, WhenTheStoreCannotBeClearedSignInWaitsAndTellsTheUser)
{
    QSignalSpy unavailable(manager.syncManager(), &SyncManager::storeUnavailable);
    signIn(kFirst);
    leaveRowsThatCannotBeCleared();
    onWriter(QStringLiteral("PRAGMA query_only = 1")); // nothing can be written: no clear, no rebuild
    signOut();
    EXPECT_TRUE(database->clearFailed());
    EXPECT_EQ(unavailable.count(), 1);

    signIn(kSecond);
    EXPECT_GE(unavailable.count(), 2) << "tried again at sign-in, and said so";
    EXPECT_FALSE(unavailable.last().at(0).toString().isEmpty());
    ASSERT_NE(manager.syncManager()->userTask(), nullptr);
    EXPECT_EQ(manager.syncManager()->userTask()->completedPasses(), 0) << "no watcher reads the old rows";
    EXPECT_FALSE(manager.syncManager()->userTask()->isRunning());
    EXPECT_FALSE(database->isConnected());

    // Once the store can be written again, the next sign-in clears it and goes on.
    onWriter(QStringLiteral("PRAGMA query_only = 0"));
    signIn(kSecond);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tasks")), 0);
    EXPECT_FALSE(database->clearFailed());
    ASSERT_NE(manager.syncManager()->userTask(), nullptr);
    EXPECT_GT(manager.syncManager()->userTask()->completedPasses(), 0);
}

} // namespace
