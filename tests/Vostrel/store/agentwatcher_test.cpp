#include "Vostrel/store/syncmanager.h"

#include "syncmanager_fixture.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/agentwatcher.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"
#include "platform/uuid.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace agentwatcher_test {

const QString ws = QStringLiteral("w1");
const QString user = QStringLiteral("u1");
const QString thisDevice = QStringLiteral("device-here");

// Messages n minutes after a fixed start, so their order is plain.
QString minute(int n)
{
    return Platform::Date::parseISO8601(QStringLiteral("2026-01-01T10:00:00.000Z"))
        ->addingMicroseconds(qint64(n) * 60'000'000)
        .iso8601String();
}

// Collects the store's log lines, so tests can look for what must never be logged.
QStringList *capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        capturedLog->append(message);
}

class AgentWatchTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        // The device id is kept for the process; each case starts as a fresh installation.
        resetDeviceIdentifierForTesting();
        ASSERT_TRUE(settingsDir.isValid());
        Platform::Settings::setStandardFilePath(settingsDir.filePath(QStringLiteral("settings.json")));
        Platform::Settings::standard().setValue(QStringLiteral("vostrel_device_identifier"), thisDevice);
        users.setAuthUser(AuthUser{user, std::nullopt});
        dm.setUserManager(&users);
        dm.setFeatureManager(&features);
        agents.setDataManager(&dm);
        dm.setAgentsManager(&agents);
        sync.setDataManager(&dm);
        sync.setDatabase(db.get());
    }
    void TearDown() override
    {
        sync.disconnect();
        SyncStoreFixture::TearDown();
    }

    void insertAgent(const QString &id, const QString &name)
    {
        execute(QStringLiteral("INSERT INTO agents (id, workspace_id, created_at, is_shared, name, title, instructions, "
                               "avatar, knowledge, brain, rules, voice, rank) VALUES (?, ?, '2026-01-01T09:00:00.000Z', 0, "
                               "?, '', '', '{\"color\":\"primary\",\"shape\":\"blob\"}', '{\"files\":[]}', "
                               "'{\"effort\":\"high\",\"isFast\":false,\"runsInCloud\":false}', "
                               "'{\"permission\":\"fullAccess\",\"sendsNotifications\":true,\"usesComputer\":false}', "
                               "'erato', 'm')"),
                {id, ws, name});
    }
    void insertConversation(const QString &id, const QString &kind, const QString &title = QString())
    {
        execute(QStringLiteral("INSERT INTO conversations (id, user_id, workspace_id, kind, title) VALUES (?, ?, ?, ?, ?)"),
                {id, user, ws, kind, title.isEmpty() ? QVariant() : QVariant(title)});
    }
    // Message rows are keyed by UUIDs; tests name them and read the names back.
    QString mid(const QString &name)
    {
        const QString id = Platform::uuidStringFromMD5(name).toLower();
        names.insert(id, name);
        return id;
    }
    void insertMessage(const QString &id, const QString &conversationId, const QString &createdAt,
                       const QString &status = QStringLiteral("completed"), const QString &role = QStringLiteral("user"),
                       const QVariant &turnId = QVariant(), const QVariant &answers = QVariant(),
                       const QVariant &replyTo = QVariant())
    {
        execute(QStringLiteral("INSERT INTO agent_messages (id, conversation_id, user_id, created_at, role, parts, "
                               "attachments, status, turn_id, approval_answers, reply_to_agent_id) "
                               "VALUES (?, ?, ?, ?, ?, ?, '[]', ?, ?, ?, ?)"),
                QVariantList{mid(id), conversationId, user, createdAt, role,
                             QStringLiteral(R"([{"id":"t","kind":"text","status":"completed","text":"hello"}])"), status,
                             turnId, answers, replyTo});
    }
    void insertSession(const QString &agentId, const QVariant &deviceId)
    {
        execute(QStringLiteral("INSERT INTO agent_sessions (id, agent_id, user_id, workspace_id, device_id) VALUES (?, ?, ?, ?, ?)"),
                {QString(agentId + QStringLiteral("_") + user), agentId, user, ws, deviceId});
    }
    void watch()
    {
        sync.watchWorkspace(ws);
        settle();
    }
    void sync1(int second)
    {
        completeSync(second);
        settle();
    }
    QStringList messageIds(const AgentConversation &conversation) const
    {
        QStringList ids;
        for (const AgentMessage &message : conversation.messages())
            ids << names.value(message.idText(), message.idText());
        return ids;
    }

    QHash<QString, QString> names;
    QTemporaryDir settingsDir;
    UserManager users;
    FeatureManager features;
    DataManager dm;
    AgentsManager agents;
    SyncManager sync;
};

