#include "fakeharness.h"

#include "localruntime/adapters/cursoradapter.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace cursoradapter_test {

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject update(const char *json)
{
    return QJsonObject{{QStringLiteral("update"), obj(json)}};
}

QJsonObject endTurn(const char *reason = "end_turn")
{
    return QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("stopReason"), QString::fromLatin1(reason)}}}};
}

JSONValue::Object call(const char *json)
{
    const auto parsed = JSONValue::parse(QByteArray(json));
    return parsed && parsed->object() ? *parsed->object() : JSONValue::Object{};
}

class CursorAdapterTest : public ::testing::Test
{
protected:
    FakeHarnessHome home;
    ProcessReaper reaper;
    AdapterHost host;
    RuntimeSettings settings;
    std::unique_ptr<CursorAdapter> adapter;

    void SetUp() override
    {
        home.install(QStringLiteral("cursor-agent.py"), QStringLiteral("cursor-agent"));
        host.reaper = &reaper;
        host.agentsDirectory = home.path(QStringLiteral("agents"));
        settings.agentId = QStringLiteral("agent-u");
    }
    void TearDown() override
    {
        if (adapter) {
            bool done = false;
            [](CursorAdapter *a, bool *flag) -> QCoro::Task<void> {
                co_await a->shutdown();
                *flag = true;
            }(adapter.get(), &done);
            spinUntil([&] { return done; });
        }
        adapter.reset();
    }
    void script(const QJsonObject &s) { home.writeScript(QStringLiteral("cursor-script.json"), s); }
    void make(std::optional<QString> sessionId = std::nullopt) { adapter = std::make_unique<CursorAdapter>(settings, sessionId, host); }
    static RuntimeTurn turn(const QString &model = QStringLiteral("gpt-5"))
    {
        RuntimeTurn t;
        t.text = QStringLiteral("Plan it");
        t.model = model;
        t.effort = RuntimeEffort::extraHigh;
        return t;
    }
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> lines;
        for (const QJsonObject &entry : home.log(QStringLiteral("cursor-log.jsonl"))) {
            if (entry.contains(QStringLiteral("in")))
                lines << entry.value(QStringLiteral("in")).toObject();
        }
        return lines;
    }
    QList<QJsonObject> requests(const QString &method) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &line : received()) {
            if (line.value(QStringLiteral("method")).toString() == method)
                found << line;
        }
        return found;
    }
    QJsonObject answerTo(const QJsonValue &id) const
    {
        for (const QJsonObject &line : received()) {
            if (!line.contains(QStringLiteral("method")) && line.value(QStringLiteral("id")) == id)
                return line;
        }
        return {};
    }
    TurnReader run(const RuntimeTurn &t)
    {
        TurnReader reader;
        reader.start(adapter->send(t));
        EXPECT_TRUE(reader.waitEnd());
        return reader;
    }
};

