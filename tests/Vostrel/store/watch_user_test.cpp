#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QPointer>

using namespace Vostrel;

namespace {

class UserWatchTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QJsonValue());
        users.setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt});
        dm.setUserManager(&users);
        dm.setWorkspaceManager(&workspaces);
        // The personal workspace is the signed-in user's own one.
        workspaces.setUserManager(&users);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.disconnect();
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QJsonValue());
        SyncStoreFixture::TearDown();
    }

    void insertWorkspace(const QString &id, const QString &name, bool personal)
    {
        execute(QStringLiteral("INSERT INTO workspaces (id, name, color, created_by, is_personal) VALUES (?, ?, 'primary', 'u1', ?)"),
                {id, name, personal ? 1 : 0});
    }
    QStringList workspaceIds() const
    {
        QStringList ids;
        for (Workspace *workspace : workspaces.workspaces())
            ids << workspace->id();
        return ids;
    }
    QString activeId() const { return workspaces.activeWorkspace() ? workspaces.activeWorkspace()->id() : QString(); }
    void watch()
    {
        sync.watchUser(QStringLiteral("u1"));
        settle();
    }

    UserManager users;
    WorkspaceManager workspaces;
    DataManager dm;
    SyncManager sync;
};

} // namespace

TEST_F(UserWatchTest, WorkspacesComeInIdOrderWhateverTheirNames)
{
    insertWorkspace(QStringLiteral("b"), QStringLiteral("Alpha"), false);
    insertWorkspace(QStringLiteral("a"), QStringLiteral("Zulu"), false);
    watch();
    EXPECT_EQ(workspaceIds(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(dm.isUserCacheLoaded());
}

TEST_F(UserWatchTest, ActiveWorkspaceIsChosenFromTheSettingThenPersonalThenFirst)
{
    const struct
    {
        const char *what;
        std::optional<QString> setting;
        bool hasPersonal;
        QString expected;
    } cases[] = {
        {"the stored choice", QStringLiteral("c"), true, QStringLiteral("c")},
        {"a stored choice that is gone falls back to the personal one", QStringLiteral("gone"), true, QStringLiteral("p")},
        {"no setting, the personal one", std::nullopt, true, QStringLiteral("p")},
        {"without a personal one, the first by id", QStringLiteral("gone"), false, QStringLiteral("b")},
    };
    for (const auto &c : cases) {
        execute(QStringLiteral("DELETE FROM workspaces"));
        workspaces.setWorkspaces({}); // the dropped active workspace stops being active
        workspaces.setActiveWorkspace(nullptr);
        settle();
        insertWorkspace(QStringLiteral("c"), QStringLiteral("Team"), false);
        insertWorkspace(QStringLiteral("b"), QStringLiteral("Side"), false);
        if (c.hasPersonal)
            insertWorkspace(QStringLiteral("p"), QStringLiteral("Personal"), true);
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey,
                                                c.setting ? QJsonValue(*c.setting) : QJsonValue());
        watch();
        EXPECT_EQ(activeId(), c.expected) << c.what;
    }
}

TEST_F(UserWatchTest, StillPresentActiveWorkspaceStaysAndKeepsItsObject)
{
    insertWorkspace(QStringLiteral("a"), QStringLiteral("One"), true);
    insertWorkspace(QStringLiteral("b"), QStringLiteral("Two"), false);
    watch();
    ASSERT_EQ(activeId(), QStringLiteral("a"));
    QPointer<Workspace> active = workspaces.activeWorkspace();

    Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QStringLiteral("b"));
    execute(QStringLiteral("UPDATE workspaces SET name = 'Renamed' WHERE id = 'a'"));
    completeSync(1);
    settle();
    EXPECT_EQ(workspaces.activeWorkspace(), active.data());
    ASSERT_TRUE(active);
    EXPECT_EQ(active->name(), QStringLiteral("Renamed"));
}

TEST_F(UserWatchTest, WorkspaceThatIsGoneLeavesTheList)
{
    insertWorkspace(QStringLiteral("a"), QStringLiteral("One"), true);
    insertWorkspace(QStringLiteral("b"), QStringLiteral("Two"), false);
    watch();
    execute(QStringLiteral("DELETE FROM workspaces WHERE id = 'b'"));
    completeSync(1);
    settle();
    EXPECT_EQ(workspaceIds(), QStringList{QStringLiteral("a")});
}
