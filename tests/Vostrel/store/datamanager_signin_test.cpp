#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/sync/syncdatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace datamanager_signin_test {

const QString kUser = QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11");

// A data manager wired as the application wires it, over an in-memory synchronised store.
class DataManagerSignInTest : public ::testing::Test
{
protected:
    DataManagerSignInTest()
    {
        auto opened = Platform::SyncDatabase::open(makeLocalSchema(), QStringLiteral(":memory:"));
        EXPECT_TRUE(opened.has_value());
        if (opened)
            database = std::move(*opened);
        manager.syncManager()->setDatabase(database.get());
        BatchSaveManager::shared().setDatabase(&database->database());
        manager.setUserManager(&users);
        manager.setWorkspaceManager(&workspaces);
        manager.setFocusManager(&focus);
        workspaces.setDataManager(&manager);
        focus.setDataManager(&manager);
        Platform::Settings::standard().remove(WorkspaceManager::activeWorkspaceIdKey);
    }
    ~DataManagerSignInTest() override
    {
        BatchSaveManager::shared().flushAndWait();
        BatchSaveManager::shared().setDatabase(nullptr);
        if (database)
            database->database().waitForIdle();
    }

    Workspace *addWorkspace(bool personal)
    {
        auto *workspace = new Workspace;
        workspace->setIsPersonal(personal);
        QList<Workspace *> all = workspaces.workspaces();
        all.append(workspace);
        workspaces.setWorkspaces(all);
        return workspace;
    }

    void signIn()
    {
        users.setAuthUser(AuthUser{kUser, std::nullopt});
        manager.handleAuthChange(kUser);
    }

    qint64 count(const QString &sql)
    {
        qint64 result = -1;
        // The clear runs as a chain of background steps: let every step come back.
        for (int round = 0; round < 20; ++round) {
            database->database().waitForIdle();
            QCoreApplication::processEvents();
        }
        const auto read = database->database().readSync([&](Platform::Transaction &transaction)
                                                            -> std::expected<void, Platform::DatabaseError> {
            auto value = transaction.queryInt64(sql);
            if (!value)
                return std::unexpected(value.error());
            result = value->value_or(-1);
            return {};
        });
        EXPECT_TRUE(read.has_value());
        return result;
    }

    Platform::ScopedManualClock clock;
    std::unique_ptr<Platform::SyncDatabase> database;
    UserManager users;
    WorkspaceManager workspaces;
    FocusManager focus;
    DataManager manager;
};

TEST_F(DataManagerSignInTest, SignInWithoutWorkspaceStartsOnlyTheUserWatch)
{
    signIn();
    EXPECT_NE(manager.syncManager()->userTask(), nullptr);
    EXPECT_EQ(manager.syncManager()->workspaceTask(), nullptr);
    EXPECT_EQ(manager.syncManager()->activeSessionTask(), nullptr);
}

TEST_F(DataManagerSignInTest, SignInWithActiveWorkspaceLoadsItAndWatchesTheSession)
{
    workspaces.setActiveWorkspace(addWorkspace(true));
    manager.setIsWorkspaceCacheLoaded(true);
    signIn();
    EXPECT_FALSE(manager.isWorkspaceCacheLoaded());
    EXPECT_NE(manager.syncManager()->workspaceTask(), nullptr);
    SyncManager::Watcher *sessionWatch = manager.syncManager()->activeSessionTask();
    ASSERT_NE(sessionWatch, nullptr);

    manager.handleAuthChange(kUser);
    EXPECT_EQ(manager.syncManager()->activeSessionTask(), sessionWatch)
        << "a running session watch is not started twice";
}

TEST_F(DataManagerSignInTest, SignOutEndsTheSessionAndForgetsTheWorkspaces)
{
    Workspace *workspace = addWorkspace(true);
    workspaces.setActiveWorkspace(workspace);
    ASSERT_EQ(Platform::Settings::standard().value(WorkspaceManager::activeWorkspaceIdKey).toString(), workspace->id());
    signIn();
    focus.setCurrentSession(std::make_unique<FocusSession>());
    focus.startTimer();
    ASSERT_TRUE(focus.isTimerRunning());

    users.setAuthUser(std::nullopt);
    manager.handleAuthChange(std::nullopt);
    EXPECT_EQ(focus.currentSession(), nullptr);
    EXPECT_FALSE(focus.isTimerRunning());
    EXPECT_TRUE(workspaces.workspaces().isEmpty());
    EXPECT_EQ(workspaces.activeWorkspace(), nullptr);
    EXPECT_TRUE(Platform::Settings::standard().value(WorkspaceManager::activeWorkspaceIdKey).isUndefined());
    EXPECT_TRUE(manager.isUserCacheLoaded()) << "set even though the user queries never delivered";
    EXPECT_EQ(manager.syncManager()->userTask(), nullptr);
    EXPECT_EQ(manager.syncManager()->workspaceTask(), nullptr);
    EXPECT_EQ(manager.syncManager()->activeSessionTask(), nullptr);
}

