// Agent records through the real local schema: record -> row writes -> flush to a SQLite
// file -> the agents and group conversations queries -> records equal to the first.

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/agentwatcher.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/localschema.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/clock.h"
#include "platform/sync/syncdatabase.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Vostrel;

namespace agentrows_test {

const QString ws = QStringLiteral("w1");
const QString user = QStringLiteral("u1");

QStringList *capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        capturedLog->append(message);
}

class AgentRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto opened = Platform::SyncDatabase::open(makeLocalSchema(), dir.filePath(QStringLiteral("local.sqlite")));
        ASSERT_TRUE(opened.has_value()) << opened.error().message.toStdString();
        db = std::move(*opened);
        BatchSaveManager::shared().setDatabase(&db->database());
    }
    void TearDown() override
    {
        BatchSaveManager::shared().flushAndWait();
        BatchSaveManager::shared().setDatabase(nullptr);
    }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        auto done = db->database().writeTransactionSync([&](Platform::Transaction &t) { return t.execute(sql, params); });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }
    QList<Platform::RowCursor> query(const QString &sql, const QVariantList &params)
    {
        QList<Platform::RowCursor> rows;
        auto done = db->database().writeTransactionSync([&](Platform::Transaction &t) {
            return t.query(sql, params, [&](const Platform::RowCursor &row) { rows.append(row); });
        });
        EXPECT_TRUE(done.has_value());
        return rows;
    }
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        const QList<Platform::RowCursor> rows = query(sql, params);
        if (rows.isEmpty())
            return QVariant(QStringLiteral("<no row>"));
        auto text = rows.first().getStringOptional(u"v");
        return text && *text ? QVariant(**text) : QVariant();
    }
    std::vector<std::unique_ptr<Agent>> readAgents()
    {
        std::vector<std::unique_ptr<Agent>> agents;
        for (const Platform::RowCursor &row : query(SyncManager::agentsStatement, {user, agentMessageLimit, agentMessageLimit,
                                                                                   user, user, user, user, ws})) {
            auto agent = Agent::fromRow(row);
            EXPECT_TRUE(agent) << (agent ? "" : agent.error().message.toStdString());
            if (agent)
                agents.push_back(std::move(*agent));
        }
        return agents;
    }
    std::vector<std::unique_ptr<AgentConversation>> readGroups()
    {
        std::vector<std::unique_ptr<AgentConversation>> groups;
        for (const Platform::RowCursor &row :
             query(SyncManager::groupConversationsStatement, {user, agentMessageLimit, agentMessageLimit, ws, user})) {
            auto group = AgentConversation::fromRow(row);
            EXPECT_TRUE(group) << (group ? "" : group.error().message.toStdString());
            if (group)
                groups.push_back(std::move(*group));
        }
        return groups;
    }
    void saveAll(const Agent &agent)
    {
        BatchSaveManager &saves = BatchSaveManager::shared();
        for (const BatchSaveable *record : std::initializer_list<const BatchSaveable *>{
                 &agent, agent.conversation(), agent.memories(), agent.routines(), agent.session()})
            saves.save(const_cast<BatchSaveable *>(record));
        saves.flushAndWait();
    }
    bool pending(const BatchSaveable *record) const
    {
        for (const PendingSave &save : BatchSaveManager::shared().pendingSaves()) {
            if (save.object == record)
                return true;
        }
        return false;
    }

    Platform::ScopedManualClock clock{*Platform::Date::parseISO8601(QStringLiteral("2026-01-05T10:00:00.000Z"))};
    QTemporaryDir dir;
    std::unique_ptr<Platform::SyncDatabase> db;
};

AgentMessage::Part part(const QString &id, AgentMessage::Part::Kind kind, AgentMessage::Part::Status status)
{
    AgentMessage::Part p;
    p.id = id;
    p.kind = kind;
    p.status = status;
    return p;
}