TEST_F(CursorAdapterTest, ANewSessionTurnStreamsTextAndToolCalls)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        update(R"({"sessionUpdate":"agent_message_chunk","content":{"type":"text","text":"Looking"}})"),
        update(R"({"sessionUpdate":"tool_call","toolCallId":"t1","kind":"other","title":"Thinking","rawInput":{}})"),
        update(R"({"sessionUpdate":"tool_call_update","toolCallId":"t1","kind":"execute","rawInput":{"command":"ls"}})"),
        update(R"({"sessionUpdate":"tool_call_update","toolCallId":"t1","content":[{"content":{"text":"x"}}]})"),
        update(R"({"sessionUpdate":"tool_call_update","toolCallId":"t1","status":"completed","rawOutput":{"stdout":"a","stderr":"","exitCode":2.5}})"),
        update(R"({"sessionUpdate":"agent_thought_chunk","content":{"text":"hmm"}})"),
        update(R"({"sessionUpdate":"agent_message_chunk","content":{"text":"Done"}})"),
        update(R"({"sessionUpdate":"mystery"})"),
        QJsonObject{{QStringLiteral("out"), obj(R"({"method":"session/update","params":{"sessionId":"other","update":{"sessionUpdate":"agent_message_chunk","content":{"text":"no"}}}})")}},
        endTurn()}, QJsonArray{update(R"({"sessionUpdate":"agent_message_chunk","content":{"text":"again"}})"), endTurn()}}}});
    make();
    RuntimeTurn t = turn();
    t.newSessionContext = QStringLiteral("Ctx");
    TurnReader reader = run(t);
    EXPECT_FALSE(reader.error);
    ASSERT_TRUE(reader.events.first().as<RuntimeEvent::SessionStarted>());
    EXPECT_EQ(reader.events.first().as<RuntimeEvent::SessionStarted>()->sessionId, QStringLiteral("sess_1"));
    const auto deltas = reader.all<RuntimeEvent::ContentDelta>();
    ASSERT_EQ(deltas.size(), 3);
    EXPECT_EQ(deltas[0].itemId, QStringLiteral("message-1"));
    EXPECT_EQ(deltas[1].itemId, QStringLiteral("thought-2"));
    EXPECT_EQ(deltas[2].itemId, QStringLiteral("message-2"));
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 1); // the "other" call with an empty input waits for more
    EXPECT_EQ(started[0].item.kind, RuntimeItem::Kind::command);
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.output, QStringLiteral("a"));
    EXPECT_EQ(completed[0].item.exitCode, 3);

    const QList<QJsonObject> lines = received();
    for (const QJsonObject &line : lines)
        EXPECT_EQ(line.value(QStringLiteral("jsonrpc")).toString(), QStringLiteral("2.0"));
    EXPECT_EQ(lines[0].value(QStringLiteral("method")).toString(), QStringLiteral("initialize"));
    EXPECT_EQ(lines[0].value(QStringLiteral("id")).toString(), QStringLiteral("1"));
    EXPECT_EQ(lines[0].value(QStringLiteral("params")).toObject().value(QStringLiteral("protocolVersion")).toInt(), 1);
    const QJsonObject created = requests(QStringLiteral("session/new")).value(0).value(QStringLiteral("params")).toObject();
    EXPECT_EQ(created.value(QStringLiteral("mcpServers")).toArray(), QJsonArray{});
    EXPECT_EQ(created.value(QStringLiteral("cwd")).toString(), home.path(QStringLiteral("agents/agent-u")));
    EXPECT_EQ(requests(QStringLiteral("session/prompt")).value(0).value(QStringLiteral("params")).toObject().value(QStringLiteral("prompt")).toArray()[0]
                  .toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Ctx\n\n---\n\nPlan it"));
    const QJsonObject log = home.log(QStringLiteral("cursor-log.jsonl")).first();
    EXPECT_EQ(log.value(QStringLiteral("argv")).toArray(), (QJsonArray{QStringLiteral("--force"), QStringLiteral("acp")}));
    EXPECT_EQ(log.value(QStringLiteral("env")).toObject().value(QStringLiteral("NO_OPEN_BROWSER")).toString(), QStringLiteral("1"));

    TurnReader second = run(t);
    EXPECT_TRUE(second.all<RuntimeEvent::SessionStarted>().isEmpty());
    EXPECT_EQ(second.all<RuntimeEvent::ContentDelta>().value(0).itemId, QStringLiteral("message-3"));
    EXPECT_EQ(requests(QStringLiteral("session/prompt")).value(1).value(QStringLiteral("params")).toObject().value(QStringLiteral("prompt")).toArray()[0]
                  .toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Plan it"));
}

TEST_F(CursorAdapterTest, StopReasonsAndSignInFailuresEndTheTurnWithAFailure)
{
    struct Case { const char *name; QJsonObject script; std::optional<QString> failure; };
    const Case cases[] = {
        {"end of turn", QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{endTurn()}}}}, std::nullopt},
        {"refusal", QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{endTurn("refusal")}}}}, QStringLiteral("Cursor declined to continue.")},
        {"step limit", QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{endTurn("max_turn_requests")}}}},
         QStringLiteral("Cursor reached its step limit before it finished.")},
        {"not signed in", QJsonObject{{QStringLiteral("answers"), QJsonObject{{QStringLiteral("session/new"), -32000}}}},
         QStringLiteral("Cursor isn't set up on this Mac yet. Set it up, then send your message again.")},
        {"crash", QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{QJsonObject{{QStringLiteral("stderr"), QStringLiteral("  segfault in agent  ")}},
                                                                             QJsonObject{{QStringLiteral("exit"), 139}}}}}},
         QStringLiteral("segfault in agent")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script(c.script);
        make();
        TurnReader reader = run(turn());
        ASSERT_TRUE(reader.ended);
        EXPECT_EQ(reader.error.has_value(), c.failure.has_value());
        if (reader.error && c.failure) {
            EXPECT_EQ(reader.error->description(), *c.failure);
        }
        TearDown();
    }
}

