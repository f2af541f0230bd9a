#include "recordops_fixture.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutine.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/records/taskassignment.h"

#include <QtCore/QJsonObject>

using namespace Vostrel;

namespace {

class AgentOpsTest : public RecordOpsFixture
{
protected:
    Agent *makeAgent(const QString &name)
    {
        clock->advance(std::chrono::milliseconds(5)); // later agents get later ranks
        DataManager::NewAgent values;
        values.name = name;
        return manager->createAgent(values);
    }
};

TEST_F(AgentOpsTest, CreatedAgentCarriesItsRecordsAndTheirRowsAreWritten)
{
    Agent *agent = makeAgent(QStringLiteral("Comet"));
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(manager->agent(agent->id()), agent);
    EXPECT_EQ(agent->id(), agent->id().toLower());
    AgentConversation *conversation = agent->conversation();
    EXPECT_EQ(conversation->id(), QString(agent->id() + QLatin1Char('_') + kUser));
    EXPECT_EQ(conversation->kind(), AgentConversationKind::direct);
    ASSERT_EQ(conversation->participants().size(), 1);
    EXPECT_EQ(conversation->participants().first()->agentId(), agent->id());
    EXPECT_EQ(agent->memories()->userId(), kUser);
    EXPECT_EQ(agent->routines()->userId(), kUser);
    EXPECT_TRUE(agent->routines()->proactivity().isEnabled);
    EXPECT_EQ(agent->session()->deviceId(), deviceIdentifier());
    EXPECT_EQ(agent->workspaceId(), workspace->id());
    EXPECT_EQ(agent->session()->workspaceId(), workspace->id());

    flush();
    EXPECT_EQ(count(QStringLiteral("agents"), QStringLiteral("id = ?"), {agent->id()}), 1);
    EXPECT_EQ(count(QStringLiteral("conversations"), QStringLiteral("id = ? AND kind = 'direct'"), {conversation->id()}), 1);
    EXPECT_EQ(count(QStringLiteral("conversation_participants"), QStringLiteral("id = ?"),
                    {QString(conversation->id() + QLatin1Char('_') + agent->id())}), 1);
    EXPECT_EQ(count(QStringLiteral("agent_memories")), 1);
    EXPECT_EQ(count(QStringLiteral("agent_routines")), 1);
    EXPECT_EQ(count(QStringLiteral("agent_sessions"), QStringLiteral("device_id = ?"), {deviceIdentifier()}), 1);
}

TEST_F(AgentOpsTest, SignedOutOrFeatureOffOrElsewhere)
{
    users.setAuthUser(std::nullopt);
    DataManager::NewAgent values;
    values.deviceId = QStringLiteral("other-device");
    Agent *anonymous = manager->createAgent(values);
    EXPECT_TRUE(anonymous->conversation()->id().endsWith(QLatin1Char('_')));
    EXPECT_FALSE(anonymous->memories()->userId());
    EXPECT_EQ(anonymous->session()->deviceId(), QStringLiteral("other-device"));

    UserPreferences preferences = profile.preferences();
    preferences.disabledFeatures.insert(Feature::agents);
    profile.setPreferences(preferences);
    workspaces.setActiveWorkspace(nullptr);
    Agent *hidden = manager->createAgent(values);
    EXPECT_EQ(manager->agent(hidden->id()), nullptr);
    EXPECT_FALSE(hidden->workspaceId());
    EXPECT_FALSE(hidden->conversation()->workspaceId());
    EXPECT_FALSE(hidden->session()->workspaceId());
    flush();
    // Saved all the same.
    EXPECT_EQ(count(QStringLiteral("agents"), QStringLiteral("id = ?"), {hidden->id()}), 1);
}

TEST_F(AgentOpsTest, LaterAgentComesFirstAndMovesPlaceOneAgent)
{
    Agent *a = makeAgent(QStringLiteral("A"));
    Agent *b = makeAgent(QStringLiteral("B"));
    Agent *c = makeAgent(QStringLiteral("C"));
    EXPECT_EQ(manager->agents(), (QList<Agent *>{c, b, a}));

    const QString bRank = b->rank();
    manager->moveAgent(*a, a);
    EXPECT_EQ(manager->agents(), (QList<Agent *>{c, b, a}));
    clock->advance(std::chrono::milliseconds(1));
    manager->moveAgent(*a, c);
    EXPECT_EQ(manager->agents(), (QList<Agent *>{a, c, b}));
    manager->moveAgent(*c, nullptr);
    EXPECT_EQ(manager->agents(), (QList<Agent *>{a, b, c}));
    EXPECT_EQ(b->rank(), bRank);
    flush();
    EXPECT_EQ(rows(QStringLiteral("SELECT rank FROM agents WHERE id = ?"), {c->id()}).value(0).value(QStringLiteral("rank")),
              c->rank());
}

TEST_F(AgentOpsTest, DeleteAndRestoreFormOneUndoChain)
{
    Agent *agent = makeAgent(QStringLiteral("Otto"));
    endTurn();
    undo.removeAllActions();
    manager->deleteAgent(*agent);
    endTurn();
    EXPECT_EQ(manager->agent(agent->id()), nullptr);
    EXPECT_TRUE(agent->deletedAt());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Delete Agent"));
    undo.undo();
    EXPECT_EQ(manager->agent(agent->id()), agent);
    EXPECT_FALSE(agent->deletedAt());
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Restore Agent"));
    undo.redo();
    EXPECT_EQ(manager->agent(agent->id()), nullptr);
    flush();
    EXPECT_FALSE(rows(QStringLiteral("SELECT deleted_at FROM agents WHERE id = ?"), {agent->id()})
                     .value(0).value(QStringLiteral("deleted_at")).isNull());
}

TEST_F(AgentOpsTest, UnarchivingRestartsRoutinesAndDropsOnesThatCanNeverRun)
{
    Agent *agent = makeAgent(QStringLiteral("Kai"));
    agent->setArchivedAt(clock->now());
    const Platform::Date past = clock->now().addingSeconds(-3600);
    const Platform::Date future = clock->now().addingSeconds(3600);
    const Platform::Date earlier = clock->now().addingSeconds(-86400 * 300);
    const auto routine = [&](const QString &name, bool enabled, const QList<AgentRoutineTrigger> &triggers) {
        AgentRoutine made;
        made.name = name;
        made.isEnabled = enabled;
        made.scheduledFrom = earlier;
        made.triggers = triggers;
        return made;
    };
    const AgentRoutineTrigger schedule = AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * *"), QStringLiteral("UTC"));
    agent->routines()->setItems({routine(QStringLiteral("past"), true, {AgentRoutineTrigger::at(past)}),
                                 routine(QStringLiteral("scheduled"), true, {schedule}),
                                 routine(QStringLiteral("paused"), false, {AgentRoutineTrigger::at(past)}),
                                 routine(QStringLiteral("empty"), true, {}),
                                 routine(QStringLiteral("soon"), true,
                                         {AgentRoutineTrigger::at(past), AgentRoutineTrigger::at(future)})});
    manager->unarchiveAgent(*agent);
    EXPECT_FALSE(agent->archivedAt());
    QStringList names;
    for (const AgentRoutine &item : agent->routines()->items())
        names.append(item.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("scheduled"), QStringLiteral("paused"), QStringLiteral("soon")}));
    EXPECT_EQ(agent->routines()->items().at(0).scheduledFrom, clock->now());
    EXPECT_EQ(agent->routines()->items().at(1).scheduledFrom, earlier);
    EXPECT_EQ(manager->agents().first(), agent);
}

