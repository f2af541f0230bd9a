#include "fakeharness.h"

#include "localruntime/adapters/opencodeadapter.h"

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

JSONValue json(const char *text)
{
    const auto parsed = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : JSONValue();
}

// The translation of the server's events, driven one event at a time on an open turn stream.
class OpenCodeEventsTest : public ::testing::Test
{
protected:
    ProcessReaper reaper;
    AdapterHost host;
    std::unique_ptr<OpenCodeAdapter> adapter;
    TurnReader reader;
    const QString session = QStringLiteral("ses_main");

    void SetUp() override
    {
        host.reaper = &reaper;
        host.agentsDirectory = QStringLiteral("/nonexistent/agents");
        adapter = std::make_unique<OpenCodeAdapter>(RuntimeSettings{}, session, host);
        reader.start(adapter->beginTurnForTest());
        adapter->setPromptId(QStringLiteral("msg_1"));
    }
    void TearDown() override
    {
        // Ends the open turn so the stream's reader finishes.
        QCoro::waitFor(adapter->shutdown());
        spinUntil([this] { return reader.ended; });
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Feeds the events and answers what the turn got.
    std::expected<bool, RuntimeError> feed(const QList<const char *> &events)
    {
        std::expected<bool, RuntimeError> last = false;
        for (const char *event : events) {
            last = adapter->handleEvent(json(event), session);
            if (!last || *last)
                break;
        }
        settle();
        return last;
    }
};

TEST_F(OpenCodeEventsTest, ATurnEndsOnlyAfterItsOwnPromptWasDelivered)
{
    EXPECT_EQ(feed({R"({"type": "session.execution.succeeded", "data": {"sessionID": "ses_main"}})"}), false);
    EXPECT_EQ(feed({R"({"type": "session.inbox.delivered", "data": {"sessionID": "ses_main", "inboxID": "msg_other"}})",
                    R"({"type": "session.execution.succeeded", "data": {"sessionID": "ses_main"}})"}),
              false);
    EXPECT_EQ(feed({R"({"type": "session.inbox.delivered", "data": {"sessionID": "ses_main", "inboxID": "msg_1"}})",
                    R"({"type": "session.execution.interrupted", "data": {"sessionID": "ses_main"}})"}),
              true);
}

TEST_F(OpenCodeEventsTest, TextReasoningAndCompactionBecomeRuntimeEvents)
{
    ASSERT_EQ(feed({R"({"type": "session.reasoning.started", "data": {"sessionID": "ses_main", "assistantMessageID": "m", "ordinal": 0}})",
                    R"({"type": "session.text.delta", "data": {"sessionID": "ses_main", "assistantMessageID": "m", "ordinal": 2.5, "delta": "Hi"}})",
                    R"({"type": "session.text.delta", "data": {"sessionID": "ses_main", "assistantMessageID": "m", "ordinal": 2.5}})",
                    R"({"type": "session.text.ended", "data": {"sessionID": "ses_main", "ordinal": 1e300, "text": "Hi"}})",
                    R"({"type": "session.compaction.ended", "data": {"sessionID": "ses_main"}})",
                    R"({"type": "session.text.delta", "data": {"sessionID": "ses_other", "assistantMessageID": "m", "delta": "foreign"}})"}),
              false);
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].item.id, QStringLiteral("m-reasoning-0"));
    EXPECT_EQ(started[0].item.kind, RuntimeItem::Kind::reasoning);
    const auto deltas = reader.all<RuntimeEvent::ContentDelta>();
    ASSERT_EQ(deltas.size(), 2); // the foreign session's text never arrives
    EXPECT_EQ(deltas[0].itemId, QStringLiteral("m-text-3"));
    EXPECT_EQ(deltas[0].text, QStringLiteral("Hi"));
    EXPECT_EQ(deltas[1].text, QString()); // an empty delta still arrives
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.id, QStringLiteral("-text-0")); // no message id; an out-of-range ordinal is 0
    EXPECT_EQ(completed[0].item.text, QStringLiteral("Hi"));
    EXPECT_EQ(reader.all<RuntimeEvent::ContextCompacted>().size(), 1);
}