// An agent with every stored value set and companions for `user`.
std::unique_ptr<Agent> fullAgent()
{
    const Platform::Date now = Platform::Date::now();
    Agent::Values values;
    values.id = QStringLiteral("a1");
    values.createdBy = user;
    values.workspaceId = ws;
    values.createdAt = now;
    values.archivedAt = now.addingSeconds(60);
    values.isShared = true;
    values.name = QStringLiteral("Ada");
    values.title = QStringLiteral("Planner");
    values.instructions = QStringLiteral("Plan trips.\nKindly.");
    values.avatar = AgentAvatar{AgentAvatarShape::owl, ColorAsset::vividPink, QUrl(QStringLiteral("https://img.example/a.png"))};
    AgentSkill skill{QUuid::createUuid(), QStringLiteral("Trip"), QStringLiteral("d"), QStringLiteral("i"),
                     {AgentSkill::File{QStringLiteral("docs/x.md"), QStringLiteral("x")}}};
    values.knowledge = AgentKnowledge{{Attachment(QStringLiteral("a.pdf"), QUrl(QStringLiteral("https://f.example/a.pdf")))},
                                      {skill}};
    values.brain = AgentBrain{true, QStringLiteral("openai/gpt-6-sol"), AgentEffort::extraHigh, true};
    values.rules = AgentRules{AgentPermission::askBeforeActing, true, false};
    values.voice = AgentVoice::orion;
    values.rank = QStringLiteral("mmm");
    auto agent = std::make_unique<Agent>(values);

    AgentConversation *conversation = agent->conversation();
    conversation->setAutoSaveEnabled(false);
    AgentMessage question;
    question.role = AgentMessage::Role::user;
    question.status = AgentMessage::Status::completed;
    question.parts = {AgentMessage::textPart(QStringLiteral("Where to?"))};
    question.attachments = {Attachment(QStringLiteral("map.png"), QUrl(QStringLiteral("https://f.example/map.png")))};
    question.createdAt = now;
    question.deviceId = QStringLiteral("d1");
    AgentMessage reply;
    reply.role = AgentMessage::Role::assistant;
    reply.status = AgentMessage::Status::completed;
    reply.createdAt = now.addingSeconds(1);
    reply.turnId = QUuid::createUuid();
    reply.trigger = AgentTurnTrigger::routine(QStringLiteral("Morning"));
    reply.workDuration = 4.5;
    reply.activity = QStringLiteral("Planning");
    reply.approvalAnswers.insert(QStringLiteral("call-1"), false);
    AgentMessage::Part ask = part(QStringLiteral("q"), AgentMessage::Part::Kind::question, AgentMessage::Part::Status::completed);
    ask.question = AgentQuestion{QStringLiteral("?"), {QStringLiteral("A")}, false, QList<int>{0}, QStringLiteral("mine")};
    AgentMessage::Part command = part(QStringLiteral("c"), AgentMessage::Part::Kind::command, AgentMessage::Part::Status::denied);
    command.input = QStringLiteral("ls");
    command.output = QStringLiteral("a b");
    command.exitCode = 2;
    command.approvalId = QStringLiteral("call-1");
    reply.parts = {ask, command, AgentMessage::textPart(QStringLiteral("Rome."))};
    AgentMessage waiting = question;
    waiting.id = QUuid::createUuid();
    waiting.status = AgentMessage::Status::pending;
    waiting.createdAt = now.addingSeconds(2);
    conversation->setMessages({question, reply, waiting});
    conversation->setPrompt(AgentPrompt{QStringLiteral("draft"), {}});
    conversation->setLastSeenReplyId(reply.id);
    AgentCall call;
    call.duration = 12.25;
    call.createdAt = now;
    call.transcript = AgentCallTranscript{{{AgentMessageRole::user, QStringLiteral("hi")}}};
    conversation->setCalls({call});
    conversation->setAutoSaveEnabled(true);

    agent->memories()->setAutoSaveEnabled(false);
    agent->memories()->setItems({AgentMemory{QUuid::createUuid(), QStringLiteral("likes tea")}});
    agent->memories()->setAutoSaveEnabled(true);
    AgentRoutine routine;
    routine.name = QStringLiteral("Morning");
    routine.prompt = QStringLiteral("Plan the day");
    routine.triggers = {AgentRoutineTrigger::schedule(QStringLiteral("0 9 * * 1-5"), QStringLiteral("Europe/Prague")),
                        AgentRoutineTrigger::at(now.addingSeconds(3600)),
                        AgentRoutineTrigger::event(QStringLiteral("gmail"), QStringLiteral("NEW_MAIL"), QStringLiteral("e1"),
                                                   QStringLiteral("{}"), std::nullopt),
                        AgentRoutineTrigger::webhook(QStringLiteral("k1"))};
    routine.apps = {QStringLiteral("gmail")};
    agent->routines()->setAutoSaveEnabled(false);
    agent->routines()->setItems({routine});
    agent->routines()->setProactivity(AgentProactivity{false, now});
    agent->routines()->setAutoSaveEnabled(true);
    agent->session()->setAutoSaveEnabled(false);
    agent->session()->setDeviceId(QStringLiteral("d1"));
    agent->session()->setHarnessSessionId(QStringLiteral("h1"));
    agent->session()->setAutoSaveEnabled(true);
    return agent;
}

