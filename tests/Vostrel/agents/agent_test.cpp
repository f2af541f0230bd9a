#include "Vostrel/agents/agent.h"

#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/clock.h"

#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

bool queued(const BatchSaveable *record, const QString &field)
{
    for (const PendingSave &pending : BatchSaveManager::shared().pendingSaves()) {
        if (pending.object == record)
            return !pending.fields || pending.fields->contains(field);
    }
    return false;
}

void forgetAll(Agent &agent)
{
    BatchSaveManager &saves = BatchSaveManager::shared();
    for (BatchSaveable *record : std::initializer_list<BatchSaveable *>{
             &agent, agent.conversation(), agent.memories(), agent.routines(), agent.session()})
        saves.forget(record);
}

AgentMessage reply(AgentMessage::Status status, QList<AgentMessage::Part> parts = {})
{
    AgentMessage message;
    message.role = AgentMessage::Role::assistant;
    message.status = status;
    message.parts = std::move(parts);
    return message;
}

AgentMessage::Part part(AgentMessage::Part::Kind kind, AgentMessage::Part::Status status,
                        std::optional<QString> approvalId = std::nullopt)
{
    AgentMessage::Part p;
    p.id = QStringLiteral("p");
    p.kind = kind;
    p.status = status;
    p.approvalId = std::move(approvalId);
    return p;
}

} // namespace

TEST(AgentRecord, SavedPropertiesQueueTheirFieldOnlyWhenTheyChangeAndAutoSaveIsOn)
{
    Platform::ScopedManualClock clock;
    Agent agent(QStringLiteral("a1"), QStringLiteral("u1"));
    QSignalSpy named(&agent, &Agent::nameChanged);
    agent.setName(QStringLiteral("Ada"));
    EXPECT_EQ(named.count(), 1);
    EXPECT_TRUE(queued(&agent, QStringLiteral("name")));
    forgetAll(agent);
    agent.setName(QStringLiteral("Ada"));
    EXPECT_EQ(named.count(), 1) << "an equal name notifies nobody";
    EXPECT_FALSE(queued(&agent, QStringLiteral("name")));

    agent.setWorkspaceId(QStringLiteral("w1"));
    EXPECT_FALSE(queued(&agent, QStringLiteral("workspaceId"))) << "stored with full rows only";
    agent.setAutoSaveEnabled(false);
    agent.setBrain(AgentBrain{true, QStringLiteral("x"), AgentEffort::max, true});
    EXPECT_FALSE(queued(&agent, QStringLiteral("brain")));

    Agent fresh(QStringLiteral("a1"), QStringLiteral("u1"));
    fresh.setAutoSaveEnabled(false);
    fresh.setRules(AgentRules{AgentPermission::askBeforeActing, true, false});
    agent.updateValues(fresh);
    EXPECT_FALSE(agent.autoSaveEnabled()) << "updateValues restores the flag it found";
    EXPECT_EQ(agent.rules(), fresh.rules());
    agent.setAutoSaveEnabled(true);
    fresh.setVoice(AgentVoice::mira);
    agent.updateValues(fresh);
    EXPECT_EQ(agent.voice(), AgentVoice::mira);
    EXPECT_FALSE(queued(&agent, QStringLiteral("voice"))) << "a refresh queues nothing";
    forgetAll(agent);
    forgetAll(fresh);
}

TEST(AgentRecord, DefaultCompanionsBelongToTheCreator)
{
    Platform::ScopedManualClock clock;
    Agent agent(QStringLiteral("a1"), QStringLiteral("u1"));
    EXPECT_EQ(agent.conversation()->id(), QStringLiteral("a1_u1"));
    EXPECT_EQ(agent.conversation()->kind(), AgentConversationKind::direct);
    EXPECT_EQ(agent.conversation()->participantAgentIds(), QStringList{QStringLiteral("a1")});
    EXPECT_EQ(agent.memories()->id(), QStringLiteral("a1_u1"));
    EXPECT_TRUE(agent.routines()->proactivity().isEnabled);
    EXPECT_FALSE(agent.session()->deviceId());
    EXPECT_FALSE(agent.isSessionOnThisDevice(QStringLiteral("d1")));
    EXPECT_EQ(Agent(QStringLiteral("a2")).conversation()->id(), QStringLiteral("a2_"));
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty()) << "construction queues nothing";
}

TEST(AgentRecord, DisplayNameReplacesOnlyTheEmptyName)
{
    Agent agent(QStringLiteral("a1"));
    agent.setAutoSaveEnabled(false);
    EXPECT_EQ(agent.displayName(), QStringLiteral("New Agent"));
    agent.setName(QStringLiteral(" "));
    EXPECT_EQ(agent.displayName(), QStringLiteral(" "));
}

