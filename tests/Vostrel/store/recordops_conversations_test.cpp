#include "recordops_fixture.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "platform/uuid.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using namespace Vostrel;

namespace {

// Stored parts as another device writes them.
QJsonArray textParts(const QStringList &texts, const QString &kind = QStringLiteral("text"))
{
    QJsonArray parts;
    for (const QString &text : texts)
        parts.append(QJsonObject{{QStringLiteral("id"), Platform::newUuidString()},
                                 {QStringLiteral("kind"), kind},
                                 {QStringLiteral("status"), QStringLiteral("completed")},
                                 {QStringLiteral("text"), text}});
    return parts;
}

class ConversationOpsTest : public RecordOpsFixture
{
protected:
    // Stores a message row `secondsAgo` before now, as another device would have written it.
    QString storeMessage(const QString &conversationId, int secondsAgo, const QJsonArray &parts,
                         const QString &status = QStringLiteral("completed"), QString id = {})
    {
        if (id.isEmpty())
            id = Platform::newUuidString();
        execute(QStringLiteral("INSERT INTO agent_messages (id, conversation_id, created_at, role, parts, attachments, "
                               "status) VALUES (?, ?, ?, 'assistant', ?, '[]', ?)"),
                {id, conversationId, clock->now().addingSeconds(-secondsAgo).iso8601String(),
                 QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact)), status});
        return id.toLower();
    }

    AgentMessage message(int secondsAgo, const QString &text)
    {
        AgentMessage made;
        made.role = AgentMessage::Role::assistant;
        made.parts = {AgentMessage::textPart(text)};
        made.status = AgentMessage::Status::completed;
        made.createdAt = clock->now().addingSeconds(-secondsAgo);
        return made;
    }

    // A conversation holding its newest message, with `older` messages only in the table.
    AgentConversation *conversationWithHistory(Agent &agent, int older)
    {
        AgentConversation *conversation = agent.conversation();
        for (int i = 0; i < older; ++i)
            storeMessage(conversation->id(), 1000 + i, textParts({QStringLiteral("old %1").arg(i)}));
        conversation->setAutoSaveEnabled(false);
        conversation->setMessages({message(10, QStringLiteral("newest"))});
        conversation->setHasEarlierMessages(true);
        conversation->setAutoSaveEnabled(true);
        return conversation;
    }

    std::expected<void, RecordOperationError> load(AgentConversation &conversation, bool all = false,
                                                   std::optional<QString> target = std::nullopt)
    {
        std::optional<std::expected<void, RecordOperationError>> result;
        manager->loadEarlierMessages(conversation, all, target, [&](auto answer) { result = answer; });
        return wait(result);
    }

    Agent *agent(const QString &name)
    {
        DataManager::NewAgent values;
        values.name = name;
        return manager->createAgent(values);
    }
};

TEST_F(ConversationOpsTest, EarlierMessagesComeInPagesUntilNoneAreLeft)
{
    AgentConversation *conversation = conversationWithHistory(*agent(QStringLiteral("Iris")), 120);
    for (const auto &[expected, more] : {std::pair{51, true}, std::pair{101, true}, std::pair{121, false}}) {
        ASSERT_TRUE(load(*conversation).has_value());
        EXPECT_EQ(conversation->messages().size(), expected);
        EXPECT_EQ(conversation->hasEarlierMessages(), more);
    }
    EXPECT_EQ(conversation->messages().first().parts.at(0).text, QStringLiteral("old 119"));
    ASSERT_TRUE(load(*conversation).has_value());
    EXPECT_EQ(conversation->messages().size(), 121);
}

