#include "Vostrel/services/workspacemanager.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/clock.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class PersonalWorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QJsonValue());
        dm.setUserManager(&users);
        dm.setWorkspaceManager(&workspaces);
        workspaces.setDataManager(&dm);
    }
    void TearDown() override
    {
        Platform::Settings::standard().setValue(WorkspaceManager::activeWorkspaceIdKey, QJsonValue());
    }
    void signIn(const std::optional<QString> &firstName)
    {
        users.setAuthUser(AuthUser{QStringLiteral("u1"), QStringLiteral("  ada@example.com ")});
        auto profile = std::make_unique<UserProfile>();
        profile->setAutoSaveEnabled(false);
        profile->setId(QStringLiteral("u1"));
        profile->setFirstName(firstName);
        users.setProfile(std::move(profile));
    }
    Workspace *addWorkspace(const QString &id, bool personal)
    {
        auto *workspace = new Workspace;
        workspace->setId(id);
        workspace->setIsPersonal(personal);
        if (personal)
            workspace->setCreatedBy(QStringLiteral("u1"));
        workspaces.setWorkspaces(workspaces.workspaces() << workspace);
        return workspace;
    }

    Platform::ScopedManualClock clock;
    UserManager users;
    WorkspaceManager workspaces;
    DataManager dm;
};

} // namespace

TEST_F(PersonalWorkspaceTest, MadeFromTheTrimmedFirstNameAndMadeActive)
{
    signIn(QStringLiteral("  Ada \n"));
    ASSERT_TRUE(workspaces.createPersonalWorkspace().has_value());
    Workspace *personal = workspaces.personalWorkspace();
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(personal->name(), QStringLiteral("Ada's Space"));
    EXPECT_EQ(personal->createdBy(), QStringLiteral("u1"));
    EXPECT_EQ(workspaces.activeWorkspace(), personal);
    EXPECT_NE(personal->color(), ColorAsset::primary);
    ASSERT_EQ(personal->members().size(), 1);
    EXPECT_EQ(personal->members().first().role, WorkspaceMemberRole::owner);
    EXPECT_EQ(personal->members().first().email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(personal->memberIds(), QStringList{QStringLiteral("u1")});
    EXPECT_EQ(Platform::Settings::standard().value(WorkspaceManager::activeWorkspaceIdKey).toString(), personal->id());

    // A second call finds it and makes nothing.
    ASSERT_TRUE(workspaces.createPersonalWorkspace().has_value());
    EXPECT_EQ(workspaces.workspaces().size(), 1);
}

TEST_F(PersonalWorkspaceTest, NothingIsMadeWithoutANameOrWhenOneExists)
{
    const struct
    {
        const char *what;
        bool signedIn;
        std::optional<QString> firstName;
        bool hasPersonal;
    } cases[] = {
        {"no profile", false, std::nullopt, false},
        {"no first name", true, std::nullopt, false},
        {"blank first name", true, QStringLiteral(" \n\t"), false},
        {"a personal workspace exists", true, QStringLiteral("Ada"), true},
    };
    for (const auto &c : cases) {
        workspaces.setWorkspaces({});
        users.setProfile(nullptr);
        if (c.signedIn)
            signIn(c.firstName);
        if (c.hasPersonal)
            addWorkspace(QStringLiteral("p"), true);
        const qsizetype before = workspaces.workspaces().size();
        EXPECT_TRUE(workspaces.createPersonalWorkspace().has_value()) << c.what;
        EXPECT_EQ(workspaces.workspaces().size(), before) << c.what;
    }
}

TEST_F(PersonalWorkspaceTest, TenWorkspacesAreTheLimit)
{
    signIn(QStringLiteral("Ada"));
    for (int i = 0; i < 10; ++i)
        addWorkspace(QStringLiteral("w%1").arg(i), false);
    const auto made = workspaces.createPersonalWorkspace();
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error().kind, WorkspaceManagerError::Kind::workspaceLimitReached);
    EXPECT_EQ(made.error().message, QStringLiteral("You've reached the maximum of 10 workspaces."));
    EXPECT_EQ(workspaces.workspaces().size(), 10);
}