TEST(AgentRecord, AvatarStateFollowsTheCurrentReplyOrTheLastSettledMessage)
{
    using Kind = AgentMessage::Part::Kind;
    using PartStatus = AgentMessage::Part::Status;
    const struct
    {
        const char *name;
        QList<AgentMessage> messages;
        AgentAvatarState state;
    } cases[] = {
        {"empty", {}, AgentAvatarState::idle},
        {"a user message", {[] { AgentMessage m; m.status = AgentMessage::Status::completed; return m; }()},
         AgentAvatarState::idle},
        {"a completed reply", {reply(AgentMessage::Status::completed)}, AgentAvatarState::finished},
        {"an interrupted reply", {reply(AgentMessage::Status::interrupted)}, AgentAvatarState::failed},
        {"a running web search",
         {reply(AgentMessage::Status::inProgress, {part(Kind::webSearch, PartStatus::inProgress)})},
         AgentAvatarState::searching},
        {"waiting for approval",
         {reply(AgentMessage::Status::inProgress,
                {part(Kind::text, PartStatus::completed), part(Kind::command, PartStatus::approvalRequested)})},
         AgentAvatarState::waiting},
    };
    for (const auto &c : cases) {
        Agent agent(QStringLiteral("a1"), QStringLiteral("u1"));
        agent.conversation()->setAutoSaveEnabled(false);
        agent.conversation()->setMessages(c.messages);
        if (!c.messages.isEmpty() && c.messages.last().status == AgentMessage::Status::inProgress)
            agent.setTurn(new AgentTurn(QUuid::createUuid(), agent.conversation(), std::nullopt, std::nullopt,
                                        c.messages.last().id));
        EXPECT_EQ(agent.avatarState(), c.state) << c.name;
    }
}

TEST(AgentRecord, PendingApprovalsAreTheUnansweredRequestsOfTheCurrentReply)
{
    using Kind = AgentMessage::Part::Kind;
    using PartStatus = AgentMessage::Part::Status;
    Agent agent(QStringLiteral("a1"), QStringLiteral("u1"));
    AgentMessage message = reply(AgentMessage::Status::inProgress,
                                 {part(Kind::command, PartStatus::approvalRequested, QStringLiteral("x")),
                                  part(Kind::edit, PartStatus::approvalRequested, QStringLiteral("y")),
                                  part(Kind::tool, PartStatus::approvalRequested)});
    message.approvalAnswers.insert(QStringLiteral("x"), true);
    agent.conversation()->setAutoSaveEnabled(false);
    agent.conversation()->setMessages({message});
    const QList<AgentMessage::Part> pending = agent.pendingApprovals();
    ASSERT_EQ(pending.size(), 2) << "answered ones are left out, one without an id is unanswered";
    EXPECT_EQ(pending.at(0).approvalId, QStringLiteral("y"));
    EXPECT_FALSE(pending.at(1).approvalId);
}

TEST(AgentRecord, LatestReplyIsTheNewestCompletedAnswerToTheUser)
{
    Agent agent(QStringLiteral("a1"), QStringLiteral("u1"));
    AgentMessage toUser = reply(AgentMessage::Status::completed);
    AgentMessage toAgent = reply(AgentMessage::Status::completed);
    toAgent.replyToAgentId = QStringLiteral("a2");
    agent.conversation()->setAutoSaveEnabled(false);
    agent.conversation()->setMessages({toUser, toAgent, reply(AgentMessage::Status::failed)});
    ASSERT_TRUE(agent.latestReply());
    EXPECT_EQ(agent.latestReply()->id, toUser.id);
    EXPECT_TRUE(agent.isUnseenReply(toUser));
    agent.conversation()->setLastSeenReplyId(toUser.id);
    EXPECT_FALSE(agent.isUnseenReply(toUser));
}

TEST(AgentRecord, JsonKeepsStoredValuesAndFallsBackOnlyWhereAllowed)
{
    Platform::ScopedManualClock clock;
    Agent agent(QStringLiteral("a1"));
    agent.setAutoSaveEnabled(false);
    agent.setName(QStringLiteral("Ada"));
    agent.setVoice(AgentVoice::orion);
    const QJsonObject json = agent.toJson().toObject();
    EXPECT_FALSE(json.contains(QStringLiteral("createdBy")));
    EXPECT_TRUE(json.value(QStringLiteral("deletedAt")).isNull());
    auto decoded = Agent::fromJson(json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)->voice(), AgentVoice::orion);
    EXPECT_EQ((*decoded)->rank(), agent.rank());

    QJsonObject bare = json;
    bare.remove(QStringLiteral("voice"));
    bare.remove(QStringLiteral("rank"));
    bare.remove(QStringLiteral("isShared"));
    decoded = Agent::fromJson(bare);
    ASSERT_TRUE(decoded);
    EXPECT_EQ((*decoded)->voice(), AgentVoice::erato);
    EXPECT_FALSE((*decoded)->rank().isEmpty());
    EXPECT_FALSE((*decoded)->isShared());
    bare.remove(QStringLiteral("title"));
    EXPECT_FALSE(Agent::fromJson(bare));
}

TEST(AgentRecord, ColumnsOfAChangeSetAreExactlyThoseOfTheChangedProperties)
{
    Platform::ScopedManualClock clock;
    Agent agent(QStringLiteral("a1"));
    const struct
    {
        const char *name;
        ChangeSet changed;
        QStringList columns;
    } cases[] = {
        {"name and title", QSet<QString>{QStringLiteral("name"), QStringLiteral("title")},
         {QStringLiteral("name"), QStringLiteral("title")}},
        {"empty", QSet<QString>{}, {}},
    };
    for (const auto &c : cases) {
        const QList<RowWrite> writes = agent.rowWrites(c.changed);
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(writes.first().changes.keys(), c.columns) << c.name;
        EXPECT_EQ(writes.first().row.size(), 16) << c.name;
    }
    const QList<RowWrite> unknown = agent.rowWrites(QSet<QString>{QStringLiteral("conversation")});
    EXPECT_EQ(unknown.first().changes.size(), 15);
    EXPECT_EQ(agent.rowWrites(std::nullopt).first().changes, unknown.first().changes);
}
