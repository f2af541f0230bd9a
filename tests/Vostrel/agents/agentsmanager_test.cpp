#include "Vostrel/agents/agentsmanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class AgentsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Platform::Settings::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
        resetDeviceIdentifierForTesting();
        manager.setDataManager(&dm);
    }

    QTemporaryDir dir;
    DataManager dm;
    AgentsManager manager;
};

} // namespace

TEST_F(AgentsManagerTest, TheDeviceIdentifierIsTheInstallationsOneAndNeverWrittenToSettings)
{
    const QString first = manager.deviceIdentifier();
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(first, Vostrel::deviceIdentifier());
    AgentsManager another;
    EXPECT_EQ(another.deviceIdentifier(), first);
    EXPECT_FALSE(Platform::Settings::standard().contains(QStringLiteral("vostrel_device_identifier")));
}

TEST_F(AgentsManagerTest, StopTurnEndsOnlyARunningTurn)
{
    Agent agent(QStringLiteral("a1"));
    QSignalSpy stopped(&manager, &AgentsManager::turnStopped);
    manager.stopTurn(agent);
    EXPECT_EQ(stopped.count(), 0);
    agent.setTurn(new AgentTurn(QUuid::createUuid(), agent.conversation(), std::nullopt, std::nullopt, QUuid()));
    manager.stopTurn(agent);
    EXPECT_FALSE(agent.turn());
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(AgentsManagerTest, PendingMessagesWaitWhileATurnRunsOrTheSessionIsElsewhere)
{
    const struct
    {
        const char *name;
        bool here;
        bool running;
        bool picksUp;
    } cases[] = {
        {"session here, idle", true, false, true},
        {"session here, turn running", true, true, false},
        {"session elsewhere", false, false, false},
    };
    for (const auto &c : cases) {
        Agent agent(QStringLiteral("a1"), QStringLiteral("u1"));
        agent.setAutoSaveEnabled(false);
        agent.session()->setAutoSaveEnabled(false);
        agent.session()->setDeviceId(c.here ? manager.deviceIdentifier() : QStringLiteral("elsewhere"));
        if (c.running)
            agent.setTurn(new AgentTurn(QUuid::createUuid(), agent.conversation(), std::nullopt, std::nullopt, QUuid()));
        AgentMessage pending;
        pending.role = AgentMessage::Role::user;
        pending.status = AgentMessage::Status::pending;
        agent.conversation()->setAutoSaveEnabled(false);
        agent.conversation()->setMessages({pending});
        QSignalSpy picked(&manager, &AgentsManager::pendingMessagesPickedUp);
        manager.pickUpPendingMessages(agent);
        ASSERT_EQ(picked.count(), c.picksUp ? 1 : 0) << c.name;
        if (c.picksUp) {
            EXPECT_EQ(picked.first().at(2).toStringList(), QStringList{pending.idText()}) << c.name;
        }
    }
}

TEST_F(AgentsManagerTest, ARoutinePassWaitsForThePreviousOneAndHandsEachRunOnce)
{
    AgentRoutineRun r1{QStringLiteral("r1"), std::nullopt, QStringLiteral("a1"), std::nullopt};
    AgentRoutineRun r2{QStringLiteral("r2"), std::nullopt, QStringLiteral("a1"), std::nullopt};
    QStringList handed;
    QObject::connect(&manager, &AgentsManager::routineRunDue, [&](const AgentRoutineRun &run) { handed << run.id; });

    auto *previous = new RoutinePass(&manager);
    auto *current = new RoutinePass(&manager);
    manager.setRoutineRuns({r1});
    manager.runRoutinePass(previous, current);
    EXPECT_TRUE(handed.isEmpty()) << "the previous pass still runs";
    EXPECT_FALSE(current->isFinished());

    manager.setRoutineRuns({r1, r2});
    previous->finish();
    EXPECT_EQ(handed, (QStringList{QStringLiteral("r1"), QStringLiteral("r2")})) << "the queue as it is when it starts";
    EXPECT_TRUE(current->isFinished());

    auto *next = new RoutinePass(&manager);
    manager.runRoutinePass(current, next);
    EXPECT_EQ(handed.size(), 2) << "no run twice";
    EXPECT_TRUE(next->isFinished());
}

TEST_F(AgentsManagerTest, TaskNotificationsArePostedOnlyWhenAuthorized)
{
    QSignalSpy posted(&manager, &AgentsManager::notificationPosted);
    manager.postTaskNotification(QStringLiteral("Ada Finished"), QStringLiteral("Write report"),
                                 QStringLiteral("agent_answer_01"), QStringLiteral("t1"));
    EXPECT_EQ(posted.count(), 0);
    manager.setNotificationsAuthorized(true);
    manager.postTaskNotification(QStringLiteral("Ada Finished"), QStringLiteral("Write report"),
                                 QStringLiteral("agent_answer_01"), QStringLiteral("t1"));
    manager.postTaskNotification(QStringLiteral("Ada Finished"), QStringLiteral("Write report"),
                                 QStringLiteral("agent_answer_02"), QStringLiteral("t1"));
    ASSERT_EQ(posted.count(), 2);
    const auto first = posted.at(0).first().value<LocalNotification>();
    const auto second = posted.at(1).first().value<LocalNotification>();
    EXPECT_EQ(first.category, QStringLiteral("taskFinish"));
    EXPECT_EQ(first.userInfo.value(QStringLiteral("taskId")).toString(), QStringLiteral("t1"));
    EXPECT_EQ(first.title, QStringLiteral("Ada Finished"));
    EXPECT_EQ(first.body, QStringLiteral("Write report"));
    EXPECT_NE(first.identifier, second.identifier);
}

TEST_F(AgentsManagerTest, TheGreetingIntroducesAnAgentThatKnowsSomethingAndSetsUpOneThatDoesNot)
{
    Agent blank(QStringLiteral("a1"));
    Agent instructed(QStringLiteral("a2"));
    instructed.setInstructions(QStringLiteral("Plan trips."));
    Agent remembering(QStringLiteral("a3"));
    remembering.memories()->setItems({AgentMemory{QUuid::createUuid(), QStringLiteral("x")}});
    QSignalSpy requested(&manager, &AgentsManager::hiddenTurnRequested);
    manager.greetingPrompt(blank);
    manager.greetingPrompt(instructed);
    manager.greetingPrompt(remembering);
    ASSERT_EQ(requested.count(), 3);
    EXPECT_EQ(requested.at(0).at(1).toString(), AgentsManager::setUpPrompt);
    EXPECT_EQ(requested.at(1).at(1).toString(), AgentsManager::introductionPrompt);
    EXPECT_EQ(requested.at(2).at(1).toString(), AgentsManager::introductionPrompt);
    for (Agent *agent : {&blank, &instructed, &remembering}) {
        BatchSaveManager::shared().forget(agent);
        BatchSaveManager::shared().forget(agent->memories());
    }
}

TEST(DefaultAgent, WithTheAgentsFeatureOnTheAgentsManagersStoreMakesAndGreetsIt)
{
    QTemporaryDir dir;
    Platform::Settings::setStandardFilePath(dir.filePath(QStringLiteral("settings.json")));
    UserManager users;
    users.setAuthUser(AuthUser{QStringLiteral("U1"), std::nullopt});
    WorkspaceManager workspaces;
    auto *team = new Workspace;
    team->setIsPersonal(false);
    workspaces.setWorkspaces({team});
    workspaces.setActiveWorkspace(team);
    FeatureManager features; // every feature on

    const struct
    {
        const char *name;
        bool withManager;
        bool managerHasStore;
        int agentsMade;
        int greetings;
    } cases[] = {
        {"with a manager and its store", true, true, 1, 1},
        {"with a manager without a store", true, false, 0, 0},
        {"without a manager", false, false, 0, 0},
    };
    for (const auto &c : cases) {
        DataManager dm;
        dm.setUserManager(&users);
        dm.setWorkspaceManager(&workspaces);
        dm.setFeatureManager(&features);
        AgentsManager agents;
        if (c.managerHasStore)
            agents.setDataManager(&dm);
        if (c.withManager)
            dm.setAgentsManager(&agents);
        QSignalSpy greeted(&agents, &AgentsManager::hiddenTurnRequested);
        dm.createDefaultAgent();
        ASSERT_EQ(dm.allAgents().size(), c.agentsMade) << c.name;
        EXPECT_EQ(greeted.count(), c.greetings) << c.name;
        if (c.agentsMade) {
            Agent *agent = dm.allAgents().begin().value();
            EXPECT_EQ(agent->name(), QStringLiteral("Tumbly"));
            EXPECT_TRUE(agent->isShared()) << "a team workspace";
            EXPECT_EQ(agent->workspaceId(), team->id());
            EXPECT_EQ(agent->conversation()->id(), agent->id() + QStringLiteral("_u1"));
            EXPECT_EQ(greeted.first().first().toString(), agent->id());
            EXPECT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(agent->id())) << "queued for saving at once";
        }
    }
}

TEST_F(AgentsManagerTest, ChatColorFallsBackToTheAgentsOwnForUnknownTexts)
{
    Platform::Settings::standard().setValue(QStringLiteral("agentChatColor"), QStringLiteral("Black"));
    EXPECT_EQ(manager.chatColor(), AgentChatColor::agent);
    manager.setChatColor(AgentChatColor::black);
    EXPECT_EQ(Platform::Settings::standard().value(QStringLiteral("agentChatColor")).toString(), QStringLiteral("black"));
    EXPECT_EQ(manager.chatColor(), AgentChatColor::black);
}