TEST_F(AgentWatchTest, AgentsCarryTheNewestSettledMessagesPlusThePendingOnes)
{
    const struct
    {
        const char *name;
        int settled;
        int pending;
        int expected;
        bool hasEarlier;
    } cases[] = {
        {"sixty settled, two pending", 60, 2, 52, true},
        {"exactly fifty settled", 50, 0, 50, false},
        {"fifty-one settled", 51, 0, 50, true},
        {"none", 0, 0, 0, false},
        {"only pending", 0, 3, 3, false},
    };
    int index = 0;
    for (const auto &c : cases) {
        const QString agentId = QStringLiteral("a%1").arg(index++);
        const QString conversationId = agentId + QStringLiteral("_") + user;
        insertAgent(agentId, QString::fromLatin1(c.name));
        insertConversation(conversationId, QStringLiteral("direct"));
        for (int i = 0; i < c.settled; ++i)
            insertMessage(conversationId + QStringLiteral("-s%1").arg(i), conversationId, minute(i));
        // Pending messages are older than every settled one: they still come along.
        for (int i = 0; i < c.pending; ++i)
            insertMessage(conversationId + QStringLiteral("-p%1").arg(i), conversationId, minute(-10 + i),
                          QStringLiteral("pending"));
    }
    watch();

    index = 0;
    for (const auto &c : cases) {
        Agent *agent = dm.agent(QStringLiteral("a%1").arg(index++));
        ASSERT_TRUE(agent) << c.name;
        const QList<AgentMessage> messages = agent->conversation()->messages();
        EXPECT_EQ(messages.size(), c.expected) << c.name;
        EXPECT_EQ(agent->conversation()->hasEarlierMessages(), c.hasEarlier) << c.name;
        for (qsizetype i = 1; i < messages.size(); ++i)
            EXPECT_LE(messages.at(i - 1).createdAt, messages.at(i).createdAt) << c.name << ": chronological";
        if (c.settled > 50) {
            // The oldest settled ones stay in the database.
            EXPECT_EQ(messageIds(*agent->conversation()).last(),
                      agent->conversation()->id() + QStringLiteral("-s%1").arg(c.settled - 1))
                << c.name;
            EXPECT_FALSE(messageIds(*agent->conversation()).contains(agent->conversation()->id() + QStringLiteral("-s0")))
                << c.name;
        }
    }
}

TEST_F(AgentWatchTest, AReplySortsAfterTheMessageItAnswersWithinOneInstant)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    const QString conversationId = QStringLiteral("a1_u1");
    insertConversation(conversationId, QStringLiteral("direct"));
    insertMessage(QStringLiteral("reply"), conversationId, minute(1), QStringLiteral("completed"), QStringLiteral("assistant"));
    insertMessage(QStringLiteral("question"), conversationId, minute(1));
    watch();
    ASSERT_TRUE(dm.agent(QStringLiteral("a1")));
    EXPECT_EQ(messageIds(*dm.agent(QStringLiteral("a1"))->conversation()),
              (QStringList{QStringLiteral("question"), QStringLiteral("reply")}));
}