TEST_F(CursorAdapterTest, ALoadedSessionIgnoresItsReplayAndAnUnknownOneStartsAnew)
{
    script(QJsonObject{{QStringLiteral("replay"), QJsonArray{obj(R"({"sessionUpdate":"agent_message_chunk","content":{"text":"old"}})")}},
                       {QStringLiteral("turns"), QJsonArray{QJsonArray{endTurn()}}}});
    make(QStringLiteral("sess_old"));
    TurnReader loaded = run(turn());
    EXPECT_TRUE(loaded.events.isEmpty());
    EXPECT_EQ(requests(QStringLiteral("session/load")).size(), 1);
    EXPECT_TRUE(requests(QStringLiteral("session/new")).isEmpty());
    TearDown();

    script(QJsonObject{{QStringLiteral("answers"), QJsonObject{{QStringLiteral("session/load"), -32602}}},
                       {QStringLiteral("sessionId"), QStringLiteral("sess_new")},
                       {QStringLiteral("turns"), QJsonArray{QJsonArray{endTurn()}}}});
    make(QStringLiteral("sess_old"));
    TurnReader fresh = run(turn());
    ASSERT_EQ(fresh.all<RuntimeEvent::SessionStarted>().size(), 1);
    EXPECT_EQ(fresh.all<RuntimeEvent::SessionStarted>()[0].sessionId, QStringLiteral("sess_new"));
    EXPECT_FALSE(requests(QStringLiteral("session/new")).last().value(QStringLiteral("params")).toObject().contains(QStringLiteral("sessionId")));
}