TEST_F(ConversationOpsTest, TiedMessagesAreNotInsertedTwiceAndTargetsStopTheLoad)
{
    Agent *iris = agent(QStringLiteral("Iris"));
    AgentConversation *conversation = iris->conversation();
    AgentMessage first = message(100, QStringLiteral("a"));
    AgentMessage second = message(100, QStringLiteral("b"));
    storeMessage(conversation->id(), 100, textParts({QStringLiteral("a")}), QStringLiteral("completed"), first.idText());
    storeMessage(conversation->id(), 100, textParts({QStringLiteral("b")}), QStringLiteral("completed"),
                 second.idText());
    const QString unloaded = storeMessage(conversation->id(), 100, textParts({QStringLiteral("c")}));
    QString target;
    for (int i = 0; i < 80; ++i) {
        const QString id = storeMessage(conversation->id(), 200 + i, textParts({QStringLiteral("x")}));
        if (i == 70)
            target = id;
    }
    conversation->setAutoSaveEnabled(false);
    conversation->setMessages({first, second});
    conversation->setHasEarlierMessages(true);
    conversation->setAutoSaveEnabled(true);

    ASSERT_TRUE(load(*conversation, false, target.toUpper()).has_value());
    QStringList ids;
    for (const AgentMessage &loaded : conversation->messages())
        ids.append(loaded.idText());
    EXPECT_EQ(ids.count(first.idText()), 1);
    EXPECT_EQ(ids.count(second.idText()), 1);
    EXPECT_TRUE(ids.contains(unloaded));
    EXPECT_EQ(ids.first(), target);
    EXPECT_EQ(ids.size(), 2 + 1 + 71);
    EXPECT_TRUE(conversation->hasEarlierMessages());
    // Already there: nothing happens, even for everything.
    ASSERT_TRUE(load(*conversation, true, target).has_value());
    EXPECT_EQ(conversation->messages().size(), 74);
}

TEST_F(ConversationOpsTest, PhraseSearchTakesWildcardsLiterallyAndLimitsAfterTheTextTest)
{
    Agent *nova = agent(QStringLiteral("Nova"));
    AgentConversation *conversation = nova->conversation();
    storeMessage(conversation->id(), 5, textParts({QStringLiteral("sales grew 50% this year")}));
    storeMessage(conversation->id(), 6, textParts({QStringLiteral("we sold 500 units")}));
    storeMessage(conversation->id(), 7, textParts({QStringLiteral("file_name.txt")}));
    storeMessage(conversation->id(), 8, textParts({QStringLiteral("filename.txt")}));
    // Newer rows that only the database's coarse filter takes: the phrase is in reasoning.
    for (int i = 0; i < 250; ++i)
        storeMessage(conversation->id(), 1 + i % 4, textParts({QStringLiteral("needle")}, QStringLiteral("reasoning")));
    for (int i = 0; i < 3; ++i)
        storeMessage(conversation->id(), 500 + i, textParts({QStringLiteral("a NEEDLE here")}));

    const auto search = [&](const QString &text) {
        std::optional<std::expected<QList<AgentMessage>, RecordOperationError>> result;
        manager->fetchAgentMessagesMatching(*conversation, text, [&](auto answer) { result = answer; });
        return wait(result);
    };
    const auto percent = search(QStringLiteral("50%"));
    ASSERT_TRUE(percent.has_value());
    ASSERT_EQ(percent->size(), 1);
    const auto underscore = search(QStringLiteral("file_name"));
    ASSERT_TRUE(underscore.has_value());
    ASSERT_EQ(underscore->size(), 1);
    const auto needles = search(QStringLiteral("needle"));
    ASSERT_TRUE(needles.has_value());
    EXPECT_EQ(needles->size(), 3);
}

TEST_F(ConversationOpsTest, OneMessageByIdAndTheSearchOverAllConversations)
{
    Agent *opal = agent(QStringLiteral("Opal"));
    const QString id = storeMessage(opal->conversation()->id(), 3, textParts({QStringLiteral("hello")}));
    std::optional<std::expected<std::optional<AgentMessage>, RecordOperationError>> one;
    manager->fetchAgentMessage(id.toUpper(), *opal->conversation(), [&](auto answer) { one = answer; });
    auto found = wait(one);
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->idText(), id);

    QJsonArray split = textParts({QStringLiteral("alpha one"), QStringLiteral("then beta")});
    const QString both = storeMessage(QStringLiteral("group-1"), 4, split);
    QJsonArray hidden = textParts({QStringLiteral("alpha")});
    hidden.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("reasoning")}, {QStringLiteral("text"), QStringLiteral("beta")}});
    storeMessage(QStringLiteral("group-1"), 5, hidden);
    storeMessage(QStringLiteral("group-1"), 6, split, QStringLiteral("pending"));
    std::optional<std::expected<QList<std::pair<QString, AgentMessage>>, RecordOperationError>> hits;
    manager->searchAgentMessages({QStringLiteral("alpha"), QStringLiteral("beta")}, [&](auto answer) { hits = answer; });
    auto answer = wait(hits);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 1);
    EXPECT_EQ(answer->first().first, QStringLiteral("group-1"));
    EXPECT_EQ(answer->first().second.idText(), both);
}