TEST_F(AgentWatchTest, AnAgentBringsTheViewersOwnSessionMemoriesAndRoutinesOnly)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertSession(QStringLiteral("a1"), thisDevice);
    execute(QStringLiteral("INSERT INTO agent_sessions (id, agent_id, user_id, device_id) VALUES ('a1_u2', 'a1', 'u2', 'other')"));
    execute(QStringLiteral("INSERT INTO agent_memories (id, agent_id, user_id, items) VALUES ('a1_u1', 'a1', 'u1', '[{\"id\":\"5B0F1C36-62D4-4A6C-9A0E-3D1B2C4E5F60\",\"text\":\"likes tea\"}]')"));
    execute(QStringLiteral("INSERT INTO agent_routines (id, agent_id, user_id, items, proactivity) VALUES ('a1_u1', 'a1', 'u1', '[]', '{\"isEnabled\":false}')"));
    insertAgent(QStringLiteral("a2"), QStringLiteral("Bo"));
    watch();

    Agent *ada = dm.agent(QStringLiteral("a1"));
    ASSERT_TRUE(ada);
    EXPECT_EQ(ada->conversation()->userId(), user);
    EXPECT_EQ(ada->session()->deviceId(), thisDevice);
    EXPECT_EQ(ada->memories()->items().size(), 1);
    EXPECT_FALSE(ada->routines()->proactivity().isEnabled);
    EXPECT_EQ(ada->conversation()->id(), QStringLiteral("a1_u1"));
    // Left joins: an agent without the user's rows still arrives.
    Agent *bo = dm.agent(QStringLiteral("a2"));
    ASSERT_TRUE(bo);
    EXPECT_FALSE(bo->session()->deviceId());
    EXPECT_TRUE(bo->memories()->items().isEmpty());
    EXPECT_TRUE(bo->conversation()->messages().isEmpty());
}

TEST_F(AgentWatchTest, LaterPassesUpdateTheCachedObjectsInPlace)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertSession(QStringLiteral("a1"), thisDevice);
    insertConversation(QStringLiteral("a1_u1"), QStringLiteral("direct"));
    watch();
    QPointer<Agent> ada = dm.agent(QStringLiteral("a1"));
    ASSERT_TRUE(ada);
    QPointer<AgentConversation> conversation = ada->conversation();

    execute(QStringLiteral("UPDATE agents SET name = 'Ada L.' WHERE id = 'a1'"));
    execute(QStringLiteral("UPDATE agent_sessions SET harness_session_id = 'h1'"));
    insertMessage(QStringLiteral("m1"), QStringLiteral("a1_u1"), minute(1));
    sync1(1);

    ASSERT_EQ(dm.agent(QStringLiteral("a1")), ada.data());
    EXPECT_EQ(ada->name(), QStringLiteral("Ada L."));
    EXPECT_EQ(ada->session()->harnessSessionId(), QStringLiteral("h1"));
    EXPECT_EQ(ada->conversation(), conversation.data());
    EXPECT_EQ(messageIds(*conversation), QStringList{QStringLiteral("m1")});
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty()) << "a merge queues no save";
}

TEST_F(AgentWatchTest, ADeletedAgentLeavesEvenWithLocalChangesAndItsTurnStops)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertSession(QStringLiteral("a1"), thisDevice);
    watch();
    Agent *ada = dm.agent(QStringLiteral("a1"));
    ASSERT_TRUE(ada);
    ada->setTurn(new AgentTurn(QUuid::createUuid(), ada->conversation(), std::nullopt, std::nullopt, QUuid()));
    ada->setName(QStringLiteral("Local name")); // queued, not yet written
    ASSERT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("a1")));
    QSignalSpy stopped(&agents, &AgentsManager::turnStopped);

    execute(QStringLiteral("UPDATE agents SET deleted_at = '2026-01-02T00:00:00.000Z' WHERE id = 'a1'"));
    completeSync(1);
    settle(); // the manual clock holds the queued write back

    EXPECT_EQ(dm.agent(QStringLiteral("a1")), nullptr);
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_EQ(stopped.first().first().toString(), QStringLiteral("a1"));
    settle();
}