TEST_F(CursorAdapterTest, PermissionsGoToTheUserOnlyForToolsThatChangeThings)
{
    settings.asksBeforeActing = true;
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":7,"method":"session/request_permission","params":{"toolCall":{"toolCallId":"t1","kind":"execute","title":"rm x"},"options":[{"optionId":"a1","kind":"allow_always"},{"optionId":"a0","kind":"allow_once"},{"optionId":"r0","kind":"reject_once"}]}})")}},
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":"p2","method":"session/request_permission","params":{"toolCall":{"toolCallId":"t2","kind":"read"},"options":[{"optionId":"a0","kind":"allow_once"}]}})")}},
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":"p3","method":"session/request_permission","params":{"toolCall":{"toolCallId":"t3","kind":"edit"},"options":[{"optionId":"ra","kind":"reject_always"}]}})")}},
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":"q","method":"cursor/ask_question","params":{}})")}},
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":"c","method":"cursor/create_plan","params":{}})")}},
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":"u","method":"cursor/update_todos","params":{}})")}},
        QJsonObject{{QStringLiteral("out"), obj(R"({"id":"z","method":"cursor/unknown","params":{}})")}},
        QJsonObject{{QStringLiteral("await"), 7}},
        endTurn()}}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return reader.all<RuntimeEvent::ApprovalRequested>().size() == 2; }));
    const auto approvals = reader.all<RuntimeEvent::ApprovalRequested>();
    EXPECT_EQ(approvals[0].approval.title(), QStringLiteral("rm x"));
    EXPECT_EQ(approvals[1].approval.title(), QStringLiteral("Use a tool"));
    approvals[0].approval.reply(true);
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_EQ(received().first().value(QStringLiteral("method")).toString(), QStringLiteral("initialize"));
    EXPECT_EQ(home.log(QStringLiteral("cursor-log.jsonl")).first().value(QStringLiteral("argv")).toArray(), QJsonArray{QStringLiteral("acp")});
    EXPECT_EQ(answerTo(7).value(QStringLiteral("result")).toObject(), obj(R"({"outcome":{"outcome":"selected","optionId":"a0"}})"));
    EXPECT_EQ(answerTo(QStringLiteral("p2")).value(QStringLiteral("result")).toObject(), obj(R"({"outcome":{"outcome":"selected","optionId":"a0"}})"));
    // Still open when the turn ended: rejected, so the agent does not wait.
    ASSERT_TRUE(spinUntil([&] { return !answerTo(QStringLiteral("p3")).isEmpty(); }));
    EXPECT_EQ(answerTo(QStringLiteral("p3")).value(QStringLiteral("result")).toObject(), obj(R"({"outcome":{"outcome":"selected","optionId":"ra"}})"));
    EXPECT_EQ(answerTo(QStringLiteral("q")).value(QStringLiteral("result")).toObject(),
              obj(R"({"outcome":{"outcome":"skipped","reason":"The user will answer in the chat."}})"));
    EXPECT_EQ(answerTo(QStringLiteral("c")).value(QStringLiteral("result")).toObject(), obj(R"({"outcome":{"outcome":"accepted"}})"));
    EXPECT_EQ(answerTo(QStringLiteral("u")).value(QStringLiteral("result")).toObject(), QJsonObject{});
    EXPECT_EQ(answerTo(QStringLiteral("z")).value(QStringLiteral("error")).toObject(), obj(R"({"code":-32601,"message":"Method not found: cursor/unknown"})"));
}

TEST_F(CursorAdapterTest, TurnOptionsAreSetOnlyWhenTheyDiffer)
{
    script(QJsonObject{{QStringLiteral("configOptions"), QJsonArray{
        obj(R"({"id":"model","currentValue":"default"})"),
        obj(R"({"id":"reasoning","currentValue":"low","options":[{"value":"low"},{"value":"medium"},{"value":"high"},{"value":"turbo"}]})"),
        obj(R"({"id":"effort","currentValue":"low","options":[{"value":"max"}]})"),
        obj(R"({"id":"fast","currentValue":"false"})")}}});
    make();
    RuntimeTurn t = turn(QStringLiteral("auto"));
    t.isFast = true;
    bool done = false;
    std::optional<std::expected<void, RuntimeError>> prepared;
    [](CursorAdapter *a, RuntimeTurn tt, decltype(prepared) *o, bool *flag) -> QCoro::Task<void> {
        o->emplace(co_await a->prepare(tt));
        *flag = true;
    }(adapter.get(), t, &prepared, &done);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    ASSERT_TRUE(*prepared);
    QList<QJsonObject> sets;
    for (const QJsonObject &line : requests(QStringLiteral("session/set_config_option")))
        sets << line.value(QStringLiteral("params")).toObject();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0], obj(R"({"sessionId":"sess_1","configId":"reasoning","value":"high"})"));
    EXPECT_EQ(sets[1], obj(R"({"sessionId":"sess_1","configId":"fast","value":"true"})"));
}

