#include "Vostrel/agents/mcpmanager.h"

#include "Vostrel/store/taskstorefixture.h"

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

// Delegations without a user manager: nothing is sent, the wake is judged after the window.
class MCPDelegationTest : public TaskStoreTest
{
protected:
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        mcp.setDataManager(&manager);
        task = addTask();
        settle();
    }

    void addActivity(const QString &id, const QString &name)
    {
        QList<TaskActivity> activities = task->activities();
        activities << TaskActivity(id, task->id(), std::nullopt,
                                   TaskActivity::Kind::agent(TaskAgentActivity(TaskAgentIdentity(name))), clock->now());
        task->setActivities(activities);
    }

    MCPManager mcp;
    MCPAgent hook{QStringLiteral("Hook"), std::nullopt, MCPAgent::Delivery::webhook};
    MCPAgent checker{QStringLiteral("Checker"), std::nullopt, MCPAgent::Delivery::check};
    Task *task = nullptr;
};

} // namespace

TEST_F(MCPDelegationTest, AnUnansweredDelegationFlagsTheAgentAndRestoresTheStatus)
{
    mcp.delegateTask(*task, hook);
    EXPECT_EQ(task->status(), active) << "active as soon as the delegation starts";
    EXPECT_EQ(mcp.wakes().size(), 1);
    clock->advance(59s);
    EXPECT_EQ(task->status(), active);
    EXPECT_FALSE(mcp.unresponsiveAgent());
    clock->advance(1s);
    EXPECT_EQ(mcp.unresponsiveAgent(), QStringLiteral("Hook"));
    EXPECT_EQ(task->status(), todo);
    EXPECT_TRUE(mcp.wakes().isEmpty());
}

TEST_F(MCPDelegationTest, AnAnsweredOrCheckingAgentKeepsTheTaskActive)
{
    mcp.delegateTask(*task, hook);
    clock->advance(30s);
    addActivity(QStringLiteral("a1"), QStringLiteral("Hook"));
    EXPECT_TRUE(mcp.pendingWakes(*task).isEmpty());
    clock->advance(30s);
    EXPECT_FALSE(mcp.unresponsiveAgent());
    EXPECT_EQ(task->status(), active);

    Task *other = addTask(QStringLiteral("Other"));
    settle();
    mcp.delegateTask(*other, checker);
    clock->advance(60s);
    EXPECT_FALSE(mcp.unresponsiveAgent());
    EXPECT_EQ(other->status(), active);
}

TEST_F(MCPDelegationTest, ATaskMovedElsewhereMeanwhileKeepsItsNewStatus)
{
    mcp.delegateTask(*task, hook);
    manager.setStatus({task}, *done);
    settle();
    clock->advance(60s);
    settle();
    EXPECT_EQ(mcp.unresponsiveAgent(), QStringLiteral("Hook"));
    EXPECT_EQ(task->status(), done);
}