TEST_F(ConversationOpsTest, GroupsAreMadeListedAndDeletedWithEverythingTheyHold)
{
    Agent *a = agent(QStringLiteral("A"));
    Agent *b = agent(QStringLiteral("B"));
    Agent *c = agent(QStringLiteral("C"));
    AgentConversation *team10 = manager->createGroup(QStringLiteral("Team 10"), {a, b, c});
    AgentConversation *team2 = manager->createGroup(QStringLiteral("Team 2"), {a});
    AgentConversation *empty = manager->createGroup(QStringLiteral("Empty"), {});
    EXPECT_EQ(team10->kind(), AgentConversationKind::group);
    EXPECT_EQ(team10->userId(), kUser);
    EXPECT_EQ(team10->workspaceId(), workspace->id());
    EXPECT_EQ(team10->participantAgentIds(), (QStringList{a->id(), b->id(), c->id()}));
    EXPECT_TRUE(empty->participants().isEmpty());
    EXPECT_EQ(manager->groupsContainingAgent(*a), (QList<AgentConversation *>{team2, team10}));
    EXPECT_TRUE(manager->groupsContainingAgent(*agent(QStringLiteral("D"))).isEmpty());

    // Responding: a turn writing a reply that belongs to this group.
    AgentMessage reply = message(1, QStringLiteral("typing"));
    team10->setMessages({reply});
    EXPECT_FALSE(manager->hasRespondingParticipant(*team10));
    b->setTurn(new AgentTurn(QUuid::createUuid(), team10, std::nullopt, std::nullopt, reply.id));
    EXPECT_TRUE(manager->hasRespondingParticipant(*team10));
    EXPECT_FALSE(manager->hasRespondingParticipant(*team2));
    b->setTurn(nullptr);

    // Participants: A, B kept in place, C appended; then B leaves.
    AgentConversation *pair = manager->createGroup(QStringLiteral("Pair"), {a, b});
    flush();
    manager->saveGroupParticipants({c, b, a}, *pair);
    EXPECT_EQ(pair->participantAgentIds(), (QStringList{a->id(), b->id(), c->id()}));
    manager->saveGroupParticipants({c, a}, *pair);
    EXPECT_EQ(pair->participantAgentIds(), (QStringList{a->id(), c->id()}));
    flush();
    EXPECT_EQ(count(QStringLiteral("conversation_participants"), QStringLiteral("conversation_id = ?"), {pair->id()}), 2);
    EXPECT_EQ(count(QStringLiteral("conversation_participants"), QStringLiteral("id = ?"),
                    {QString(pair->id() + QLatin1Char('_') + b->id())}), 0);

    // Deleting a group removes its participants and every message, loaded or not.
    flush();
    storeMessage(team10->id(), 50, textParts({QStringLiteral("never loaded")}));
    ASSERT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {team10->id()}), 2);
    const QString id = team10->id();
    std::optional<std::expected<void, RecordOperationError>> deleted;
    manager->deleteGroup(*team10, [&](auto answer) { deleted = answer; });
    EXPECT_FALSE(manager->allGroups().contains(id));
    EXPECT_EQ(manager->groupsContainingAgent(*a), (QList<AgentConversation *>{pair, team2}));
    ASSERT_TRUE(wait(deleted).has_value());
    flush();
    EXPECT_EQ(count(QStringLiteral("conversations"), QStringLiteral("id = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("conversation_participants"), QStringLiteral("conversation_id = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {id}), 0);
}