TEST(CursorOptions, EffortChoiceStaysAtOrBelowTheWish)
{
    struct Case { QStringList offered; RuntimeEffort wanted; std::optional<QString> choice; };
    const Case cases[] = {
        {{QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")}, RuntimeEffort::extraHigh, QStringLiteral("high")},
        {{QStringLiteral("minimal"), QStringLiteral("low")}, RuntimeEffort::max, QStringLiteral("low")},
        {{QStringLiteral("medium"), QStringLiteral("high")}, RuntimeEffort::low, QStringLiteral("medium")},
        {{QStringLiteral("extra-high"), QStringLiteral("xhigh")}, RuntimeEffort::max, QStringLiteral("extra-high")},
        {{QStringLiteral("turbo")}, RuntimeEffort::high, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CursorAdapter::chooseEffort(c.offered, c.wanted), c.choice) << c.offered.join(QLatin1Char(',')).toStdString();
}

TEST(CursorItems, ToolCallsBecomeItems)
{
    using K = RuntimeItem::Kind;
    struct Case { const char *call; K kind; std::optional<QString> subject; };
    const Case cases[] = {
        {R"({"toolCallId":"a","kind":"read","locations":[{"path":"/f"}]})", K::read, QStringLiteral("/f")},
        {R"({"toolCallId":"a","kind":"move","rawInput":{"path":"/g"}})", K::edit, QStringLiteral("/g")},
        {R"({"toolCallId":"a","kind":"search","rawInput":{"searchTerm":"qt"}})", K::webSearch, QStringLiteral("qt")},
        {R"({"toolCallId":"a","kind":"search","rawInput":{"pattern":"TODO"}})", K::search, QStringLiteral("TODO")},
        {R"({"toolCallId":"a","kind":"fetch","rawInput":{"url":"https://x"}})", K::webFetch, QStringLiteral("https://x")},
        {R"({"toolCallId":"a","kind":"other","title":"Odd"})", K::tool, QStringLiteral("Odd")},
        {R"({"toolCallId":"a","rawInput":{"toolName":"mcp__vostrel__read_note","providerIdentifier":"vostrel"}})", K::tool, QStringLiteral("Read Note")},
        {R"({"toolCallId":"a","rawInput":{"_toolName":"updateTodos"}})", K::plan, std::nullopt},
        {R"({"toolCallId":"a","status":"failed","rawInput":{"_toolName":"task","description":"Review"},"content":[{"content":{"text":"r1"}},{"content":{"text":"r2"}}]})", K::subagent, QStringLiteral("Review")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const RuntimeItem item = CursorAdapter::toolItem(call(c.call));
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.subject, c.subject);
    }
    const RuntimeItem task = CursorAdapter::toolItem(call(cases[8].call));
    EXPECT_EQ(task.output, QStringLiteral("r1\nr2"));
    EXPECT_EQ(task.exitCode, 1);
    EXPECT_EQ(CursorAdapter::toolItem(call(R"({"kind":"execute","rawOutput":{"exitCode":"2"}})")).exitCode, std::nullopt);
    EXPECT_EQ(CursorAdapter::toolItem(call(R"({"kind":"execute","rawOutput":{"exitCode":-2.5}})")).exitCode, -3);
}

TEST_F(CursorAdapterTest, AnIgnoredCancelEndsByShutdownAfterFiveSeconds)
{
    script(QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("ignoreTerm"), true}}}, {QStringLiteral("turns"), QJsonArray{QJsonArray{}}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return !requests(QStringLiteral("session/prompt")).isEmpty(); }));
    Platform::ScopedManualClock clock;
    bool done = false;
    [](CursorAdapter *a, bool *flag) -> QCoro::Task<void> { co_await a->interrupt(); *flag = true; }(adapter.get(), &done);
    for (int i = 0; i < 4 * 20; ++i) {
        QCoreApplication::processEvents();
        clock->advance(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(reader.ended);
    // The fake logs what it reads on its own time: wait for it without moving the clock on.
    ASSERT_TRUE(spinUntil([&] { return !requests(QStringLiteral("session/cancel")).isEmpty(); }));
    EXPECT_FALSE(reader.ended);
    EXPECT_EQ(requests(QStringLiteral("session/cancel")).size(), 1);
    ASSERT_TRUE(spinUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        return reader.ended && done;
    }));
    EXPECT_FALSE(reader.error);
    EXPECT_FALSE(adapter->hasConnection());
}

} // namespace cursoradapter_test
