#include "recordops_fixture.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/mcpconnection.h"
#include "Vostrel/records/taskagentidentity.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/records/workspacemember.h"

using namespace Vostrel;

namespace {

class AssigneesTest : public RecordOpsFixture
{
protected:
    static MCPAgent outside(const QString &name, std::optional<QString> app)
    {
        MCPAgent agent;
        agent.name = name;
        agent.appName = std::move(app);
        return agent;
    }
    static WorkspaceMember member(const QString &userId, const QString &email)
    {
        WorkspaceMember made;
        made.userId = userId;
        made.email = email;
        return made;
    }
    void connect(const QList<QList<MCPAgent>> &connections)
    {
        QList<MCPConnection> made;
        for (const QList<MCPAgent> &agents : connections) {
            MCPConnection connection;
            connection.grant.client.id = QUuid::createUuid();
            connection.agents = agents;
            made.append(connection);
        }
        manager->setMCPConnections(made);
    }
};

TEST_F(AssigneesTest, AgentsThenOutsideAgentsThenMembersOfASharedWorkspace)
{
    DataManager::NewAgent values;
    values.name = QStringLiteral("Sage");
    Agent *sage = manager->createAgent(values);
    connect({{outside(QStringLiteral("zed"), QStringLiteral("Claude Duet helper")), outside(QStringLiteral("coder"), QStringLiteral("Codex"))},
             {outside(QStringLiteral("coder"), QStringLiteral("Codex")), outside(QStringLiteral("off"), std::nullopt)}});
    UserPreferences preferences = profile.preferences();
    preferences.disabledMCPAgents = {QStringLiteral("off")};
    profile.setPreferences(preferences);

    QList<TaskAssignee> list = manager->assignees();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0), TaskAssignee::agent(sage));
    EXPECT_EQ(list.at(1), TaskAssignee::mcpAgent(QStringLiteral("coder"), MCPApp::chatGPT));
    EXPECT_EQ(list.at(2), TaskAssignee::mcpAgent(QStringLiteral("zed"), MCPApp::claudeDuet));
    EXPECT_FALSE(manager->currentUserAssigneeId());

    // A switched-off outside agent is offered nowhere but a stored assignment still names it.
    const TaskAssignment toOff(std::nullopt, TaskAssignment::AIAssignee::mcpAgent(QStringLiteral("off")), std::nullopt);
    EXPECT_EQ(manager->resolveAssignee(toOff), TaskAssignee::mcpAgent(QStringLiteral("off"), std::nullopt));

    workspace->setMembers({member(kUser, QStringLiteral("me@example.com")), member(QStringLiteral("u2"), QStringLiteral("ann@example.com"))});
    list = manager->assignees();
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.at(4).workspaceMember()->userId, QStringLiteral("u2"));

    // A deleted agent falls back to the member, when there is one.
    const TaskAssignment toSage(QStringLiteral("u2"), TaskAssignment::AIAssignee::agent(sage->id()), std::nullopt);
    EXPECT_EQ(manager->resolveAssignee(toSage), TaskAssignee::agent(sage));
    manager->deleteAgent(*sage);
    EXPECT_FALSE(manager->resolveAssignee(toSage));
    EXPECT_EQ(manager->resolveAssigneeOrMember(toSage)->workspaceMember()->userId, QStringLiteral("u2"));
    workspace->setMembers({member(kUser, QStringLiteral("me@example.com"))});
    EXPECT_FALSE(manager->resolveAssigneeOrMember(toSage));
}

TEST_F(AssigneesTest, IdentityIconsFallBackFromAgentToAppToPlug)
{
    DataManager::NewAgent values;
    values.name = QStringLiteral("Halo");
    Agent *halo = manager->createAgent(values);
    EXPECT_EQ(manager->iconForAgentIdentity(TaskAgentIdentity(QStringLiteral("Halo"), halo->id())),
              Icon::agentAvatar(halo->avatar()));
    EXPECT_EQ(manager->iconForAgentIdentity(TaskAgentIdentity(QStringLiteral("x"), QStringLiteral("gone"), QStringLiteral("Cursor"))),
              MCPApp(MCPApp::cursor).icon());
    EXPECT_EQ(manager->iconForAgentIdentity(TaskAgentIdentity(QStringLiteral("Grok Bot"))), MCPApp(MCPApp::grokBot).icon());
    EXPECT_EQ(manager->iconForAgentIdentity(TaskAgentIdentity(QStringLiteral("Someone"))),
              Icon::symbol(QStringLiteral("ryx.plug.fill")));
}

} // namespace
