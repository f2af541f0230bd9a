#include "Vostrel/agents/agentconversation.h"

#include "Vostrel/agents/agentactivitylabel.h"
#include "Vostrel/agents/agentcontextlines.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/clock.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

const Platform::Date start = *Platform::Date::parseISO8601(QStringLiteral("2026-01-01T10:00:00.000Z"));

AgentMessage message(int second, AgentMessage::Status status = AgentMessage::Status::completed,
                     AgentMessage::Role role = AgentMessage::Role::user, const QString &text = QStringLiteral("hi"))
{
    AgentMessage m;
    m.role = role;
    m.status = status;
    m.parts = {AgentMessage::textPart(text)};
    m.createdAt = start.addingSeconds(second);
    return m;
}

class ConversationTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        BatchSaveManager::shared().forget(&conversation);
    }
    Platform::ScopedManualClock clock{start};
    AgentConversation conversation{QStringLiteral("a1_u1"), AgentConversationKind::direct, QStringLiteral("u1"),
                                   QStringLiteral("w1")};
};

} // namespace

TEST_F(ConversationTest, TheNextRequestWaitsForTheEndOfAnInterruptedReply)
{
    AgentMessage interrupted = message(0, AgentMessage::Status::interrupted, AgentMessage::Role::assistant);
    interrupted.workDuration = 30;
    AgentMessage early = message(10, AgentMessage::Status::pending);
    AgentMessage onTime = message(30, AgentMessage::Status::pending);
    onTime.turnId = QUuid::createUuid();
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({interrupted, early, onTime});
    ASSERT_TRUE(conversation.nextRequest());
    EXPECT_EQ(conversation.nextRequest()->id, onTime.id);
    ASSERT_TRUE(conversation.placeholderReply());
    EXPECT_EQ(conversation.placeholderReply()->id, *onTime.turnId);
    EXPECT_EQ(conversation.waitingRequests().size(), 1);
    const QList<AgentMessage> shown = conversation.displayedMessages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(1).id, onTime.id);
}

TEST_F(ConversationTest, ARequestLeftWaitingTenSecondsIsStalledAndLosesItsPlaceholder)
{
    AgentMessage request = message(0, AgentMessage::Status::pending);
    request.turnId = QUuid::createUuid();
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({request});
    clock->advance(9999ms);
    EXPECT_FALSE(conversation.isStalled(request.id));
    EXPECT_TRUE(conversation.placeholderReply());
    clock->advance(1ms);
    EXPECT_TRUE(conversation.isStalled(request.id));
    EXPECT_FALSE(conversation.placeholderReply());

    // A message in progress means no next request: the timer of the next one is cancelled.
    AgentMessage next = message(1, AgentMessage::Status::pending);
    conversation.setMessages({message(0), message(1, AgentMessage::Status::inProgress, AgentMessage::Role::assistant), next});
    EXPECT_FALSE(conversation.nextRequest());
    clock->advance(20s);
    EXPECT_FALSE(conversation.isStalled(next.id));
}

TEST_F(ConversationTest, MessagesAreWrittenByComparingWithTheirStoredForms)
{
    AgentMessage kept = message(0);
    AgentMessage edited = message(1);
    AgentMessage removed = message(2);
    conversation.setSavedMessages({{kept.id, kept}, {edited.id, edited}, {removed.id, removed}});
    AgentMessage added = message(3);
    edited.parts = {AgentMessage::textPart(QStringLiteral("edited"))};
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({kept, edited, added});

    const QList<RowWrite> writes = conversation.rowWrites(QSet<QString>{QStringLiteral("messages")});
    ASSERT_EQ(writes.size(), 4);
    EXPECT_EQ(writes.at(0).table, QStringLiteral("conversations"));
    EXPECT_TRUE(writes.at(0).changes.isEmpty()) << "a change of messages alone leaves an existing row alone";
    EXPECT_EQ(writes.at(0).row.size(), 8);
    EXPECT_EQ(writes.at(1).id, added.idText()) << "new messages first";
    EXPECT_EQ(writes.at(2).id, edited.idText());
    EXPECT_EQ(writes.at(3).kind, RowWrite::Kind::Delete);
    EXPECT_EQ(writes.at(3).id, removed.idText());
    EXPECT_EQ(conversation.rowWrites(QSet<QString>{QStringLiteral("title")}).size(), 1) << "nothing left to write";
}

