#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QPointer>

using namespace Vostrel;

namespace {

class ProfileWatchTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QJsonValue());
        users.setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt});
        users.setComputerNameReader([] { return std::optional<QString>(QStringLiteral("box")); });
        dm.setUserManager(&users);
        dm.setWorkspaceManager(&workspaces);
        workspaces.setDataManager(&dm);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.disconnect();
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QJsonValue());
        SyncStoreFixture::TearDown();
    }

    void insertProfile(const QString &id, const QVariant &firstName, bool withSettings = true)
    {
        execute(QStringLiteral("INSERT INTO profiles (id, email, first_name, last_name) VALUES (?, 'a@b.c', ?, 'Lovelace')"),
                {id, firstName});
        if (withSettings)
            execute(QStringLiteral("INSERT INTO user_settings (id, parse_task_enabled, clarify_task_enabled, "
                                   "notifications_enabled) VALUES (?, 1, 1, 1)"),
                    {id});
    }
    void watch(const QString &userId = QStringLiteral("u1"))
    {
        sync.watchUser(userId);
        settle();
    }
    std::optional<QString> firstName() const
    {
        return users.profile() ? users.profile()->firstName() : std::optional<QString>();
    }

    UserManager users;
    WorkspaceManager workspaces;
    DataManager dm;
    SyncManager sync;
};

} // namespace

TEST_F(ProfileWatchTest, ProfileRowBecomesTheUsersProfileOnlyWhenComplete)
{
    const struct
    {
        const char *what;
        QVariant firstName;
        bool withSettings;
        bool loaded;
    } cases[] = {
        {"profile with settings", QStringLiteral("Ada"), true, true},
        {"no first name yet", QVariant(), true, false},
        {"settings row not arrived", QStringLiteral("Ada"), false, false},
    };
    for (const auto &c : cases) {
        users.setProfile(nullptr);
        execute(QStringLiteral("DELETE FROM profiles"));
        execute(QStringLiteral("DELETE FROM user_settings"));
        insertProfile(QStringLiteral("u1"), c.firstName, c.withSettings);
        watch();
        EXPECT_EQ(users.profile() != nullptr, c.loaded) << c.what;
        EXPECT_TRUE(dm.isUserCacheLoaded()) << c.what;
    }
}

TEST_F(ProfileWatchTest, ProfileWithoutFirstNameLaterKeepsTheLoadedOne)
{
    insertProfile(QStringLiteral("u1"), QStringLiteral("Ada"));
    watch();
    QPointer<UserProfile> loaded = users.profile();
    ASSERT_TRUE(loaded);
    execute(QStringLiteral("UPDATE profiles SET first_name = NULL WHERE id = 'u1'"));
    completeSync(1);
    settle();
    EXPECT_EQ(users.profile(), loaded.data());
    EXPECT_EQ(firstName(), QStringLiteral("Ada"));
}

TEST_F(ProfileWatchTest, SameProfileIsUpdatedInPlaceUnlessItHasQueuedChanges)
{
    insertProfile(QStringLiteral("u1"), QStringLiteral("Ada"));
    watch();
    QPointer<UserProfile> loaded = users.profile();
    ASSERT_TRUE(loaded);

    execute(QStringLiteral("UPDATE profiles SET first_name = 'Augusta' WHERE id = 'u1'"));
    completeSync(1);
    settle();
    EXPECT_EQ(users.profile(), loaded.data());
    EXPECT_EQ(firstName(), QStringLiteral("Augusta"));
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty()) << "an update from rows queues nothing";

    // A local edit not yet written wins over the stored row.
    // Profile setters do not save on their own: the screen that edits the profile queues it.
    loaded->setFirstName(QStringLiteral("Countess"));
    BatchSaveManager::shared().save(loaded.data(), QStringLiteral("_firstName"));
    ASSERT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("u1")));
    execute(QStringLiteral("UPDATE profiles SET first_name = 'Stored' WHERE id = 'u1'"));
    completeSync(2);
    settle();
    EXPECT_EQ(users.profile(), loaded.data());
    EXPECT_EQ(firstName(), QStringLiteral("Countess"));
}

TEST_F(ProfileWatchTest, ProfileOfAnotherIdReplacesTheObject)
{
    insertProfile(QStringLiteral("u1"), QStringLiteral("Ada"));
    watch();
    QPointer<UserProfile> first = users.profile();
    ASSERT_TRUE(first);
    insertProfile(QStringLiteral("u2"), QStringLiteral("Grace"));
    sync.watchUser(QStringLiteral("u2"));
    settle();
    ASSERT_TRUE(users.profile());
    EXPECT_EQ(users.profile()->id(), QStringLiteral("u2"));
    EXPECT_EQ(firstName(), QStringLiteral("Grace"));
    EXPECT_FALSE(first) << "the replaced profile is deleted";
}

TEST_F(ProfileWatchTest, NoPersonalWorkspaceIsMadeBeforeTheFirstFullSync)
{
    insertProfile(QStringLiteral("u1"), QStringLiteral("Ada"));
    watch();
    completeSync(1);
    settle();
    EXPECT_TRUE(workspaces.workspaces().isEmpty());
    EXPECT_EQ(workspaces.activeWorkspace(), nullptr);
}
