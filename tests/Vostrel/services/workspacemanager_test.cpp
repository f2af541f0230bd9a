#include "accountfixture.h"

#include <QtCore/QJsonDocument>

using namespace Vostrel;

namespace {

WorkspaceMember invitation(const QString &email)
{
    WorkspaceMember member;
    member.email = email;
    member.inviteId = QStringLiteral("inv-") + email;
    return member;
}

WorkspaceMember memberOf(const QString &userId, const QString &email, WorkspaceMemberRole role = WorkspaceMemberRole::member)
{
    WorkspaceMember member;
    member.userId = userId;
    member.email = email;
    member.role = role;
    member.membershipId = QStringLiteral("m-") + userId;
    return member;
}

class WorkspaceManagerTest : public AccountTest
{
protected:
    void SetUp() override
    {
        signIn();
        std::optional<std::expected<void, AuthenticationError>> loaded;
        users.loadProfile(std::nullopt, std::nullopt, [&](auto r) { loaded = r; });
        ASSERT_TRUE(wait(loaded));
    }

    // A shared workspace the user belongs to, as the sync would deliver it (stored too).
    Workspace *joined(const QString &id)
    {
        auto *workspace = new Workspace;
        workspace->setId(id);
        workspace->setName(id);
        workspace->setCreatedBy(QStringLiteral("someone-else"));
        WorkspaceMember me = memberOf(ada.id, ada.email);
        me.membershipId = QString("m-" + ada.id + "-" + id);
        workspace->setMembers({memberOf(QStringLiteral("someone-else"), "o@x", WorkspaceMemberRole::owner), me});
        workspace->setMemberIds({QStringLiteral("someone-else"), ada.id});
        QList<RowWrite> writes{workspace->rowValues()};
        const QVariantMap membership{{"workspace_id", id}, {"user_id", ada.id}, {"role", "member"}};
        QVariantMap membershipRow = membership;
        membershipRow.insert("id", QString("m-" + ada.id + "-" + id));
        writes << RowWrite::upsert("workspace_members", "m-" + ada.id + "-" + id, membership, membershipRow);
        const auto stored = database->database().writeTransactionSync([&](Platform::Transaction &t) -> std::expected<void, Platform::DatabaseError> {
            for (const RowWrite &write : writes) {
                if (auto done = BatchSaveManager::execute(t, write); !done)
                    return done;
            }
            return {};
        });
        EXPECT_TRUE(stored.has_value());
        workspaces.setWorkspaces(workspaces.workspaces() << workspace);
        return workspace;
    }

