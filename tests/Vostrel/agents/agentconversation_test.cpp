#include "Vostrel/agents/agentconversation.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutinerun.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/batchsavemanager.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

AgentMessage message(const QString &id, int minute, const QString &text = QStringLiteral("text"),
                     std::optional<QString> turnId = std::nullopt, const QString &role = QStringLiteral("user"))
{
    AgentMessage m;
    m.id = id;
    m.role = role;
    m.status = QStringLiteral("done");
    m.parts = QJsonArray{QJsonObject{{QStringLiteral("text"), text}}};
    m.turnId = std::move(turnId);
    m.createdAt = Platform::Date::parseISO8601(QStringLiteral("2026-01-01T10:00:00.000Z"))
                      ->addingMicroseconds(qint64(minute) * 60'000'000);
    return m;
}

std::unique_ptr<AgentConversation> conversation(const QList<AgentMessage> &messages)
{
    auto c = std::make_unique<AgentConversation>(QStringLiteral("c1"));
    c->setAutoSaveEnabled(false);
    c->setMessages(messages);
    return c;
}

QStringList texts(const AgentConversation &c)
{
    QStringList result;
    for (const AgentMessage &m : c.messages())
        result << m.id + QLatin1Char(':') + m.parts.first().toObject().value(QStringLiteral("text")).toString();
    return result;
}

Platform::RowCursor groupRow(const QString &participants, const QString &messages, const QString &calls = QStringLiteral("[]"))
{
    return Platform::RowCursor(
        {QStringLiteral("id"), QStringLiteral("user_id"), QStringLiteral("workspace_id"), QStringLiteral("kind"),
         QStringLiteral("title"), QStringLiteral("prompt"), QStringLiteral("last_seen_reply_id"), QStringLiteral("calls"),
         QStringLiteral("created_at"), QStringLiteral("viewer_id"), QStringLiteral("participants"),
         QStringLiteral("conversation_messages"), QStringLiteral("conversation_has_earlier_messages")},
        {QStringLiteral("g1"), QStringLiteral("u1"), QStringLiteral("w1"), QStringLiteral("group"), QStringLiteral("Team"),
         QVariant(), QVariant(), calls, QStringLiteral("2026-01-01T10:00:00.000Z"), QStringLiteral("u1"), participants,
         messages, 1});
}

} // namespace

TEST(AgentConversationMerge, FreshMessagesWinExceptThoseOfRunningTurns)
{
    const QUuid running = QUuid::createUuid();
    const QString runningText = running.toString(QUuid::WithoutBraces);
    const QString stoppedText = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const struct
    {
        const char *name;
        QList<AgentMessage> cached;
        QList<AgentMessage> fresh;
        bool keepLocal;
        QStringList expected;
    } cases[] = {
        {"fresh replaces cached", {message("m1", 1, "old")}, {message("m1", 1, "new"), message("m2", 2)}, false,
         {"m1:new", "m2:text"}},
        {"a message gone from the rows goes", {message("m1", 1), message("m2", 2)}, {message("m2", 2)}, false,
         {"m2:text"}},
        {"a running turn's message keeps this device's text",
         {message("r", 3, "streamed here", runningText, "assistant")},
         {message("m1", 1), message("r", 3, "stored", runningText, "assistant")}, false,
         {"m1:text", "r:streamed here"}},
        {"a running turn's message missing from the rows stays, in order",
         {message("r", 2, "streamed", runningText, "assistant")}, {message("m1", 1), message("m3", 3)}, false,
         {"m1:text", "r:streamed", "m3:text"}},
        {"a reply sorts after the question of the same instant",
         {message("r", 1, "streamed", runningText, "assistant")}, {message("q", 1)}, false, {"q:text", "r:streamed"}},
        {"a finished turn takes the rows", {message("r", 3, "local", stoppedText, "assistant")},
         {message("r", 3, "stored", stoppedText, "assistant")}, false, {"r:stored"}},
        {"messages waiting to be written stay", {message("m1", 1), message("local", 5)}, {message("m1", 1)}, true,
         {"m1:text", "local:text"}},
    };
    for (const auto &c : cases) {
        auto cached = conversation(c.cached);
        cached->setAutoSaveEnabled(true);
        auto fresh = conversation(c.fresh);
        fresh->setHasEarlierMessages(true);
        QSignalSpy changed(cached.get(), &AgentConversation::messagesChanged);
        const qsizetype queued = BatchSaveManager::shared().pendingSaves().size();
        cached->mergeMessages(*fresh, {running}, c.keepLocal);
        EXPECT_EQ(texts(*cached), c.expected) << c.name;
        EXPECT_TRUE(cached->hasEarlierMessages()) << c.name;
        EXPECT_EQ(changed.count(), texts(*conversation(c.cached)) == c.expected ? 0 : 1) << c.name;
        EXPECT_EQ(BatchSaveManager::shared().pendingSaves().size(), queued) << c.name << ": a merge queues nothing";
    }
}