TEST_F(ConversationOpsTest, SavingAGroupWithTheSameAgentsStillWritesEveryWaitingSave)
{
    Agent *a = agent(QStringLiteral("A"));
    Agent *b = agent(QStringLiteral("B"));
    AgentConversation *pair = manager->createGroup(QStringLiteral("Pair"), {a, b});
    flush();
    const QList<AgentConversationParticipant *> before = pair->participants();

    // A change waiting for its batch; the clock stands still, so only a flush writes it.
    a->setName(QStringLiteral("Renamed"));
    endTurn();
    ASSERT_FALSE(BatchSaveManager::shared().pendingSaves().isEmpty());

    manager->saveGroupParticipants({b, a}, *pair);
    EXPECT_EQ(pair->participants(), before);
    settle();
    EXPECT_TRUE(BatchSaveManager::shared().pendingSaves().isEmpty());
    const QList<QVariantMap> stored = rows(QStringLiteral("SELECT name FROM agents WHERE id = ?"), {a->id()});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(QStringLiteral("name")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(count(QStringLiteral("conversation_participants"), QStringLiteral("conversation_id = ?"), {pair->id()}), 2);
}

TEST_F(ConversationOpsTest, ResetLoadsTheWholeHistoryAndUndoWritesItBack)
{
    Agent *echo = agent(QStringLiteral("Echo"));
    AgentConversation *conversation = conversationWithHistory(*echo, 70);
    conversation->setPrompt(AgentPrompt{QStringLiteral("draft"), {}});
    echo->session()->setHarnessSessionId(QStringLiteral("harness-1"));
    flush();
    ASSERT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {conversation->id()}), 71);
    undo.removeAllActions();

    std::optional<std::expected<void, RecordOperationError>> reset;
    manager->resetAgentConversation(*echo, [&](auto answer) { reset = answer; });
    ASSERT_TRUE(wait(reset).has_value());
    endTurn();
    EXPECT_TRUE(conversation->messages().isEmpty());
    EXPECT_EQ(conversation->prompt(), AgentPrompt());
    EXPECT_FALSE(echo->session()->harnessSessionId());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Reset Agent"));
    flush();
    EXPECT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {conversation->id()}), 0);

    undo.undo();
    EXPECT_EQ(conversation->messages().size(), 71);
    EXPECT_EQ(conversation->prompt().text, QStringLiteral("draft"));
    EXPECT_EQ(echo->session()->harnessSessionId(), QStringLiteral("harness-1"));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Restore Agent"));
    flush();
    EXPECT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {conversation->id()}), 71);
    undo.redo();
    flush();
    EXPECT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {conversation->id()}), 0);
}

TEST_F(ConversationOpsTest, ResetWhoseHistoryCannotLoadChangesNothing)
{
    Agent *wren = agent(QStringLiteral("Wren"));
    AgentConversation *conversation = conversationWithHistory(*wren, 5);
    // A row another device wrote badly: its parts are not JSON.
    execute(QStringLiteral("INSERT INTO agent_messages (id, conversation_id, created_at, role, parts, attachments, "
                           "status) VALUES (?, ?, ?, 'assistant', '{not json', '[]', 'completed')"),
            {Platform::newUuidString(), conversation->id(), clock->now().addingSeconds(-5000).iso8601String()});
    wren->session()->setHarnessSessionId(QStringLiteral("harness-2"));
    flush();
    undo.removeAllActions();

    std::optional<std::expected<void, RecordOperationError>> reset;
    manager->resetAgentConversation(*wren, [&](auto answer) { reset = answer; });
    const auto answer = wait(reset);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().code, RecordOperationError::Code::database);
    EXPECT_EQ(conversation->messages().size(), 1);
    EXPECT_EQ(wren->session()->harnessSessionId(), QStringLiteral("harness-2"));
    EXPECT_FALSE(undo.canUndo());
    flush();
    EXPECT_EQ(count(QStringLiteral("agent_messages"), QStringLiteral("conversation_id = ?"), {conversation->id()}), 7);
}

} // namespace