TEST_F(ConversationTest, AnInProgressMessageIsStoredWithoutStepOutputs)
{
    AgentMessage running = message(0, AgentMessage::Status::inProgress, AgentMessage::Role::assistant);
    AgentMessage::Part command;
    command.id = QStringLiteral("c");
    command.kind = AgentMessage::Part::Kind::command;
    command.status = AgentMessage::Part::Status::inProgress;
    command.output = QStringLiteral("secret output");
    running.parts.append(command);
    std::optional<RowWrite> write = conversation.messageRowWrite(running, QStringLiteral("u1"));
    ASSERT_TRUE(write);
    EXPECT_FALSE(write->row.value(QStringLiteral("parts")).toString().contains(QStringLiteral("secret output")));
    running.finish(std::nullopt);
    write = conversation.messageRowWrite(running, QStringLiteral("u1"));
    EXPECT_TRUE(write->row.value(QStringLiteral("parts")).toString().contains(QStringLiteral("secret output")));
}

TEST_F(ConversationTest, AnApprovalIsAnsweredOnceAndTheFirstAnswerStands)
{
    AgentMessage asking = message(0, AgentMessage::Status::inProgress, AgentMessage::Role::assistant);
    AgentMessage::Part part;
    part.id = QStringLiteral("p");
    part.kind = AgentMessage::Part::Kind::command;
    part.status = AgentMessage::Part::Status::approvalRequested;
    part.approvalId = QStringLiteral("call-1");
    asking.parts = {part};
    conversation.setSavedMessages({{asking.id, asking}});
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({asking});
    conversation.setAutoSaveEnabled(true);
    conversation.answerApproval(QStringLiteral("call-1"), true);
    conversation.answerApproval(QStringLiteral("call-1"), false);
    EXPECT_EQ(conversation.messages().first().approvalAnswers.value(QStringLiteral("call-1")), true);
    EXPECT_EQ(conversation.savedMessages().value(asking.id).approvalAnswers.value(QStringLiteral("call-1")), true);
    EXPECT_TRUE(conversation.messageRowWrites(QStringLiteral("u1")).isEmpty())
        << "the answer is written on its own, not with the next save";
}

TEST_F(ConversationTest, MergeKeepsRunningRepliesUnsavedEditsAndLoadedPages)
{
    const QUuid running = QUuid::createUuid();
    AgentMessage page = message(0);
    AgentMessage first = message(10);
    AgentMessage streaming = message(20, AgentMessage::Status::inProgress, AgentMessage::Role::assistant,
                                     QStringLiteral("local text"));
    streaming.turnId = running;
    AgentMessage gone = message(30);
    conversation.setSavedMessages({{page.id, page}, {first.id, first}, {gone.id, gone}});
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({page, first, streaming, gone});
    conversation.setHasEarlierMessages(true);

    AgentMessage older = streaming;
    older.parts = {AgentMessage::textPart(QStringLiteral("older"))};
    AgentMessage arrived = message(40, AgentMessage::Status::completed, AgentMessage::Role::assistant);
    AgentConversation fresh(conversation.id(), AgentConversationKind::direct, QStringLiteral("u1"), std::nullopt,
                            QString(), {first, older, arrived});
    fresh.setHasEarlierMessages(true);
    conversation.setAutoSaveEnabled(true);
    conversation.mergeMessages(fresh, {running});

    QList<QUuid> ids;
    for (const AgentMessage &m : conversation.messages())
        ids.append(m.id);
    EXPECT_EQ(ids, (QList<QUuid>{page.id, first.id, streaming.id, arrived.id}));
    EXPECT_EQ(conversation.messages().at(2).parts, streaming.parts);
    EXPECT_TRUE(conversation.hasEarlierMessages());
    EXPECT_FALSE(conversation.savedMessages().contains(gone.id)) << "vanished without a local change: forgotten";
    EXPECT_TRUE(conversation.autoSaveEnabled());
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty()) << "a merge queues no save";

    QSignalSpy changed(&conversation, &AgentConversation::messagesChanged);
    conversation.mergeMessages(fresh, {running});
    EXPECT_EQ(changed.count(), 0) << "an equal result notifies nobody";
}