TEST(AgentConversationMerge, ApprovalAnswersAreAddedToTheMessagesOfTheSameId)
{
    AgentMessage asked = message("r", 1, "asks", std::nullopt, "assistant");
    asked.approvalAnswers = QJsonObject{{QStringLiteral("call-1"), true}};
    auto cached = conversation({asked, message("other", 2)});
    AgentMessage answered = asked;
    answered.approvalAnswers = QJsonObject{{QStringLiteral("call-2"), false}};
    auto fresh = conversation({answered, message("unknown", 3)});
    fresh->setMessages({answered, message("unknown", 3)});

    cached->applyApprovalAnswers(*fresh);
    ASSERT_EQ(cached->messages().size(), 2) << "no message is added";
    EXPECT_EQ(cached->messages().first().approvalAnswers,
              (QJsonObject{{QStringLiteral("call-1"), true}, {QStringLiteral("call-2"), false}}));
    EXPECT_TRUE(cached->messages().last().approvalAnswers.isEmpty());
}

TEST(AgentConversationRow, AGroupRowReadsParticipantsAndMessages)
{
    const QString messages = QStringLiteral(
        R"([{"id":"m1","role":"user","parts":[{"text":"hi"}],"attachments":null,"status":"done","error":null,)"
        R"("workDuration":1.5,"fromAgentId":null,"replyToAgentId":"a1","turnId":null,"trigger":null,"activity":null,)"
        R"("deviceId":"d1","approvalAnswers":{},"createdAt":"2026-01-01T10:00:00.000Z"}])");
    auto read = AgentConversation::fromRow(groupRow(QStringLiteral(R"(["a1","a2"])"), messages));
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    AgentConversation &group = **read;
    EXPECT_EQ(group.id(), QStringLiteral("g1"));
    EXPECT_EQ(group.kind(), QStringLiteral("group"));
    EXPECT_EQ(group.title(), QStringLiteral("Team"));
    EXPECT_EQ(group.participantAgentIds(), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_EQ(group.participants().first()->id(), QStringLiteral("g1_a1"));
    ASSERT_EQ(group.messages().size(), 1);
    EXPECT_EQ(group.messages().first().workDuration, 1.5);
    EXPECT_EQ(group.messages().first().replyToAgentId, QStringLiteral("a1"));
    EXPECT_TRUE(group.hasEarlierMessages());
    EXPECT_TRUE(group.autoSaveEnabled());
    EXPECT_TRUE(group.participants().first()->autoSaveEnabled());
}

TEST(AgentConversationRow, MalformedColumnsRefuseTheRowWithoutRepeatingItsText)
{
    const QString good = QStringLiteral("[]");
    const struct
    {
        const char *name;
        QString participants;
        QString messages;
        QString calls;
        const char *column;
    } cases[] = {
        {"participants not JSON", QStringLiteral("secret ["), good, good, "participants"},
        {"participants not ids", QStringLiteral("[1]"), good, good, "participants"},
        {"messages not an array", good, QStringLiteral(R"({"secret":1})"), good, "conversation_messages"},
        {"message without id", good, QStringLiteral(R"([{"role":"user","status":"done","createdAt":"2026-01-01T10:00:00Z","parts":[{"text":"secret"}]}])"), good, "conversation_messages"},
        {"parts not an array", good, QStringLiteral(R"([{"id":"m","role":"user","status":"done","createdAt":"2026-01-01T10:00:00Z","parts":"secret"}])"), good, "conversation_messages"},
        {"bad date", good, QStringLiteral(R"([{"id":"m","role":"user","status":"done","createdAt":"soon","parts":[]}])"), good, "conversation_messages"},
        {"answers not an object", good, QStringLiteral(R"([{"id":"m","role":"user","status":"done","createdAt":"2026-01-01T10:00:00Z","parts":[],"approvalAnswers":["secret"]}])"), good, "conversation_messages"},
        {"calls not JSON", good, good, QStringLiteral("secret {"), "calls"},
    };
    for (const auto &c : cases) {
        auto read = AgentConversation::fromRow(groupRow(c.participants, c.messages, c.calls));
        ASSERT_FALSE(read.has_value()) << c.name;
        EXPECT_EQ(read.error().column, QString::fromLatin1(c.column)) << c.name;
        EXPECT_FALSE(read.error().message.contains(QStringLiteral("secret"))) << c.name;
    }
}

TEST(AgentConversationRowWrites, MessagesAreWrittenWithTheConversationOnlyWhenTheyChanged)
{
    AgentConversation c(QStringLiteral("a1_u1"));
    c.setAutoSaveEnabled(false);
    c.setUserId(QStringLiteral("u1"));
    c.setPrompt(QStringLiteral("Be brief"));
    AgentMessage m = message("m1", 1);
    m.approvalAnswers = QJsonObject{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}};
    c.setMessages({m});

    const QList<RowWrite> all = c.rowWrites(std::nullopt);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0).table, QStringLiteral("conversations"));
    EXPECT_EQ(all.at(0).row.value(QStringLiteral("prompt")), QStringLiteral("Be brief"));
    EXPECT_FALSE(all.at(0).row.contains(QStringLiteral("kind"))) << "a kind this device never learnt is not written";
    EXPECT_EQ(all.at(1).table, QStringLiteral("agent_messages"));
    EXPECT_EQ(all.at(1).row.value(QStringLiteral("conversation_id")), QStringLiteral("a1_u1"));
    EXPECT_EQ(all.at(1).row.value(QStringLiteral("approval_answers")), QStringLiteral(R"({"a":2,"b":1})"));
    EXPECT_EQ(all.at(1).row.value(QStringLiteral("parts")), QStringLiteral(R"([{"text":"text"}])"));

    const QList<RowWrite> promptOnly = c.rowWrites(QSet<QString>{QStringLiteral("prompt")});
    ASSERT_EQ(promptOnly.size(), 1);
    EXPECT_EQ(promptOnly.first().changes.keys(), QStringList{QStringLiteral("prompt")});

    const QList<RowWrite> messagesOnly = c.rowWrites(QSet<QString>{QStringLiteral("messages")});
    ASSERT_EQ(messagesOnly.size(), 2);
    EXPECT_TRUE(messagesOnly.first().changes.isEmpty()) << "the conversation's own columns stay";
}