TEST_F(OpenCodeEventsTest, MalformedEventsAreSkipped)
{
    EXPECT_EQ(feed({"null", "[]", "{}", R"({"type": 5, "data": {"sessionID": "ses_main"}})", R"({"type": "session.text.delta"})",
                    R"({"type": "session.text.delta", "data": {}})", R"({"type": "session.text.delta", "data": {"sessionID": 7}})",
                    R"({"type": "session.text.delta", "data": "ses_main"})",
                    R"({"type": "session.tool.called", "data": {"sessionID": "ses_main", "id": 1, "assistantMessageID": "m"}})",
                    R"({"type": "unknown.kind", "data": {"sessionID": "ses_main"}})"}),
              false);
    EXPECT_TRUE(reader.events.isEmpty()) << reader.events.size();
}

TEST_F(OpenCodeEventsTest, RetriesAreReportedThreeTimesThenTheTurnFails)
{
    struct Case { const char *event; std::optional<QString> status; std::optional<QString> failure; };
    const QList<Case> cases{
        {R"({"type": "session.retry.scheduled", "data": {"sessionID": "ses_main"}})",
         QStringLiteral("Retrying the model (1/3): The model is temporarily unavailable."), std::nullopt},
        {R"({"type": "session.retry.scheduled", "data": {"sessionID": "ses_main", "attempt": 4, "error": {"message": "Busy"}}})",
         QStringLiteral("Retrying the model (3/3): Busy"), std::nullopt},
        {R"({"type": "session.retry.scheduled", "data": {"sessionID": "ses_main", "attempt": -1e300}})",
         QStringLiteral("Retrying the model (1/3): The model is temporarily unavailable."), std::nullopt},
        {R"({"type": "session.retry.scheduled", "data": {"sessionID": "ses_main", "attempt": 5, "error": {"message": "Busy"}}})",
         std::nullopt, QStringLiteral("Vostrel stopped after three model retries. Busy")},
        {R"({"type": "session.execution.failed", "data": {"sessionID": "ses_main", "error": {"message": "Quota gone."}}})", std::nullopt,
         QStringLiteral("Quota gone.")},
        {R"({"type": "session.execution.failed", "data": {"sessionID": "ses_main", "error": "x"}})", std::nullopt,
         QStringLiteral("Vostrel could not finish this task. Please try again.")},
    };
    for (const Case &c : cases) {
        reader.events.clear();
        const auto result = adapter->handleEvent(json(c.event), session);
        settle();
        if (c.failure) {
            ASSERT_FALSE(result) << c.event;
            EXPECT_EQ(result.error().description(), *c.failure);
            continue;
        }
        ASSERT_TRUE(result) << c.event;
        const auto started = reader.all<RuntimeEvent::ItemStarted>();
        ASSERT_EQ(started.size(), 1) << c.event;
        EXPECT_EQ(started[0].item.id, OpenCodeAdapter::statusItemId());
        EXPECT_EQ(started[0].item.kind, RuntimeItem::Kind::status);
        EXPECT_EQ(started[0].item.subject, c.status);
    }
}

TEST_F(OpenCodeEventsTest, ToolCallsOfTheSessionAndItsSubagents)
{
    ASSERT_EQ(feed({R"({"type": "session.tool.input.started", "data": {"sessionID": "ses_main", "id": "c1", "assistantMessageID": "m", "name": "subagent"}})",
                    R"({"type": "session.tool.called", "data": {"sessionID": "ses_main", "id": "c1", "assistantMessageID": "m", "input": {"description": "Look around"}}})",
                    R"({"type": "session.tool.progress", "data": {"sessionID": "ses_main", "id": "c1", "assistantMessageID": "m", "metadata": {"sessionID": "ses_child"}}})",
                    R"({"type": "session.text.delta", "data": {"sessionID": "ses_child", "assistantMessageID": "k", "delta": "inner"}})",
                    R"({"type": "session.tool.input.started", "data": {"sessionID": "ses_child", "id": "c2", "assistantMessageID": "k", "name": "shell"}})",
                    R"({"type": "session.tool.called", "data": {"sessionID": "ses_child", "id": "c2", "assistantMessageID": "k", "input": {"command": "ls"}}})",
                    R"({"type": "session.tool.success", "data": {"sessionID": "ses_child", "id": "c2", "assistantMessageID": "k", "content": [{"text": "a"}, {"type": "x"}, {"text": "b"}], "metadata": {"exit": 0}}})",
                    R"({"type": "session.tool.called", "data": {"sessionID": "ses_main", "id": "never", "assistantMessageID": "m", "input": {}}})",
                    R"({"type": "session.tool.success", "data": {"sessionID": "ses_main", "id": "c1", "assistantMessageID": "m", "content": [{"text": "<subagent id=\"1\">\nfound it\n</subagent>"}]}})",
                    R"({"type": "session.execution.succeeded", "data": {"sessionID": "ses_child"}})"}),
              false);
    EXPECT_TRUE(reader.all<RuntimeEvent::ContentDelta>().isEmpty()); // a child's text stays inside it
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].item.id, QStringLiteral("m-c1"));
    EXPECT_EQ(started[0].item.kind, RuntimeItem::Kind::subagent);
    EXPECT_EQ(started[0].item.subject, QStringLiteral("Look around"));
    EXPECT_EQ(started[0].item.exitCode, std::nullopt);
    EXPECT_FALSE(started[0].item.isSubagent);
    EXPECT_EQ(started[1].item.id, QStringLiteral("k-c2"));
    EXPECT_EQ(started[1].item.parentId, QStringLiteral("m-c1"));
    EXPECT_TRUE(started[1].item.isSubagent);
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 2);
    EXPECT_EQ(completed[0].item.kind, RuntimeItem::Kind::command);
    EXPECT_EQ(completed[0].item.subject, QStringLiteral("ls"));
    EXPECT_EQ(completed[0].item.output, QStringLiteral("a\nb"));
    EXPECT_EQ(completed[0].item.exitCode, 0);
    EXPECT_EQ(completed[1].item.output, QStringLiteral("found it"));
    EXPECT_EQ(completed[1].item.exitCode, 0);
}