    std::expected<void, WorkspaceManagerError> leave(const QString &id)
    {
        std::optional<std::expected<void, WorkspaceManagerError>> result;
        workspaces.leaveWorkspace(id, [&](auto r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        return result.value_or(std::unexpected(WorkspaceManagerError{WorkspaceManagerError::Kind::database, "no answer"}));
    }

    std::expected<void, WorkspaceManagerError> remove(const QString &id)
    {
        std::optional<std::expected<void, WorkspaceManagerError>> result;
        workspaces.deleteWorkspace(id, [&](auto r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        return result.value_or(std::unexpected(WorkspaceManagerError{WorkspaceManagerError::Kind::database, "no answer"}));
    }
};

} // namespace

TEST_F(WorkspaceManagerTest, ANewWorkspaceHasItsOwnerFirstAndItsInvitationsApart)
{
    ASSERT_TRUE(workspaces.createWorkspace("Team", ColorAsset::vividPink, std::nullopt, {invitation("Bob@x")}, false));
    Workspace *team = workspaces.activeWorkspace();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->name(), QStringLiteral("Team"));
    ASSERT_EQ(team->members().size(), 1);
    EXPECT_EQ(team->members().first().userId, ada.id);
    EXPECT_EQ(team->members().first().role, WorkspaceMemberRole::owner);
    EXPECT_EQ(team->members().first().firstName, QStringLiteral("Ada"));
    EXPECT_EQ(team->invites().size(), 1);
    EXPECT_EQ(team->memberIds(), QStringList{ada.id});
    EXPECT_EQ(team->createdBy(), ada.id);
    const auto created = Platform::Analytics::shared().events().last();
    EXPECT_EQ(created.name, QStringLiteral("Workspace Created"));
    EXPECT_EQ(created.properties.value("members_count"), QStringLiteral("2"));
    EXPECT_EQ(rows("SELECT id FROM workspaces").size(), 1) << "stored before it is offered";
    EXPECT_EQ(Platform::Settings::standard().value(WorkspaceManager::activeWorkspaceIdKey).toString(), team->id());

    // The user already listed keeps the place, as owner without membership or invitation.
    const QList<WorkspaceMember> listed{invitation("c@x"), memberOf(ada.id, ada.email)};
    const QList<WorkspaceMember> withOwner = workspaces.membersWithOwner(listed);
    ASSERT_EQ(withOwner.size(), 2);
    EXPECT_EQ(withOwner.at(1).userId, ada.id);
    EXPECT_EQ(withOwner.at(1).role, WorkspaceMemberRole::owner);
    EXPECT_FALSE(withOwner.at(1).membershipId);
}

TEST_F(WorkspaceManagerTest, TheEleventhWorkspaceIsRefused)
{
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(workspaces.createWorkspace(QString::number(i), ColorAsset::brightBlue, std::nullopt, {}, false));
    ASSERT_TRUE(workspaces.createWorkspace("10th", ColorAsset::brightBlue, std::nullopt, {}, false));
    const auto refused = workspaces.createWorkspace("11th", ColorAsset::brightBlue, std::nullopt, {}, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("You've reached the maximum of 10 workspaces."));
    EXPECT_EQ(workspaces.workspaces().size(), 10);
}

TEST_F(WorkspaceManagerTest, PersonalWorkspacesCannotBeLeftOrDeleted)
{
    ASSERT_TRUE(workspaces.createPersonalWorkspace());
    const QString personal = workspaces.personalWorkspace()->id();
    peer.clearRequests();
    EXPECT_EQ(leave(personal).error().kind, WorkspaceManagerError::Kind::cannotLeavePersonalWorkspace);
    EXPECT_EQ(remove(personal).error().message, QStringLiteral("The personal workspace cannot be deleted."));
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_EQ(workspaces.workspaces().size(), 1);
}

TEST_F(WorkspaceManagerTest, LeavingDeletesTheMembershipThenTheWorkspaceAndFallsBackToPersonal)
{
    ASSERT_TRUE(workspaces.createPersonalWorkspace());
    Workspace *personal = workspaces.personalWorkspace();
    Workspace *shared = joined("shared");
    Workspace *other = joined("other");
    workspaces.setActiveWorkspace(other);
    ASSERT_TRUE(leave("shared"));
    EXPECT_FALSE(workspaces.workspaces().contains(shared));
    EXPECT_EQ(workspaces.activeWorkspace(), personal) << "even when another one was active";
    EXPECT_TRUE(rows("SELECT id FROM workspace_members WHERE id = 'm-" + ada.id + "-shared'").isEmpty());
    EXPECT_EQ(rows("SELECT id FROM workspace_members WHERE id = 'm-" + ada.id + "-other'").size(), 1);
}

// Leaving used to drop the workspace before its membership row was written; a failed write
// left it gone here and back after the next sync.
TEST_F(WorkspaceManagerTest, ALeaveThatCannotBeStoredKeepsTheWorkspaceAndSaysSo)
{
    Workspace *shared = joined("shared");
    workspaces.setActiveWorkspace(shared);
    const auto broken = database->database().writeTransactionSync(
        [](Platform::Transaction &t) { return t.execute(QStringLiteral("DROP TABLE workspace_members")); });
    ASSERT_TRUE(broken.has_value());
    const auto result = leave("shared");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, WorkspaceManagerError::Kind::database);
    EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("You are still a member")));
    EXPECT_TRUE(workspaces.workspaces().contains(shared));
    EXPECT_EQ(workspaces.activeWorkspace(), shared);
}