TEST_F(AgentOpsTest, ArchivedListNamesAndAssignments)
{
    Agent *older = makeAgent(QStringLiteral("Comet"));
    Agent *newer = makeAgent(QStringLiteral("Luna"));
    Agent *lower = makeAgent(QStringLiteral("comet"));
    newer->setArchivedAt(clock->now());
    older->setArchivedAt(clock->now());
    EXPECT_EQ(manager->archivedAgents(), (QList<Agent *>{older, newer}));
    EXPECT_EQ(manager->agents(), (QList<Agent *>{lower}));

    for (int i = 0; i < 50; ++i) {
        const QString name = manager->suggestedAgentName();
        EXPECT_NE(name, QStringLiteral("Comet"));
        EXPECT_NE(name, QStringLiteral("Luna"));
        EXPECT_TRUE(DataManager::builtInAgentNames().contains(name));
    }

    const TaskAssignment toArchived(std::nullopt, TaskAssignment::AIAssignee::agent(newer->id()), std::nullopt);
    EXPECT_EQ(manager->findAssignedAgent(toArchived), newer);
    const TaskAssignment outside(std::nullopt, TaskAssignment::AIAssignee::mcpAgent(QStringLiteral("Claude")), std::nullopt);
    EXPECT_EQ(manager->findAssignedAgent(outside), nullptr);
    manager->deleteAgent(*lower);
    const TaskAssignment toDeleted(std::nullopt, TaskAssignment::AIAssignee::agent(lower->id()), std::nullopt);
    EXPECT_EQ(manager->findAssignedAgent(toDeleted), nullptr);
}

} // namespace