TEST_F(OpenCodeEventsTest, ToolItemsByToolName)
{
    struct Case
    {
        const char *tool;
        const char *input;
        const char *result; // empty: none yet
        bool endpoint;
        RuntimeItem::Kind kind;
        std::optional<QString> subject;
        std::optional<QString> output;
        std::optional<qint64> exitCode;
        std::optional<QString> server;
    };
    const QList<Case> cases{
        {"edit", R"({"path": "/a.txt"})", R"({"content": [{"text": "done"}]})", false, RuntimeItem::Kind::edit, QStringLiteral("/a.txt"), std::nullopt, std::nullopt, std::nullopt},
        {"write", R"({"path": "/b.txt"})", "", false, RuntimeItem::Kind::edit, QStringLiteral("/b.txt"), std::nullopt, std::nullopt, std::nullopt},
        {"edit", R"({"file": "/a.txt"})", "", false, RuntimeItem::Kind::tool, QStringLiteral("Edit"), std::nullopt, std::nullopt, std::nullopt},
        {"shell", R"({"command": "make"})", R"({"metadata": {"exit": 2.4}})", false, RuntimeItem::Kind::command, QStringLiteral("make"), QString(), 2, std::nullopt},
        {"shell", R"({"command": "make"})", R"({"metadata": {"exit": "0"}})", false, RuntimeItem::Kind::command, QStringLiteral("make"), QString(), std::nullopt, std::nullopt},
        {"shell", R"({"command": "make"})", R"({"metadata": {"exit": 1e30}})", false, RuntimeItem::Kind::command, QStringLiteral("make"), QString(), std::nullopt, std::nullopt},
        {"shell", R"({"command": "make"})", R"({"error": {"message": "denied"}, "content": [{"text": "x"}]})", false, RuntimeItem::Kind::command, QStringLiteral("make"), QStringLiteral("denied"), std::nullopt, std::nullopt},
        {"subagent", R"({"description": 3})", R"({"error": {"message": "lost"}})", false, RuntimeItem::Kind::subagent, std::nullopt, QStringLiteral("lost"), 1, std::nullopt},
        {"subagent", R"({})", R"({"content": [{"text": "\n</subagent>x<subagent>\n"}]})", false, RuntimeItem::Kind::subagent, std::nullopt, QStringLiteral("\n</subagent>x<subagent>\n"), 0, std::nullopt},
        {"vostrel_create_task", R"({})", "", true, RuntimeItem::Kind::tool, QStringLiteral("Vostrel Create Task"), std::nullopt, std::nullopt, QStringLiteral("vostrel")},
        {"vostrel_create_task", R"({})", "", false, RuntimeItem::Kind::tool, QStringLiteral("Vostrel Create Task"), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        adapter->setHasEndpoint(c.endpoint);
        const std::optional<JSONValue> result = QByteArray(c.result).isEmpty() ? std::nullopt : std::optional<JSONValue>(json(c.result));
        const RuntimeItem item = adapter->toolItem(QStringLiteral("m-c"), QString::fromLatin1(c.tool), json(c.input), result);
        SCOPED_TRACE(std::string(c.tool) + " " + c.input + " " + c.result);
        EXPECT_EQ(item.id, QStringLiteral("m-c"));
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.subject, c.subject);
        EXPECT_EQ(item.output, c.output);
        EXPECT_EQ(item.exitCode, c.exitCode);
        EXPECT_EQ(item.server, c.server);
        EXPECT_FALSE(item.isSubagent);
    }
}