TEST_F(AgentRowsTest, AnAgentAndItsCompanionsComeBackEqual)
{
    const std::unique_ptr<Agent> original = fullAgent();
    saveAll(*original);
    const auto agents = readAgents();
    ASSERT_EQ(agents.size(), 1u);
    const Agent &read = *agents.front();
    const Agent::Values &a = original->values();
    const Agent::Values &b = read.values();
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.createdBy, a.createdBy);
    EXPECT_EQ(b.workspaceId, a.workspaceId);
    EXPECT_EQ(b.createdAt, a.createdAt);
    EXPECT_EQ(b.archivedAt, a.archivedAt);
    EXPECT_EQ(b.deletedAt, a.deletedAt);
    EXPECT_EQ(b.isShared, a.isShared);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.title, a.title);
    EXPECT_EQ(b.instructions, a.instructions);
    EXPECT_EQ(b.avatar, a.avatar);
    EXPECT_EQ(b.knowledge, a.knowledge);
    EXPECT_EQ(b.brain, a.brain);
    EXPECT_EQ(b.rules, a.rules);
    EXPECT_EQ(b.voice, a.voice);
    EXPECT_EQ(b.rank, a.rank);
    EXPECT_FALSE(read.hasGeneratedRank());

    EXPECT_EQ(read.conversation()->id(), QStringLiteral("a1_u1"));
    EXPECT_EQ(read.conversation()->messages(), original->conversation()->messages());
    EXPECT_EQ(read.conversation()->prompt(), original->conversation()->prompt());
    EXPECT_EQ(read.conversation()->lastSeenReplyId(), original->conversation()->lastSeenReplyId());
    EXPECT_EQ(read.conversation()->calls(), original->conversation()->calls());
    EXPECT_EQ(read.conversation()->savedMessages().size(), 3);
    EXPECT_EQ(read.memories()->items(), original->memories()->items());
    EXPECT_EQ(read.routines()->items(), original->routines()->items());
    EXPECT_EQ(read.routines()->proactivity(), original->routines()->proactivity());
    EXPECT_EQ(read.session()->deviceId(), QStringLiteral("d1"));
    EXPECT_EQ(read.session()->harnessSessionId(), QStringLiteral("h1"));
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty()) << "reading queues nothing";
}

