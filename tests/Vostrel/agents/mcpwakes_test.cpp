#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskactivity.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"

#include "support/backendpeer.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

QCoro::Task<> collect(QCoro::Task<bool> task, std::optional<bool> *out)
{
    *out = co_await task;
}

TaskActivity agentActivity(const QString &id, const QString &name, std::optional<QString> agentId = std::nullopt,
                           QList<TaskActivityStep> steps = {})
{
    return TaskActivity(id, QStringLiteral("t1"), std::nullopt,
                        TaskActivity::Kind::agent(TaskAgentActivity(TaskAgentIdentity(name, agentId), steps)),
                        Platform::Clock::current().now());
}

TaskAssignment outside(const QString &name, std::optional<Platform::Date> delegatedAt = std::nullopt)
{
    return TaskAssignment(std::nullopt, TaskAssignment::AIAssignee::mcpAgent(name), delegatedAt);
}

MCPConnection connectionWith(QList<MCPAgent> agents)
{
    MCPConnection connection;
    connection.grant.client.id = QUuid::createUuid();
    connection.grant.client.name = QStringLiteral("Client");
    connection.agents = std::move(agents);
    return connection;
}

class MCPWakesTest : public ::testing::Test
{
protected:
    MCPWakesTest()
    {
        task.setId(QStringLiteral("t1"));
        users.setProfile(std::make_unique<UserProfile>());
        manager.setUserManager(&users);
        manager.setConnections({connectionWith({hook, checker, MCPAgent{"Silent", std::nullopt, std::nullopt}})});
    }
    ~MCPWakesTest() override
    {
        BatchSaveManager::shared().forget(&task);
        BatchSaveManager::shared().forget(users.profile());
        client.setSession(std::nullopt);
    }

    void useBackend()
    {
        client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")});
        users.setBackendClient(&client);
    }

    Platform::ScopedManualClock clock;
    MCPAgent hook{"Hook", QStringLiteral("Claude"), MCPAgent::Delivery::webhook};
    MCPAgent checker{"Checker", std::nullopt, MCPAgent::Delivery::check};
    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    UserManager users;
    MCPManager manager;
    Task task;
};

} // namespace

TEST(MCPDelegation, WhoWaitsForAnOutsideAgent)
{
    const auto date = Platform::Date::now();
    const struct
    {
        TaskAssignment assignment;
        StatusCategory category;
        bool pending;
    } cases[] = {
        {outside("Hook"), StatusCategory::notStarted, true},
        {outside("Hook"), StatusCategory::review, true},
        {outside("Hook"), StatusCategory::active, false},
        {outside("Hook"), StatusCategory::done, false},
        {outside("Hook"), StatusCategory::cancelled, false},
        {outside("Hook", date), StatusCategory::notStarted, false},
        {TaskAssignment(std::nullopt, TaskAssignment::AIAssignee::agent("own"), std::nullopt), StatusCategory::notStarted, false},
        {TaskAssignment(), StatusCategory::review, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MCPManager::isPendingOutsideDelegation(c.assignment, c.category), c.pending);
}

TEST_F(MCPWakesTest, APromptIsCopiedOnlyForAgentsThatCannotBeWoken)
{
    EXPECT_FALSE(manager.needsCopiedPrompt(outside("Hook"), StatusCategory::review));
    EXPECT_EQ(manager.wakeableAgent(QStringLiteral("Hook")), hook);
    EXPECT_TRUE(manager.needsCopiedPrompt(outside("Silent"), StatusCategory::review)) << "no delivery";
    EXPECT_TRUE(manager.needsCopiedPrompt(outside("Stranger"), StatusCategory::review)) << "not connected";
    EXPECT_FALSE(manager.needsCopiedPrompt(outside("Stranger"), StatusCategory::active)) << "not waiting";
    EXPECT_FALSE(manager.wakeableAgent(std::nullopt));
    manager.setAgentEnabled(false, QStringLiteral("Hook"));
    EXPECT_TRUE(manager.needsCopiedPrompt(outside("Hook"), StatusCategory::review)) << "switched off";
}

TEST_F(MCPWakesTest, ANewActivityOfTheAgentAnswersTheWakeBeforeTheWindowEnds)
{
    task.setActivities({agentActivity("old", "Hook")});
    std::optional<bool> answered;
    auto running = collect(manager.wake(hook, &task), &answered);
    ASSERT_EQ(manager.wakes().size(), 1);
    EXPECT_EQ(manager.wakes()[0].agent, TaskAgentIdentity("Hook", std::nullopt, QStringLiteral("Claude")));
    EXPECT_EQ(manager.pendingWakes(task).size(), 1);

    clock->advance(20s);
    // A step on an activity known at the wake, another outside agent, and an own agent of the
    // same name do not answer it.
    task.setActivities({agentActivity("old", "Hook", std::nullopt, {TaskActivityStep("more", clock->now())}),
                        agentActivity("other", "Someone"), agentActivity("own", "Hook", QStringLiteral("agent-1"))});
    EXPECT_EQ(manager.pendingWakes(task).size(), 1);

    clock->advance(10s);
    QList<TaskActivity> activities = task.activities();
    activities << agentActivity("new", "Hook");
    task.setActivities(activities);
    EXPECT_TRUE(manager.pendingWakes(task).isEmpty()) << "answered before the window is over";
    EXPECT_EQ(manager.wakes().size(), 1);
    EXPECT_FALSE(answered);

    clock->advance(30s);
    EXPECT_EQ(answered, true);
    EXPECT_TRUE(manager.wakes().isEmpty());
    EXPECT_FALSE(manager.unresponsiveAgent());
}

TEST_F(MCPWakesTest, AnAgentThatDoesNotStartIsFlaggedUnlessItChecksOnItsOwn)
{
    std::optional<bool> first;
    std::optional<bool> second;
    auto a = collect(manager.wake(hook, &task), &first);
    auto b = collect(manager.wake(checker, &task), &second);
    EXPECT_EQ(manager.wakes().size(), 2);
    clock->advance(59s);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    clock->advance(1s);
    EXPECT_EQ(first, false);
    EXPECT_EQ(second, true);
    EXPECT_EQ(manager.unresponsiveAgent(), QStringLiteral("Hook"));
    EXPECT_TRUE(manager.wakes().isEmpty());
}

TEST_F(MCPWakesTest, AFailedDelegationFlagsTheAgentAtOnce)
{
    useBackend();
    peer.setFunctionReply("delegate-task", R"({"error":{"code":"no_route","message":"The agent has no delivery."}})", 400);
    task.setActivities({agentActivity("old", "Hook")});
    std::optional<bool> answered;
    auto running = collect(manager.delegateAndWake(hook, &task, &users), &answered);
    EXPECT_EQ(manager.wakes().size(), 1) << "the agent shows as busy while the call is out";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 10000));
    EXPECT_EQ(answered, false);
    EXPECT_EQ(manager.unresponsiveAgent(), QStringLiteral("Hook"));
    EXPECT_TRUE(manager.wakes().isEmpty());
    const auto calls = peer.functionRequests("delegate-task");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(calls[0].body).object(), (QJsonObject{{"agent", "Hook"}, {"taskId", "t1"}}));
}