TEST_F(WorkspaceManagerTest, DeletingAsksTheBackendFirst)
{
    ASSERT_TRUE(workspaces.createPersonalWorkspace());
    joined("shared");
    peer.setFunctionReply("delete-workspace", R"({"error":{"code":"not_owner","message":"Only the owner can delete it."}})", 403);
    const auto refused = remove("shared");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, WorkspaceManagerError::Kind::backend);
    EXPECT_EQ(refused.error().message, QStringLiteral("Only the owner can delete it."));
    ASSERT_TRUE(refused.error().functionFailure);
    EXPECT_NE(refused.error().functionFailure->functionError(), nullptr);
    EXPECT_EQ(workspaces.workspaces().size(), 2);

    peer.setFunctionReply("delete-workspace", "{}");
    ASSERT_TRUE(remove("shared"));
    EXPECT_EQ(workspaces.workspaces().size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(peer.functionRequests("delete-workspace").last().body).object(),
              (QJsonObject{{"workspaceId", "shared"}}));
}

TEST_F(WorkspaceManagerTest, WithoutAPersonalWorkspaceTheFirstRemainingOneBecomesActive)
{
    joined("a");
    Workspace *b = joined("b");
    workspaces.setActiveWorkspace(b);
    workspaces.removeWorkspaceLocally("b");
    ASSERT_NE(workspaces.activeWorkspace(), nullptr);
    EXPECT_EQ(workspaces.activeWorkspace()->id(), QStringLiteral("a"));
    workspaces.removeWorkspaceLocally("a");
    EXPECT_EQ(workspaces.activeWorkspace(), nullptr);
}

TEST_F(WorkspaceManagerTest, TriageGoesToThePreferredWorkspaceWhileTheUserBelongsToIt)
{
    ASSERT_TRUE(workspaces.createPersonalWorkspace());
    joined("shared");
    users.profile()->updatePreferences([](UserPreferences &p) { p.triageWorkspaceId = QStringLiteral("shared"); });
    EXPECT_EQ(workspaces.triageWorkspace()->id(), QStringLiteral("shared"));
    workspaces.removeWorkspaceLocally("shared");
    EXPECT_EQ(workspaces.triageWorkspace(), workspaces.personalWorkspace());
}

TEST_F(WorkspaceManagerTest, EditsOfTheModalsMemberList)
{
    QList<WorkspaceMember> list{memberOf("u1", "a@x"), memberOf("u2", "a@x"), invitation(" A@X "), invitation("b@x")};
    WorkspaceManager::removeMember(memberOf("u1", "zzz"), list);
    ASSERT_EQ(list.size(), 3) << "same user id only, not the same e-mail of another user";
    WorkspaceManager::removeMember(invitation("a@x"), list);
    ASSERT_EQ(list.size(), 1) << "without two user ids, the e-mail decides, whatever its case and spaces";
    EXPECT_EQ(list.first().email, QStringLiteral("b@x"));

    list = {memberOf("u1", "a@x"), invitation("u2")};
    WorkspaceManager::setRole(invitation("u2"), WorkspaceMemberRole::owner, list);
    EXPECT_EQ(list.at(1).role, WorkspaceMemberRole::owner) << "an invitation's key is its e-mail";
    WorkspaceManager::setRole(memberOf("u1", ""), WorkspaceMemberRole::owner, list);
    EXPECT_EQ(list.first().role, WorkspaceMemberRole::owner);
    const QList<WorkspaceMember> before = list;
    WorkspaceManager::setRole(memberOf("u9", ""), WorkspaceMemberRole::member, list);
    EXPECT_EQ(list, before);
}