TEST_F(AgentRowsTest, AGroupConversationComesBackEqual)
{
    AgentMessage message;
    message.status = AgentMessage::Status::completed;
    message.parts = {AgentMessage::textPart(QStringLiteral("hello team"))};
    message.fromAgentId = QStringLiteral("a2");
    AgentConversation group(QStringLiteral("g1"), AgentConversationKind::group, user, ws, QStringLiteral("Team"),
                            {message}, AgentPrompt{QStringLiteral("x"), {}}, std::nullopt, {},
                            {new AgentConversationParticipant(QStringLiteral("a1")),
                             new AgentConversationParticipant(QStringLiteral("a2"))});
    BatchSaveManager::shared().save(&group);
    for (AgentConversationParticipant *participant : group.participants())
        BatchSaveManager::shared().save(participant);
    BatchSaveManager::shared().flushAndWait();

    const auto groups = readGroups();
    ASSERT_EQ(groups.size(), 1u);
    const AgentConversation &read = *groups.front();
    EXPECT_EQ(read.kind(), AgentConversationKind::group);
    EXPECT_EQ(read.title(), QStringLiteral("Team"));
    EXPECT_EQ(read.workspaceId(), ws);
    EXPECT_EQ(read.participantAgentIds(), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_EQ(read.messages(), group.messages());
    EXPECT_EQ(read.prompt(), group.prompt());
}

TEST_F(AgentRowsTest, AnAgentWithoutARankKeepsOneRankWrittenBackOnce)
{
    const std::unique_ptr<Agent> original = fullAgent();
    saveAll(*original);
    execute(QStringLiteral("UPDATE agents SET rank = NULL"));
    auto first = readAgents();
    auto second = readAgents();
    ASSERT_TRUE(first.front()->hasGeneratedRank());
    Agent &cached = *first.front();
    const QString rank = cached.rank();
    cached.updateValues(*second.front());
    EXPECT_EQ(cached.rank(), rank) << "a refresh keeps the place the agent was given";
    cached.saveGeneratedRank();
    EXPECT_TRUE(pending(&cached));
    BatchSaveManager::shared().flushAndWait();
    EXPECT_EQ(value(QStringLiteral("SELECT rank AS v FROM agents")), rank);
    cached.saveGeneratedRank();
    EXPECT_FALSE(pending(&cached)) << "written back once";
    EXPECT_EQ(readAgents().front()->rank(), rank);
}

TEST_F(AgentRowsTest, AValueThatCannotBeEncodedKeepsItsSavePendingAndIsNeverWrittenAsNull)
{
    const std::unique_ptr<Agent> original = fullAgent();
    saveAll(*original);
    AgentConversation &conversation = *original->conversation();
    AgentCall broken = conversation.calls().first();
    broken.duration = std::nan("");
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    conversation.setCalls({broken});
    conversation.setTitle(QStringLiteral("new title"));
    BatchSaveManager::shared().flushAndWait();
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    EXPECT_TRUE(pending(&conversation)) << "the save waits";
    EXPECT_NE(value(QStringLiteral("SELECT calls AS v FROM conversations")), QVariant()) << "never NULL";
    EXPECT_NE(value(QStringLiteral("SELECT title AS v FROM conversations")), QVariant(QStringLiteral("new title")))
        << "nothing of the held-back save is written";
    EXPECT_TRUE(std::any_of(log.cbegin(), log.cend(), [](const QString &line) { return line.contains(QStringLiteral("calls")); }));

    AgentCall mended = broken;
    mended.duration = 3;
    conversation.setCalls({mended});
    BatchSaveManager::shared().flushAndWait();
    EXPECT_FALSE(pending(&conversation));
    EXPECT_EQ(value(QStringLiteral("SELECT title AS v FROM conversations")), QStringLiteral("new title"));
}

TEST_F(AgentRowsTest, ColumnsThatDidNotReadAreNeverSavedOver)
{
    const std::unique_ptr<Agent> original = fullAgent();
    saveAll(*original);
    const QString unreadable = QStringLiteral("[{\"future\":true}]");
    execute(QStringLiteral("UPDATE agent_routines SET items = ?"), {unreadable});
    execute(QStringLiteral("UPDATE agent_memories SET items = json_insert(items, '$[#]', json('{\"text\":\"no id\"}'))"));
    auto agents = readAgents();
    ASSERT_EQ(agents.size(), 1u) << "one bad memory does not refuse the agent";
    Agent &read = *agents.front();
    EXPECT_TRUE(read.routines()->items().isEmpty());
    EXPECT_EQ(read.memories()->items().size(), 1) << "the readable memory stays";

    QSignalSpy refused(read.routines(), &AgentRoutines::saveRefused);
    read.routines()->setItems({AgentRoutine{}});
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(pending(read.routines()));
    read.routines()->setProactivity(AgentProactivity{true, std::nullopt});
    BatchSaveManager::shared().save(read.routines()); // a full save
    BatchSaveManager::shared().save(read.memories());
    BatchSaveManager::shared().flushAndWait();
    EXPECT_EQ(value(QStringLiteral("SELECT items AS v FROM agent_routines")), unreadable);
    EXPECT_TRUE(value(QStringLiteral("SELECT items AS v FROM agent_memories")).toString().contains(QStringLiteral("no id")));
    EXPECT_TRUE(value(QStringLiteral("SELECT proactivity AS v FROM agent_routines")).toString().contains(QStringLiteral("true")));
}

TEST_F(AgentRowsTest, RecordsWithoutAUserAreRefusedAndSaySo)
{
    AgentMemories memories(QStringLiteral("a1"), std::nullopt);
    AgentConversation conversation(QStringLiteral("a1_"));
    QSignalSpy memoriesRefused(&memories, &AgentMemories::saveRefused);
    QSignalSpy conversationRefused(&conversation, &AgentConversation::saveRefused);
    memories.setItems({AgentMemory{QUuid::createUuid(), QStringLiteral("x")}});
    conversation.setTitle(QStringLiteral("t"));
    EXPECT_EQ(memoriesRefused.count(), 1);
    EXPECT_EQ(conversationRefused.count(), 1);
    EXPECT_FALSE(pending(&memories));
    EXPECT_FALSE(pending(&conversation));
    EXPECT_FALSE(BatchSaveManager::shared().hasUnsyncedChanges(memories.id())) << "not shown as saved either";
}

TEST_F(AgentRowsTest, AnApprovalAnsweredBeforeTheFirstInsertReachesTheDatabase)
{
    AgentConversation conversation(QStringLiteral("a1_u1"), AgentConversationKind::direct, user, ws);
    AgentMessage asking;
    asking.role = AgentMessage::Role::assistant;
    asking.status = AgentMessage::Status::inProgress;
    AgentMessage::Part command = part(QStringLiteral("c"), AgentMessage::Part::Kind::command,
                                      AgentMessage::Part::Status::approvalRequested);
    command.approvalId = QStringLiteral("call-1");
    asking.parts = {command};
    conversation.setMessages({asking});
    conversation.answerApproval(QStringLiteral("call-1"), true); // before any flush
    QCoreApplication::processEvents();
    BatchSaveManager::shared().flushAndWait();
    EXPECT_EQ(value(QStringLiteral("SELECT approval_answers AS v FROM agent_messages WHERE id = ?"), {asking.idText()}),
              QStringLiteral("{\"call-1\":true}"));

    // Answered after the insert: a one-column update, not undone by the next message save.
    AgentMessage::Part second = command;
    second.id = QStringLiteral("d");
    second.approvalId = QStringLiteral("call-2");
    QList<AgentMessage> messages = conversation.messages();
    messages.first().parts.append(second);
    conversation.setMessages(messages);
    BatchSaveManager::shared().flushAndWait();
    conversation.answerApproval(QStringLiteral("call-2"), false);
    QCoreApplication::processEvents();
    BatchSaveManager::shared().flushAndWait();
    EXPECT_EQ(value(QStringLiteral("SELECT approval_answers AS v FROM agent_messages WHERE id = ?"), {asking.idText()}),
              QStringLiteral("{\"call-1\":true,\"call-2\":false}"));
}

TEST_F(AgentRowsTest, UnreadableMessagesAndIdsAreSkippedAndLoggedNotRenamed)
{
    const std::unique_ptr<Agent> original = fullAgent();
    saveAll(*original);
    execute(QStringLiteral("UPDATE agent_messages SET id = 'not-a-uuid' WHERE role = 'assistant'"));
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    auto first = readAgents();
    auto second = readAgents();
    qInstallMessageHandler(previous);
    capturedLog = nullptr;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->conversation()->messages().size(), 2) << "the other messages stay";
    EXPECT_EQ(first.front()->conversation()->messages(), second.front()->conversation()->messages())
        << "no new id at each read";
    EXPECT_FALSE(log.isEmpty());
    for (const QString &line : std::as_const(log))
        EXPECT_FALSE(line.contains(QStringLiteral("Rome"))) << "message texts are not logged";

    const QList<Platform::RowCursor> rows = query(QStringLiteral("SELECT * FROM agent_messages WHERE id = 'not-a-uuid'"), {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(AgentMessage::fromRow(rows.first()));
    const QList<Platform::RowCursor> good = query(QStringLiteral("SELECT * FROM agent_messages WHERE role = 'user' LIMIT 1"), {});
    ASSERT_EQ(good.size(), 1);
    EXPECT_TRUE(AgentMessage::fromRow(good.first()));
}

TEST_F(AgentRowsTest, AvatarPicturesFromSyncedRowsAreUsedOnlyOverHttps)
{
    const std::unique_ptr<Agent> original = fullAgent();
    saveAll(*original);
    const struct
    {
        const char *address;
        bool kept;
    } cases[] = {{"https://img.example/a.png", true}, {"http://img.example/a.png", false},
                 {"file:///etc/passwd", false}, {"javascript:alert(1)", false}};
    for (const auto &c : cases) {
        execute(QStringLiteral("UPDATE agents SET avatar = json_set(avatar, '$.imageURL', ?)"), {QString::fromLatin1(c.address)});
        const auto agents = readAgents();
        ASSERT_EQ(agents.size(), 1u) << c.address;
        EXPECT_EQ(agents.front()->avatar().imageURL.has_value(), c.kept) << c.address;
    }
}

TEST_F(AgentRowsTest, SeededSoakWithUnencodableValuesLosesNoMessage)
{
    std::mt19937 random(20261217);
    AgentConversation conversation(QStringLiteral("a1_u1"), AgentConversationKind::direct, user, ws);
    AgentCall call;
    call.duration = 1;
    int texts = 0;
    for (int step = 0; step < 300; ++step) {
        QList<AgentMessage> messages = conversation.messages();
        switch (random() % 5) {
        case 0:
        case 1: {
            AgentMessage message;
            message.status = random() % 3 == 0 ? AgentMessage::Status::pending : AgentMessage::Status::completed;
            message.parts = {AgentMessage::textPart(QStringLiteral("text %1").arg(++texts))};
            message.createdAt = Platform::Date::now().addingSeconds(step);
            messages.append(message);
            break;
        }
        case 2:
            if (!messages.isEmpty())
                messages[qsizetype(random() % messages.size())].parts = {
                    AgentMessage::textPart(QStringLiteral("edit %1").arg(++texts))};
            break;
        case 3:
            if (!messages.isEmpty())
                messages.removeAt(qsizetype(random() % messages.size()));
            break;
        case 4:
            // The injected fault: a value that cannot be encoded holds the save back.
            call.duration = random() % 2 == 0 ? std::nan("") : double(step);
            conversation.setCalls({call});
            break;
        }
        conversation.setMessages(messages);
        if (random() % 4 == 0)
            BatchSaveManager::shared().flushAndWait();
    }
    call.duration = 1;
    conversation.setCalls({call});
    BatchSaveManager::shared().flushAndWait();
    ASSERT_FALSE(pending(&conversation));

    QHash<QUuid, AgentMessage> stored;
    for (const Platform::RowCursor &row :
         query(QStringLiteral("SELECT * FROM agent_messages WHERE conversation_id = ?"), {conversation.id()})) {
        auto message = AgentMessage::fromRow(row);
        ASSERT_TRUE(message);
        stored.insert(message->id, *message);
    }
    ASSERT_EQ(stored.size(), conversation.messages().size());
    for (const AgentMessage &message : conversation.messages())
        EXPECT_EQ(stored.value(message.id), message);
}

} // namespace agentrows_test