TEST_F(AgentWatchTest, TurnsStopUnlessTheSessionNamesThisDevice)
{
    const struct
    {
        const char *agentId;
        QVariant device;
        bool stops;
    } cases[] = {
        {"here", thisDevice, false},
        {"elsewhere", QStringLiteral("another-device"), true},
        {"nowhere", QVariant(), true},
    };
    for (const auto &c : cases) {
        insertAgent(QString::fromLatin1(c.agentId), QString::fromLatin1(c.agentId));
        insertSession(QString::fromLatin1(c.agentId), c.device);
    }
    watch();
    for (int pass = 1; pass <= 2; ++pass) {
        for (const auto &c : cases)
            dm.agent(QString::fromLatin1(c.agentId))
                ->setTurn(new AgentTurn(QUuid::createUuid(), nullptr, std::nullopt, std::nullopt, QUuid()));
        sync1(pass);
        for (const auto &c : cases)
            EXPECT_EQ(!dm.agent(QString::fromLatin1(c.agentId))->turn(), c.stops) << c.agentId << " pass " << pass;
    }
}

TEST_F(AgentWatchTest, RunningTurnsKeepTheirMessagesAndTakeApprovalsOnlyWithRemoteControl)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertSession(QStringLiteral("a1"), thisDevice);
    insertConversation(QStringLiteral("a1_u1"), QStringLiteral("direct"));
    watch();
    Agent *ada = dm.agent(QStringLiteral("a1"));
    ASSERT_TRUE(ada);
    const QUuid turnId = QUuid::createUuid();
    // The reply this device is writing, not in the database yet.
    AgentMessage reply;
    reply.id = QUuid::fromString(mid(QStringLiteral("reply")));
    reply.role = AgentMessage::Role::assistant;
    reply.status = AgentMessage::Status::inProgress;
    reply.turnId = turnId;
    reply.parts = {AgentMessage::textPart(QStringLiteral("local text"))};
    ada->setTurn(new AgentTurn(turnId, ada->conversation(), std::nullopt, std::nullopt, reply.id));
    reply.createdAt = *Platform::Date::parseISO8601(minute(2));
    ada->conversation()->setAutoSaveEnabled(false);
    ada->conversation()->setMessages({reply});
    ada->conversation()->setAutoSaveEnabled(true);

    // Another device answered an approval of the reply; its stored text is older.
    insertMessage(QStringLiteral("reply"), QStringLiteral("a1_u1"), minute(2), QStringLiteral("inProgress"),
                  QStringLiteral("assistant"), turnId.toString(QUuid::WithoutBraces), QStringLiteral(R"({"call-1":true})"));
    for (const bool remoteControl : {false, true}) {
        agents.setIsRemoteControlEnabled(remoteControl);
        sync1(remoteControl ? 2 : 1);
        const QList<AgentMessage> messages = ada->conversation()->messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().parts, reply.parts) << "the running turn's text stays";
        EXPECT_EQ(messages.first().approvalAnswers.contains(QStringLiteral("call-1")), remoteControl);
        ASSERT_TRUE(ada->turn());
        EXPECT_EQ(ada->turn()->replyId(), reply.id);
    }
}

TEST_F(AgentWatchTest, AMessageWaitingToBeWrittenIsNoDeletion)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertConversation(QStringLiteral("a1_u1"), QStringLiteral("direct"));
    insertMessage(QStringLiteral("old"), QStringLiteral("a1_u1"), minute(1));
    watch();
    Agent *ada = dm.agent(QStringLiteral("a1"));
    ASSERT_TRUE(ada);
    AgentMessage sent;
    sent.id = QUuid::fromString(mid(QStringLiteral("sent")));
    sent.role = AgentMessage::Role::user;
    sent.status = AgentMessage::Status::pending;
    sent.createdAt = *Platform::Date::parseISO8601(minute(5));
    QList<AgentMessage> messages = ada->conversation()->messages();
    messages.append(sent);
    // The manual clock holds the write back: the pass runs while the message is still queued.
    ada->conversation()->setMessages(messages);
    ASSERT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("a1_u1")));

    completeSync(1);
    settle(); // the manual clock holds the queued write back
    EXPECT_EQ(messageIds(*ada->conversation()), (QStringList{QStringLiteral("old"), QStringLiteral("sent")}));

    // Once written, it comes back from the database like any other message.
    clock->advance(std::chrono::milliseconds(1));
    settle();
    ASSERT_FALSE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("a1_u1")));
    sync1(2);
    EXPECT_EQ(messageIds(*ada->conversation()), (QStringList{QStringLiteral("old"), QStringLiteral("sent")}));
    EXPECT_EQ(ada->conversation()->messages().last().status, AgentMessage::Status::pending);
}