TEST(OpenCodeTranslation, SubagentTagsAreStrippedOnlyWhenTheyEncloseTheText)
{
    struct Case { const char *in; const char *out; };
    for (const Case &c : {Case{"<subagent id=\"x\">\nbody\n</subagent>", "body"}, Case{"<subagent>body</subagent> tail", "body"},
                          Case{"</subagent> then <subagent>", "</subagent> then <subagent>"}, Case{"no tags", "no tags"},
                          Case{"<subagent>\n</subagent>", "<subagent>\n</subagent>"}})
        EXPECT_EQ(OpenCodeAdapter::strippingSubagentTags(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(OpenCodeTranslation, ApprovalTitlesAndReplies)
{
    struct Case { const char *data; const char *title; };
    for (const Case &c : {Case{R"({"message": "Run ls", "action": "shell"})", "Run ls"}, Case{R"({"resource": ["/etc"], "action": "edit"})", "/etc"},
                          Case{R"({"resource": [3], "action": "edit"})", "edit"}, Case{R"({"resource": []})", "Use a tool"}, Case{"{}", "Use a tool"}})
        EXPECT_EQ(OpenCodeAdapter::approvalTitle(json(c.data)), QString::fromUtf8(c.title)) << c.data;
    EXPECT_EQ(JSONValue(OpenCodeAdapter::permissionBody(true)).serialize(), QByteArray(R"({"decision":"once"})"));
    EXPECT_EQ(JSONValue(OpenCodeAdapter::permissionBody(false)).serialize(),
              QByteArray(R"({"decision":"reject","message":"The user declined this action."})"));
}

TEST(OpenCodeTranslation, SessionIdsAreLettersDigitsAndUnderscoresBelowTwoHundred)
{
    struct Case { QString id; bool valid; };
    for (const Case &c : {Case{QString(199, u'a'), true}, Case{QString(200, u'a'), false}, Case{QStringLiteral("ses_A1b2"), true},
                          Case{QString(), false}, Case{QStringLiteral("ses-1"), false}, Case{QStringLiteral("ses 1"), false},
                          Case{QStringLiteral("s\u00e9s"), false}, Case{QStringLiteral("ses/../x"), false}})
        EXPECT_EQ(OpenCodeAdapter::isValidSessionId(c.id), c.valid) << c.id.toStdString();
}

TEST(OpenCodeTranslation, MessageIdsSortByTimeAndCountWithinAMillisecond)
{
    ProcessReaper reaper;
    AdapterHost host;
    host.reaper = &reaper;
    OpenCodeAdapter adapter(RuntimeSettings{}, std::nullopt, host);
    const QString a = adapter.makeMessageId(1);
    const QString b = adapter.makeMessageId(1);
    const QString c = adapter.makeMessageId(1);
    const QString d = adapter.makeMessageId(2);
    for (const QString &id : {a, b, c, d}) {
        EXPECT_EQ(id.size(), 30);
        EXPECT_TRUE(id.startsWith(QStringLiteral("msg_")));
        for (const QChar ch : id.mid(16))
            EXPECT_TRUE(OpenCodeAdapter::idAlphabet().contains(ch));
    }
    EXPECT_EQ(a.mid(4, 12), QStringLiteral("000000001001")); // 1 x 4096 + counter 1 = 4097
    EXPECT_EQ(b.mid(4, 12), QStringLiteral("000000001002"));
    EXPECT_EQ(c.mid(4, 12), QStringLiteral("000000001003"));
    EXPECT_EQ(d.mid(4, 12), QStringLiteral("000000002001"));
    EXPECT_LT(a, b);
    EXPECT_LT(c, d);
    // Only the low 48 bits are kept.
    EXPECT_EQ(adapter.makeMessageId(quint64(1) << 40).mid(4, 12), QStringLiteral("000000000001"));
}

} // namespace