TEST_F(ConversationTest, AMessageThatDidNotReadIsNoDeletion)
{
    AgentMessage stored = message(0);
    conversation.setSavedMessages({{stored.id, stored}});
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({stored});
    AgentConversation fresh(conversation.id());
    fresh.setUnreadMessageIds({stored.id});
    conversation.mergeMessages(fresh, {});
    ASSERT_EQ(conversation.messages().size(), 1);
    EXPECT_EQ(conversation.messages().first().id, stored.id);
}

TEST(MessageOrder, UserBeforeAssistantThenIdText)
{
    AgentMessage user = message(0);
    AgentMessage assistant = message(0, AgentMessage::Status::completed, AgentMessage::Role::assistant);
    EXPECT_TRUE(AgentConversation::messageSortsBefore(user, assistant));
    EXPECT_FALSE(AgentConversation::messageSortsBefore(assistant, user));
    AgentMessage a = message(0);
    AgentMessage b = message(0);
    a.id = QUuid::fromString(QStringLiteral("0a000000-0000-0000-0000-000000000000"));
    b.id = QUuid::fromString(QStringLiteral("b0000000-0000-0000-0000-000000000000"));
    EXPECT_TRUE(AgentConversation::messageSortsBefore(a, b));
    EXPECT_FALSE(AgentConversation::messageSortsBefore(a, a));
}

TEST(ConversationContext, NoReplyAndPendingMessagesAreLeftOutAndTextsAreCut)
{
    Platform::ScopedManualClock clock{start};
    AgentConversation group(QStringLiteral("g1"), AgentConversationKind::group, QStringLiteral("u1"), std::nullopt,
                            QString());
    EXPECT_EQ(group.contextLabel(), QStringLiteral("Group \"\""));
    AgentCall call;
    call.createdAt = start.addingSeconds(5);
    call.transcript = AgentCallTranscript{{{AgentMessageRole::user, QStringLiteral("hello")},
                                           {AgentMessageRole::assistant, QStringLiteral("there")}}};
    AgentCall late = call;
    late.createdAt = start.addingSeconds(61);
    group.setAutoSaveEnabled(false);
    group.setCalls({call, late});

    AgentMessage declined = message(1, AgentMessage::Status::completed, AgentMessage::Role::assistant,
                                    QStringLiteral(" \nNO_REPLY\n"));
    declined.addAgentMessagePart(QStringLiteral("hidden"), QStringLiteral("a2"));
    AgentMessage handoff = message(2, AgentMessage::Status::completed, AgentMessage::Role::assistant,
                                   QStringLiteral("eleven char"));
    handoff.replyToAgentId = QStringLiteral("a1");
    handoff.addAgentMessagePart(QStringLiteral("for b"), QStringLiteral("b"));
    AgentMessage pending = message(3, AgentMessage::Status::pending);
    AgentMessage sameInstant = message(5);
    const auto name = [](const QString &id) -> QString { return QStringLiteral("Agent ") + id; };
    const QList<AgentContextLines::Entry> lines = AgentContextLines::contextLines(
        {declined, handoff, pending, sameInstant}, start.addingSeconds(60), 5, group, name);
    QStringList texts;
    for (const AgentContextLines::Entry &entry : lines)
        texts.append(entry.line);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Assistant to Agent b: for b"),
                                  QStringLiteral("Assistant to Agent a1: eleve"), QStringLiteral("User: hi"),
                                  QStringLiteral("Voice call:\nUser:")}));
}

TEST(ActivityLabelOfConversation, FollowsTheMessageInProgress)
{
    Platform::ScopedManualClock clock{start};
    AgentConversation conversation(QStringLiteral("c"));
    clock->advance(2s);
    AgentMessage running = message(0, AgentMessage::Status::inProgress, AgentMessage::Role::assistant);
    running.parts = {};
    conversation.setAutoSaveEnabled(false);
    conversation.setMessages({running});
    clock->advance(0ms);
    EXPECT_EQ(conversation.activityLabel()->text(), QStringLiteral("Thinking"));
}