TEST_F(AgentWatchTest, GroupConversationsMergeMessagesAndParticipantsEvenWithLocalChanges)
{
    insertConversation(QStringLiteral("g1"), QStringLiteral("group"), QStringLiteral("Team"));
    insertConversation(QStringLiteral("d1"), QStringLiteral("direct"));
    execute(QStringLiteral("INSERT INTO conversation_participants (id, conversation_id, agent_id) VALUES ('g1_a1', 'g1', 'a1')"));
    insertMessage(QStringLiteral("m1"), QStringLiteral("g1"), minute(1));
    QSignalSpy groupsChanged(&dm, &DataManager::allGroupsChanged);
    watch();

    EXPECT_EQ(dm.allGroups().keys(), QList<QString>{QStringLiteral("g1")}) << "only group chats";
    EXPECT_EQ(groupsChanged.count(), 1);
    AgentConversation *group = dm.group(QStringLiteral("g1"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QStringLiteral("Team"));
    EXPECT_EQ(group->participantAgentIds(), QStringList{QStringLiteral("a1")});

    // Local, unsaved: a new title and a participant added here.
    group->setTitle(QStringLiteral("Local title"));
    auto *local = new AgentConversationParticipant(QStringLiteral("a9"));
    QList<AgentConversationParticipant *> participants = group->participants();
    participants.append(local);
    group->setParticipants(participants);
    BatchSaveManager::shared().save(local);
    ASSERT_TRUE(BatchSaveManager::shared().hasUnsyncedChanges(QStringLiteral("g1")));

    execute(QStringLiteral("UPDATE conversations SET title = 'Remote title' WHERE id = 'g1'"));
    execute(QStringLiteral("INSERT INTO conversation_participants (id, conversation_id, agent_id) VALUES ('g1_a2', 'g1', 'a2')"));
    insertMessage(QStringLiteral("m2"), QStringLiteral("g1"), minute(2));
    completeSync(1);
    settle(); // the manual clock holds the queued write back

    ASSERT_EQ(dm.group(QStringLiteral("g1")), group);
    EXPECT_EQ(group->title(), QStringLiteral("Local title"));
    EXPECT_EQ(messageIds(*group), (QStringList{QStringLiteral("m1"), QStringLiteral("m2")}));
    EXPECT_EQ(group->participantAgentIds(),
              (QStringList{QStringLiteral("a1"), QStringLiteral("a9"), QStringLiteral("a2")}));
    EXPECT_EQ(groupsChanged.count(), 1) << "the same set of groups";
    settle();
}

TEST_F(AgentWatchTest, ParticipantsThatLeftAreDropped)
{
    insertConversation(QStringLiteral("g1"), QStringLiteral("group"));
    execute(QStringLiteral("INSERT INTO conversation_participants (id, conversation_id, agent_id) VALUES "
                           "('g1_a1', 'g1', 'a1'), ('g1_a2', 'g1', 'a2')"));
    watch();
    AgentConversation *group = dm.group(QStringLiteral("g1"));
    ASSERT_TRUE(group);
    QPointer<AgentConversationParticipant> kept = group->participants().first();
    QSignalSpy changed(group, &AgentConversation::participantsChanged);

    sync1(1);
    EXPECT_EQ(changed.count(), 0) << "unchanged participants are left alone";

    execute(QStringLiteral("DELETE FROM conversation_participants WHERE id = 'g1_a2'"));
    sync1(2);
    EXPECT_EQ(group->participantAgentIds(), QStringList{QStringLiteral("a1")});
    EXPECT_EQ(group->participants().first(), kept.data());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AgentWatchTest, RoutineRunsAlwaysReplaceTheQueueAndStartAPassThatWaitsForTheLastOne)
{
    execute(QStringLiteral("INSERT INTO routine_runs (id, routine_id, agent_id, workspace_id, created_at, payload) VALUES "
                           "('r2', 'daily', 'a1', 'w1', '2026-01-01T11:00:00.000Z', '{\"n\":2}'), "
                           "('r1', 'daily', 'a1', 'w1', '2026-01-01T10:00:00.000Z', '{\"n\":1}'), "
                           "('rx', 'daily', 'a1', 'w2', '2026-01-01T09:00:00.000Z', NULL)"));
    QSignalSpy runsChanged(&agents, &AgentsManager::routineRunsChanged);
    QSignalSpy due(&agents, &AgentsManager::routineRunDue);
    watch();

    ASSERT_EQ(agents.routineRuns().size(), 2);
    EXPECT_EQ(agents.routineRuns().at(0).id, QStringLiteral("r1"));
    EXPECT_EQ(agents.routineRuns().at(0).payload, QStringLiteral("{\"n\":1}"));
    ASSERT_TRUE(agents.routinePass());
    EXPECT_TRUE(agents.routinePass()->isFinished());
    ASSERT_EQ(due.count(), 2);
    EXPECT_EQ(due.at(0).first().value<AgentRoutineRun>().id, QStringLiteral("r1"));

    // Nothing changed: still a new assignment and a new pass, and no run handed on twice.
    QPointer<RoutinePass> first = agents.routinePass();
    sync1(1);
    EXPECT_EQ(runsChanged.count(), 2);
    EXPECT_NE(agents.routinePass(), first.data());
    EXPECT_EQ(due.count(), 2);
}

TEST_F(AgentWatchTest, UnreadableAgentRowsKeepTheCachedAgentAndLogNoMessageText)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertAgent(QStringLiteral("a2"), QStringLiteral("Bo"));
    insertConversation(QStringLiteral("a1_u1"), QStringLiteral("direct"));
    insertMessage(QStringLiteral("m1"), QStringLiteral("a1_u1"), minute(1));
    watch();
    QPointer<Agent> ada = dm.agent(QStringLiteral("a1"));
    ASSERT_TRUE(ada);
    ASSERT_EQ(ada->conversation()->messages().size(), 1);

    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const struct
    {
        const char *name;
        QString sql;
    } cases[] = {
        {"calls that are not JSON", QStringLiteral("UPDATE conversations SET calls = 'secret words {' WHERE id = 'a1_u1'")},
        {"memories that are not an array", QStringLiteral("INSERT INTO agent_memories (id, agent_id, user_id, items) "
                                                          "VALUES ('a1_u1', 'a1', 'u1', '{\"secret\":\"words\"}')")},
        {"a message without a role", QStringLiteral("UPDATE agent_messages SET role = NULL WHERE conversation_id = 'a1_u1'")},
        {"parts that are not JSON", QStringLiteral("UPDATE agent_messages SET role = 'user', parts = 'secret words [' WHERE conversation_id = 'a1_u1'")},
    };
    int second = 0;
    for (const auto &c : cases) {
        execute(c.sql);
        execute(QStringLiteral("UPDATE agents SET name = ? WHERE id = 'a2'"), {QString::fromLatin1(c.name)});
        sync1(++second);
        EXPECT_EQ(dm.agent(QStringLiteral("a1")), ada.data()) << c.name;
        ASSERT_TRUE(ada) << c.name;
        EXPECT_EQ(ada->name(), QStringLiteral("Ada")) << c.name;
        EXPECT_EQ(ada->conversation()->messages().size(), 1) << c.name;
    }
    qInstallMessageHandler(previous);
    capturedLog = nullptr;
    EXPECT_FALSE(log.isEmpty()) << "unreadable rows are logged";
    for (const QString &line : std::as_const(log)) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("hello"))) << line.toStdString();
    }
}