TEST(AgentUserRecords, SaveKeysAndRowsOfThePerUserRecords)
{
    AgentSession session(QStringLiteral("a1"), QStringLiteral("u1"));
    AgentMemories memories(QStringLiteral("a1"), std::nullopt);
    AgentRoutines routines(QStringLiteral("a1"), QStringLiteral("u1"));
    AgentConversationParticipant participant(QStringLiteral("g1"), QStringLiteral("a1"));
    EXPECT_EQ(session.id(), QStringLiteral("a1_u1"));
    EXPECT_EQ(memories.id(), QStringLiteral("a1_"));
    EXPECT_EQ(routines.id(), QStringLiteral("a1_u1"));
    EXPECT_EQ(participant.id(), QStringLiteral("g1_a1"));

    const struct
    {
        const BatchSaveable *record;
        const char *table;
    } tables[] = {{&session, "agent_sessions"}, {&memories, "agent_memories"}, {&routines, "agent_routines"},
                  {&participant, "conversation_participants"}};
    for (const auto &t : tables) {
        const QList<RowWrite> writes = t.record->rowWrites(std::nullopt);
        ASSERT_EQ(writes.size(), 1) << t.table;
        EXPECT_EQ(writes.first().table, QString::fromLatin1(t.table));
        EXPECT_EQ(writes.first().row.value(QStringLiteral("id")), t.record->id()) << t.table;
    }
}

TEST(AgentUserRecords, AChangedValueIsQueuedAtOnceAndACopiedOneIsNot)
{
    BatchSaveManager &saves = BatchSaveManager::shared();
    AgentSession session(QStringLiteral("a1"), QStringLiteral("u1"));
    session.setDeviceId(QStringLiteral("d1"));
    EXPECT_TRUE(saves.hasUnsyncedChanges(QStringLiteral("a1_u1")));
    saves.forget(&session);
    ASSERT_FALSE(saves.hasUnsyncedChanges(QStringLiteral("a1_u1")));

    AgentSession fresh(QStringLiteral("a1"), QStringLiteral("u1"));
    fresh.setAutoSaveEnabled(false);
    fresh.setDeviceId(QStringLiteral("d2"));
    fresh.setHarnessSessionId(QStringLiteral("h"));
    QSignalSpy changed(&session, &AgentSession::deviceIdChanged);
    session.updateValues(fresh);
    EXPECT_EQ(session.deviceId(), QStringLiteral("d2"));
    EXPECT_EQ(session.harnessSessionId(), QStringLiteral("h"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(saves.hasUnsyncedChanges(QStringLiteral("a1_u1")));
    EXPECT_TRUE(session.autoSaveEnabled());
}

TEST(AgentRoutineRunRow, ReadsIdsAndPayload)
{
    const QStringList columns{QStringLiteral("id"), QStringLiteral("routine_id"), QStringLiteral("agent_id"),
                              QStringLiteral("payload"), QStringLiteral("created_at")};
    auto run = AgentRoutineRun::fromRow(Platform::RowCursor(
        columns, {QStringLiteral("r1"), QStringLiteral("daily"), QStringLiteral("a1"), QStringLiteral(R"({"n":1})"),
                  QStringLiteral("2026-01-01T10:00:00.000Z")}));
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->routineId, QStringLiteral("daily"));
    EXPECT_EQ(run->payload.toObject().value(QStringLiteral("n")).toInt(), 1);

    const QVariantList broken[] = {
        {QStringLiteral("r1"), QVariant(), QStringLiteral("a1"), QVariant(), QVariant()},
        {QStringLiteral("r1"), QStringLiteral("daily"), QStringLiteral("a1"), QStringLiteral("{"), QVariant()},
    };
    for (const QVariantList &values : broken)
        EXPECT_FALSE(AgentRoutineRun::fromRow(Platform::RowCursor(columns, values)).has_value());
}