TEST_F(DataManagerSignInTest, SignOutNotifiesUserCacheLoadedOnlyOnce)
{
    QSignalSpy loaded(&manager, &DataManager::isUserCacheLoadedChanged);
    manager.handleAuthChange(std::nullopt);
    manager.handleAuthChange(std::nullopt);
    EXPECT_TRUE(manager.isUserCacheLoaded());
    EXPECT_EQ(loaded.count(), 1);
}

// The previous user's records, their unsaved edit, the stored rows and the upload queue are
// all gone before the next user's connection and watches start.
TEST_F(DataManagerSignInTest, SignOutClearsCachesStoreAndQueueBeforeTheNextUser)
{
    workspaces.setActiveWorkspace(addWorkspace(true));
    signIn();
    auto fresh = std::make_unique<Task>();
    fresh->setAutoSaveEnabled(false);
    fresh->setTitle(QStringLiteral("Private"));
    fresh->setAutoSaveEnabled(true);
    QPointer<Task> task = manager.addTask(std::move(fresh));
    BatchSaveManager::shared().save(task);
    task->setTitle(QStringLiteral("Private, edited"));
    QCoreApplication::processEvents();

    users.setAuthUser(std::nullopt);
    manager.handleAuthChange(std::nullopt);
    EXPECT_TRUE(manager.allTasks().isEmpty());
    EXPECT_TRUE(task.isNull()) << "the cached record of the signed-out user is gone";
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty());

    users.setAuthUser(AuthUser{QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002"), std::nullopt});
    manager.handleAuthChange(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002"));
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tasks")), 0);
    // The next user's own device row may already wait in the queue; nothing else may.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sync_crud WHERE tbl != 'devices'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sync_crud WHERE data LIKE '%Private%'")), 0);
}

TEST_F(DataManagerSignInTest, LoadingNeedsAUserAndAWorkspace)
{
    manager.setIsWorkspaceCacheLoaded(true);
    manager.loadUserAndWorkspace();
    EXPECT_TRUE(manager.isWorkspaceCacheLoaded());
    users.setAuthUser(AuthUser{kUser, std::nullopt});
    manager.loadUserAndWorkspace();
    EXPECT_TRUE(manager.isWorkspaceCacheLoaded());
    EXPECT_EQ(manager.syncManager()->workspaceTask(), nullptr);
}

TEST_F(DataManagerSignInTest, SwitchingWorkspacesReplacesTheWatch)
{
    users.setAuthUser(AuthUser{kUser, std::nullopt});
    Workspace *a = addWorkspace(true);
    Workspace *b = addWorkspace(false);
    workspaces.setActiveWorkspace(a);
    QPointer<SyncManager::Watcher> first = manager.syncManager()->workspaceTask();
    ASSERT_FALSE(first.isNull());
    manager.setIsWorkspaceCacheLoaded(true);
    QSignalSpy flag(&manager, &DataManager::isWorkspaceCacheLoadedChanged);

    workspaces.setActiveWorkspace(b);
    EXPECT_FALSE(manager.isWorkspaceCacheLoaded());
    EXPECT_EQ(flag.count(), 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(manager.syncManager()->workspaceTask(), first.data());
    EXPECT_EQ(Platform::Settings::standard().value(WorkspaceManager::activeWorkspaceIdKey).toString(), b->id());

    manager.loadUserAndWorkspace();
    EXPECT_EQ(flag.count(), 1) << "already false: written without a notification";
}

TEST_F(DataManagerSignInTest, NotesFeatureRestartsARunningWorkspaceWatch)
{
    FeatureManager features;
    UserProfile profile;
    features.setProfile(&profile);
    manager.setFeatureManager(&features);

    manager.trackNotesFeature();
    EXPECT_TRUE(manager.loadsNotes());
    EXPECT_EQ(manager.syncManager()->workspaceTask(), nullptr) << "no watch runs yet: nothing starts";

    users.setAuthUser(AuthUser{kUser, std::nullopt});
    workspaces.setActiveWorkspace(addWorkspace(true));
    SyncManager::Watcher *running = manager.syncManager()->workspaceTask();
    ASSERT_NE(running, nullptr);

    const auto switchNotes = [&](bool on) {
        UserPreferences preferences = profile.preferences();
        if (on)
            preferences.disabledFeatures.remove(Feature::notes);
        else
            preferences.disabledFeatures.insert(Feature::notes);
        profile.setPreferences(preferences);
        QCoreApplication::processEvents();
    };
    switchNotes(false);
    EXPECT_FALSE(manager.loadsNotes());
    SyncManager::Watcher *restarted = manager.syncManager()->workspaceTask();
    EXPECT_NE(restarted, running);

    UserPreferences other = profile.preferences();
    other.triageEnabled = !other.triageEnabled;
    profile.setPreferences(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.syncManager()->workspaceTask(), restarted) << "another feature changes nothing";

    switchNotes(true);
    EXPECT_TRUE(manager.loadsNotes());
    EXPECT_NE(manager.syncManager()->workspaceTask(), restarted);
}

TEST_F(DataManagerSignInTest, WithoutFeatureManagerNotesStayOff)
{
    manager.trackNotesFeature();
    EXPECT_FALSE(manager.notesFeatureEnabled());
    EXPECT_FALSE(manager.loadsNotes());
}

} // namespace datamanager_signin_test