TEST_F(AgentWatchTest, WithTheAgentsFeatureOffNoAgentQueryRuns)
{
    UserProfile profile;
    UserPreferences preferences = profile.preferences();
    preferences.disabledFeatures.insert(Feature::agents);
    profile.setPreferences(preferences);
    features.setProfile(&profile);
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertConversation(QStringLiteral("g1"), QStringLiteral("group"));
    execute(QStringLiteral("INSERT INTO routine_runs (id, routine_id, agent_id, workspace_id) VALUES ('r1', 'x', 'a1', 'w1')"));
    QSignalSpy runsChanged(&agents, &AgentsManager::routineRunsChanged);
    watch();
    EXPECT_TRUE(dm.allAgents().isEmpty());
    EXPECT_TRUE(dm.allGroups().isEmpty());
    EXPECT_EQ(runsChanged.count(), 0);
    features.setProfile(nullptr);
}

TEST_F(AgentWatchTest, PendingMessagesArePickedUpOnceByTheAgentWhoseSessionIsHere)
{
    insertAgent(QStringLiteral("a1"), QStringLiteral("Ada"));
    insertSession(QStringLiteral("a1"), thisDevice);
    insertAgent(QStringLiteral("a2"), QStringLiteral("Bo"));
    insertSession(QStringLiteral("a2"), QStringLiteral("another-device"));
    insertConversation(QStringLiteral("a1_u1"), QStringLiteral("direct"));
    insertMessage(QStringLiteral("p1"), QStringLiteral("a1_u1"), minute(1), QStringLiteral("pending"));
    insertConversation(QStringLiteral("g1"), QStringLiteral("group"));
    execute(QStringLiteral("INSERT INTO conversation_participants (id, conversation_id, agent_id) VALUES "
                           "('g1_a1', 'g1', 'a1'), ('g1_a2', 'g1', 'a2')"));
    insertMessage(QStringLiteral("g-for-a1"), QStringLiteral("g1"), minute(2), QStringLiteral("pending"),
                  QStringLiteral("user"), QVariant(), QVariant(), QStringLiteral("a1"));
    insertMessage(QStringLiteral("g-for-a2"), QStringLiteral("g1"), minute(3), QStringLiteral("pending"),
                  QStringLiteral("user"), QVariant(), QVariant(), QStringLiteral("a2"));
    QSignalSpy picked(&agents, &AgentsManager::pendingMessagesPickedUp);
    watch();

    QMap<QString, QStringList> byConversation;
    for (const QList<QVariant> &call : std::as_const(picked)) {
        EXPECT_EQ(call.at(0).toString(), QStringLiteral("a1"));
        for (const QString &id : call.at(2).toStringList())
            byConversation[call.at(1).toString()] += names.value(id, id);
    }
    EXPECT_EQ(byConversation.value(QStringLiteral("a1_u1")), QStringList{QStringLiteral("p1")});
    EXPECT_EQ(byConversation.value(QStringLiteral("g1")), QStringList{QStringLiteral("g-for-a1")});

    const qsizetype calls = picked.count();
    sync1(1);
    EXPECT_EQ(picked.count(), calls) << "each message is picked up once";
}

