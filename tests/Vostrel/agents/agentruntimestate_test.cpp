#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentchangesource.h"
#include "Vostrel/agents/agentruntimestate.h"
#include "Vostrel/calendar/datachange.h"
#include "Vostrel/store/batchsavemanager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;

namespace {

DataChange *change(Agent &agent, const QString &entity, std::optional<QUuid> source)
{
    auto *result = new DataChange(DataChangeOperation::edit, entity, DataChangeTask{}, &agent);
    result->setSourceId(source);
    return result;
}

struct AgentFixture : ::testing::Test
{
    ~AgentFixture() override { BatchSaveManager::shared().forget(agent.get()); }
    std::unique_ptr<Agent> agent = std::make_unique<Agent>();
};

} // namespace

TEST_F(AgentFixture, ANewAgentHasAnEmptyRuntimeStateThatStaysTheSameObject)
{
    AgentRuntimeState &state = agent->runtimeState();
    EXPECT_EQ(state.runtime, nullptr);
    EXPECT_FALSE(state.sessionId);
    EXPECT_FALSE(state.deliveredContext);
    EXPECT_TRUE(state.approvals.isEmpty());
    EXPECT_EQ(state.interruption, nullptr);
    EXPECT_EQ(state.idleShutdown, nullptr);
    EXPECT_FALSE(state.statusRequestedAt);

    state.sessionId = u"s-1"_qs;
    Agent fresh(agent->id());
    agent->updateValues(fresh);
    EXPECT_EQ(&agent->runtimeState(), &state);
    EXPECT_EQ(agent->runtimeState().sessionId, u"s-1"_qs);
    BatchSaveManager::shared().forget(&fresh);
}

TEST_F(AgentFixture, AChangeSourceGathersTheChangesOfOneReplyInTheAgentsOrder)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    DataChange *a = change(*agent, u"a"_qs, second);
    DataChange *b = change(*agent, u"b"_qs, first);
    DataChange *c = change(*agent, u"c"_qs, std::nullopt);
    DataChange *d = change(*agent, u"d"_qs, second);
    agent->setChanges({a, b, c, d});

    EXPECT_EQ((AgentChangeSource{second, agent.get()}.changes()), (QList<DataChange *>{a, d}));
    EXPECT_EQ((AgentChangeSource{first, agent.get()}.changes()), (QList<DataChange *>{b}));
    EXPECT_TRUE((AgentChangeSource{QUuid::createUuid(), agent.get()}.changes().isEmpty()));
    EXPECT_TRUE((AgentChangeSource{QUuid(), agent.get()}.changes().isEmpty())) << "changes without a source never match";

    // The list follows the agent's order and a source set later.
    c->setSourceId(second);
    agent->setChanges({d, c, b, a});
    EXPECT_EQ((AgentChangeSource{second, agent.get()}.changes()), (QList<DataChange *>{d, c, a}));

    AgentChangeSource orphan{second, agent.get()};
    agent.reset();
    EXPECT_TRUE(orphan.changes().isEmpty());
}