TEST_F(MCPWakesTest, ADeliveredTaskIsJudgedAfterTheWindow)
{
    useBackend();
    std::optional<bool> answered;
    auto running = collect(manager.delegateAndWake(hook, &task, &users), &answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.functionRequests("delegate-task").size() == 1; }, 10000));
    task.setActivities({agentActivity("first", "Hook")});
    // The window starts once the reply is in; the clock moves in small steps until it has
    // passed (the call's own time-out is far later).
    const auto start = clock->monotonic();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        clock->advance(500ms);
        return answered.has_value() || clock->monotonic() - start > 140s;
    }, 30000));
    EXPECT_EQ(answered, true);
    EXPECT_FALSE(manager.unresponsiveAgent());
    EXPECT_TRUE(manager.wakes().isEmpty());
}

TEST_F(MCPWakesTest, WithoutAUserManagerNothingIsSentAndTheWakeIsStillJudged)
{
    manager.setUserManager(nullptr);
    std::optional<bool> answered;
    auto running = collect(manager.delegateAndWake(hook, &task, nullptr), &answered);
    EXPECT_FALSE(answered);
    clock->advance(60s);
    EXPECT_EQ(answered, false);
    EXPECT_EQ(manager.unresponsiveAgent(), QStringLiteral("Hook"));
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(MCPWakesTest, RemovingAWakeTakesEveryEqualOneAndKeepsTheOthersInOrder)
{
    MCPWake a{"t1", TaskAgentIdentity("A"), {}, clock->now()};
    MCPWake b{"t2", TaskAgentIdentity("B"), {"x"}, clock->now()};
    MCPWake c{"t1", TaskAgentIdentity("C"), {}, clock->now()};
    manager.setWakes({a, b, a, c});
    manager.removeWake(a);
    EXPECT_EQ(manager.wakes(), (QList<MCPWake>{b, c}));
}

TEST_F(MCPWakesTest, NamesAreComparedAsCanonicalText)
{
    const MCPAgent cafe{QStringLiteral("Caf\u00e9"), std::nullopt, MCPAgent::Delivery::webhook};
    std::optional<bool> answered;
    auto running = collect(manager.wake(cafe, &task), &answered);
    task.setActivities({agentActivity("x", QStringLiteral("cafe\u0301"))});
    EXPECT_EQ(manager.pendingWakes(task).size(), 1) << "letter case counts";
    task.setActivities({agentActivity("y", QStringLiteral("Cafe\u0301"))});
    EXPECT_TRUE(manager.pendingWakes(task).isEmpty());
    clock->advance(60s);
    EXPECT_EQ(answered, true);
}