TEST(AgentStatements, MessagesSubselectIsSharedAndTakesLimitThenOffset)
{
    EXPECT_TRUE(SyncManager::agentsStatement.contains(QStringLiteral("conversations.calls AS conversation_calls,\n        (\n")));
    EXPECT_TRUE(SyncManager::agentsStatement.contains(
        QStringLiteral("AS conversation_has_earlier_messages,\n    agent_sessions.harness_session_id")));
    EXPECT_TRUE(SyncManager::groupConversationsStatement.contains(
        QStringLiteral("    ) AS participants,\n        (\n")));
    EXPECT_TRUE(SyncManager::groupConversationsStatement.endsWith(
        QStringLiteral("AS conversation_has_earlier_messages\nFROM conversations\nWHERE conversations.kind = 'group' "
                       "AND conversations.workspace_id = ? AND conversations.user_id = ?")));
    EXPECT_EQ(SyncManager::agentsStatement.count(QLatin1Char('?')), 8);
    EXPECT_EQ(SyncManager::groupConversationsStatement.count(QLatin1Char('?')), 5);
    EXPECT_TRUE(agentMessagesSubselect().contains(QStringLiteral("'approvalAnswers', json(coalesce(approval_answers, '{}'))")));
}

} // namespace agentwatcher_test
