#include "fakeharness.h"

#include "localruntime/adapters/codexadapter.h"

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace codexadapter_test {

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject out(const char *json)
{
    return QJsonObject{{QStringLiteral("out"), obj(json)}};
}

JSONValue value(const char *json)
{
    return JSONValue::parse(QByteArray(json)).value_or(JSONValue());
}

const char *completedOk = R"({"method":"turn/completed","params":{"threadId":"$THREAD","turn":{"id":"$TURN","status":"completed"}}})";

class CodexAdapterTest : public ::testing::Test
{
protected:
    FakeHarnessHome home;
    ProcessReaper reaper;
    AdapterHost host;
    RuntimeSettings settings;
    std::unique_ptr<CodexAdapter> adapter;

    void SetUp() override
    {
        home.install(QStringLiteral("codex.py"), QStringLiteral("codex"));
        host.reaper = &reaper;
        host.agentsDirectory = home.path(QStringLiteral("agents"));
        settings.agentId = QStringLiteral("agent-c");
    }
    void TearDown() override
    {
        if (adapter) {
            bool done = false;
            [](CodexAdapter *a, bool *flag) -> QCoro::Task<void> {
                co_await a->shutdown();
                *flag = true;
            }(adapter.get(), &done);
            spinUntil([&] { return done; });
        }
        adapter.reset();
    }
    void script(const QJsonObject &s) { home.writeScript(QStringLiteral("codex-script.json"), s); }
    void make(std::optional<QString> threadId = std::nullopt) { adapter = std::make_unique<CodexAdapter>(settings, threadId, host); }
    static RuntimeTurn turn(const QString &text = QStringLiteral("Fix it"))
    {
        RuntimeTurn t;
        t.text = text;
        t.model = QStringLiteral("gpt-5");
        t.effort = RuntimeEffort::high;
        return t;
    }
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> lines;
        for (const QJsonObject &entry : home.log(QStringLiteral("codex-log.jsonl"))) {
            if (entry.contains(QStringLiteral("in")))
                lines << entry.value(QStringLiteral("in")).toObject();
        }
        return lines;
    }
    QJsonObject request(const QString &method, int nth = 0) const
    {
        for (const QJsonObject &line : received()) {
            if (line.value(QStringLiteral("method")).toString() == method && nth-- == 0)
                return line;
        }
        return {};
    }
    QJsonObject answerTo(const QString &id) const
    {
        for (const QJsonObject &line : received()) {
            if (!line.contains(QStringLiteral("method")) && line.value(QStringLiteral("id")).toString() == id)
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

TEST_F(CodexAdapterTest, AFirstTurnStartsAThreadAndStreamsItsItems)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        out(R"({"method":"turn/started","params":{"threadId":"$THREAD","turn":{"id":"$TURN"}}})"),
        out(R"({"method":"item/started","params":{"threadId":"$THREAD","item":{"id":"m1","type":"agentMessage","text":""}}})"),
        out(R"({"method":"item/agentMessage/delta","params":{"threadId":"$THREAD","itemId":"m1","delta":"Done/ok"}})"),
        out(R"({"method":"item/agentMessage/delta","params":{"threadId":"other","itemId":"m1","delta":"dropped"}})"),
        out(R"({"method":"item/reasoning/summaryTextDelta","params":{"threadId":"$THREAD","delta":"no item id"}})"),
        out(R"({"method":"item/completed","params":{"threadId":"$THREAD","item":{"id":"c1","type":"commandExecution","command":"/bin/zsh -lc 'echo '\\''hi'\\'''","aggregatedOutput":"hi","exitCode":2.5}}})"),
        out(R"({"method":"item/completed","params":{"threadId":"$THREAD","item":{"id":"x","type":"contextCompaction"}}})"),
        out(completedOk)}}}});
    make();
    RuntimeTurn t = turn();
    t.newSessionContext = QStringLiteral("Ctx");
    TurnReader reader = run(t);
    EXPECT_FALSE(reader.error);
    ASSERT_FALSE(reader.events.isEmpty());
    ASSERT_TRUE(reader.events.first().as<RuntimeEvent::SessionStarted>());
    EXPECT_EQ(reader.events.first().as<RuntimeEvent::SessionStarted>()->sessionId, QStringLiteral("thr_1"));
    const auto deltas = reader.all<RuntimeEvent::ContentDelta>();
    ASSERT_EQ(deltas.size(), 1);
    EXPECT_EQ(deltas[0].text, QStringLiteral("Done/ok"));
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.subject, QStringLiteral("echo 'hi'"));
    EXPECT_EQ(completed[0].item.exitCode, 3);
    EXPECT_EQ(reader.all<RuntimeEvent::ContextCompacted>().size(), 1);

    const QList<QJsonObject> lines = received();
    QStringList methods;
    for (const QJsonObject &line : lines) {
        methods << line.value(QStringLiteral("method")).toString();
        EXPECT_FALSE(line.contains(QStringLiteral("jsonrpc")));
    }
    EXPECT_EQ(methods.mid(0, 5), (QStringList{QStringLiteral("initialize"), QStringLiteral("initialized"), QStringLiteral("account/read"),
                                               QStringLiteral("thread/start"), QStringLiteral("turn/start")}));
    EXPECT_EQ(lines[0].value(QStringLiteral("id")).toString(), QStringLiteral("1"));
    EXPECT_EQ(lines[0].value(QStringLiteral("params")).toObject().value(QStringLiteral("clientInfo")).toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("vostrel"));
    const QJsonObject thread = request(QStringLiteral("thread/start")).value(QStringLiteral("params")).toObject();
    EXPECT_EQ(thread.value(QStringLiteral("approvalPolicy")).toString(), QStringLiteral("never"));
    EXPECT_EQ(thread.value(QStringLiteral("sandbox")).toString(), QStringLiteral("danger-full-access"));
    EXPECT_EQ(thread.value(QStringLiteral("cwd")).toString(), home.path(QStringLiteral("agents/agent-c")));
    EXPECT_FALSE(thread.contains(QStringLiteral("serviceTier")));
    EXPECT_EQ(thread.value(QStringLiteral("config")).toObject(), obj(R"({"model_auto_compact_token_limit":200000})"));
    const QJsonObject start = request(QStringLiteral("turn/start")).value(QStringLiteral("params")).toObject();
    EXPECT_EQ(start.value(QStringLiteral("input")).toArray()[0].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Ctx\n\n---\n\nFix it"));
    EXPECT_EQ(start.value(QStringLiteral("effort")).toString(), QStringLiteral("high"));
    EXPECT_EQ(start.value(QStringLiteral("sandboxPolicy")).toObject(), obj(R"({"type":"dangerFullAccess"})"));
    EXPECT_EQ(home.log(QStringLiteral("codex-log.jsonl")).first().value(QStringLiteral("argv")).toArray(), QJsonArray{QStringLiteral("app-server")});
}

TEST_F(CodexAdapterTest, AStoredThreadIsResumedAndARefusedResumeStartsANewOne)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{out(completedOk)}}}});
    make(QStringLiteral("thr_old"));
    RuntimeTurn t = turn();
    t.newSessionContext = QStringLiteral("Ctx");
    TurnReader resumed = run(t);
    EXPECT_TRUE(resumed.all<RuntimeEvent::SessionStarted>().isEmpty());
    const QJsonObject resume = request(QStringLiteral("thread/resume")).value(QStringLiteral("params")).toObject();
    EXPECT_EQ(resume.value(QStringLiteral("threadId")).toString(), QStringLiteral("thr_old"));
    EXPECT_TRUE(resume.value(QStringLiteral("excludeTurns")).toBool());
    EXPECT_EQ(request(QStringLiteral("turn/start")).value(QStringLiteral("params")).toObject().value(QStringLiteral("input")).toArray()[0]
                  .toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Fix it"));
    TearDown();

    QFile::remove(home.path(QStringLiteral("codex-log.jsonl")));
    script(QJsonObject{{QStringLiteral("answers"), QJsonObject{{QStringLiteral("thread/resume"), QStringLiteral("error")}}},
                       {QStringLiteral("threadId"), QStringLiteral("thr_new")},
                       {QStringLiteral("turns"), QJsonArray{QJsonArray{out(completedOk)}}}});
    make(QStringLiteral("thr_old"));
    TurnReader fresh = run(t);
    ASSERT_EQ(fresh.all<RuntimeEvent::SessionStarted>().size(), 1);
    EXPECT_EQ(fresh.all<RuntimeEvent::SessionStarted>()[0].sessionId, QStringLiteral("thr_new"));
    EXPECT_EQ(adapter->threadId(), QStringLiteral("thr_new"));
}

TEST_F(CodexAdapterTest, FailedTurnsCarryTheirReadableText)
{
    struct Case { const char *name; QJsonArray steps; std::optional<QString> failure; };
    const Case cases[] = {
        {"nested JSON message", {out(R"({"method":"turn/completed","params":{"threadId":"$THREAD","turn":{"id":"$TURN","status":"failed","error":{"message":"{\"error\":{\"message\":\"Quota exceeded\"}}"}}}})")},
         QStringLiteral("Quota exceeded")},
        {"error notification first", {out(R"({"method":"error","params":{"threadId":"$THREAD","willRetry":true,"error":{"message":"retrying"}}})"),
                                      out(R"({"method":"error","params":{"threadId":"$THREAD","willRetry":false,"error":{"message":"Stream lost"}}})"),
                                      out(R"({"method":"turn/completed","params":{"threadId":"$THREAD","turn":{"status":"failed"}}})")},
         QStringLiteral("Stream lost")},
        {"nothing said", {out(R"({"method":"turn/completed","params":{"threadId":"$THREAD","turn":{"status":"failed"}}})")},
         QStringLiteral("Codex couldn't finish this task.")},
        {"another turn's end is ignored", {out(R"({"method":"turn/started","params":{"threadId":"$THREAD","turn":{"id":"$TURN"}}})"),
                                           out(R"({"method":"turn/completed","params":{"threadId":"$THREAD","turn":{"id":"turn_99","status":"failed"}}})"),
                                           out(completedOk)}, std::nullopt},
        {"the process dies", {QJsonObject{{QStringLiteral("stderr"), QStringLiteral("fatal: model not found")}}, QJsonObject{{QStringLiteral("exit"), 1}}},
         QStringLiteral("fatal: model not found")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script(QJsonObject{{QStringLiteral("turns"), QJsonArray{c.steps}}});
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

TEST_F(CodexAdapterTest, ASignInRequirementMeansSetUpFirst)
{
    script(QJsonObject{{QStringLiteral("answers"), QJsonObject{{QStringLiteral("account/read"), obj(R"({"requiresOpenaiAuth":true})")}}}});
    make();
    TurnReader reader = run(turn());
    ASSERT_TRUE(reader.error);
    EXPECT_EQ(reader.error->failure(), RuntimeFailure::needsSetup(RuntimeHarness::codex));
    EXPECT_FALSE(adapter->hasConnection());
    EXPECT_TRUE(request(QStringLiteral("thread/start")).isEmpty());
}

TEST_F(CodexAdapterTest, ApprovalsGoToTheUserDuringATurnAndAreAnsweredInCodexsForm)
{
    settings.asksBeforeActing = true;
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        out(R"({"id":"s1","method":"item/commandExecution/requestApproval","params":{"itemId":"c1","command":"rm -rf build"}})"),
        out(R"({"id":"s2","method":"item/permissions/requestApproval","params":{"reason":"Network","permissions":{"network":true}}})"),
        out(R"({"id":"s3","method":"item/fileChange/requestApproval","params":{}})"),
        out(R"({"id":"s4","method":"mcpServer/elicitation/request","params":{"_meta":{"codex_approval_kind":"mcp_tool_call","persist":["session"]}}})"),
        out(R"({"id":"s5","method":"mcpServer/elicitation/request","params":{"_meta":{"codex_approval_kind":"other"}}})"),
        out(R"({"id":"s6","method":"item/tool/requestUserInput","params":{}})"),
        out(R"({"id":7,"method":"something/else","params":{}})"),
        QJsonObject{{QStringLiteral("await"), QStringLiteral("s1")}},
        QJsonObject{{QStringLiteral("await"), QStringLiteral("s2")}},
        out(completedOk)}}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return reader.all<RuntimeEvent::ApprovalRequested>().size() == 3; }));
    const auto approvals = reader.all<RuntimeEvent::ApprovalRequested>();
    EXPECT_EQ(approvals[0].approval.title(), QStringLiteral("rm -rf build"));
    EXPECT_EQ(approvals[0].approval.itemId(), QStringLiteral("c1"));
    EXPECT_EQ(approvals[1].approval.title(), QStringLiteral("Network"));
    EXPECT_EQ(approvals[2].approval.title(), QStringLiteral("Use a tool"));
    approvals[0].approval.reply(true);
    approvals[1].approval.reply(false);
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_EQ(request(QStringLiteral("thread/start")).value(QStringLiteral("params")).toObject().value(QStringLiteral("approvalPolicy")).toString(),
              QStringLiteral("untrusted"));
    EXPECT_EQ(answerTo(QStringLiteral("s1")).value(QStringLiteral("result")).toObject(), obj(R"({"decision":"acceptForSession"})"));
    EXPECT_EQ(answerTo(QStringLiteral("s2")).value(QStringLiteral("result")).toObject(), obj(R"({"permissions":{},"scope":"session"})"));
    // Still open when the turn ended: declined, so Codex does not wait.
    ASSERT_TRUE(spinUntil([&] { return !answerTo(QStringLiteral("s3")).isEmpty(); }));
    EXPECT_EQ(answerTo(QStringLiteral("s3")).value(QStringLiteral("result")).toObject(), obj(R"({"decision":"decline"})"));
    EXPECT_EQ(answerTo(QStringLiteral("s4")).value(QStringLiteral("result")).toObject(),
              obj(R"({"action":"accept","content":null,"_meta":{"persist":"session"}})"));
    EXPECT_EQ(answerTo(QStringLiteral("s5")).value(QStringLiteral("result")).toObject(), obj(R"({"action":"cancel","content":null})"));
    EXPECT_EQ(answerTo(QStringLiteral("s6")).value(QStringLiteral("result")).toObject(), obj(R"({"answers":{}})"));
    bool rejected = false;
    for (const QJsonObject &line : received()) {
        if (line.value(QStringLiteral("id")).toInt() == 7 && line.contains(QStringLiteral("error"))) {
            rejected = true;
            EXPECT_EQ(line.value(QStringLiteral("error")).toObject(), obj(R"({"code":-32601,"message":"Unsupported server request: something/else"})"));
        }
    }
    EXPECT_TRUE(rejected);
    // A late reply writes nothing more.
    const qsizetype before = received().size();
    approvals[2].approval.reply(true);
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(received().size(), before);
}

TEST_F(CodexAdapterTest, InterruptAsksCodexAndTheTurnEndsNormally)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{out(R"({"method":"turn/started","params":{"threadId":"$THREAD","turn":{"id":"$TURN"}}})")}}},
                       {QStringLiteral("onInterrupt"),
                        QJsonArray{out(R"({"method":"turn/completed","params":{"threadId":"$THREAD","turn":{"id":"$TURN","status":"interrupted"}}})")}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return !request(QStringLiteral("turn/start")).isEmpty(); }));
    bool done = false;
    [](CodexAdapter *a, bool *flag) -> QCoro::Task<void> { co_await a->interrupt(); *flag = true; }(adapter.get(), &done);
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_FALSE(reader.error);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(request(QStringLiteral("turn/interrupt")).value(QStringLiteral("params")).toObject(), obj(R"({"threadId":"thr_1","turnId":"turn_1"})"));
    // The process stays for the next turn.
    EXPECT_TRUE(adapter->hasConnection());
}

TEST_F(CodexAdapterTest, SteeringNeedsARunningTurn)
{
    script({});
    make();
    std::optional<std::expected<void, RuntimeError>> steered;
    [](CodexAdapter *a, decltype(steered) *o) -> QCoro::Task<void> { o->emplace(co_await a->steer(QStringLiteral("x"))); }(adapter.get(), &steered);
    ASSERT_TRUE(spinUntil([&] { return steered.has_value(); }));
    ASSERT_FALSE(*steered);
    EXPECT_EQ(steered->error().description(), QStringLiteral("Codex has no running turn to steer."));
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(CodexAdapterTest, ToolsAndFastModeReachTheThread)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{out(completedOk)}}}});
    host.endpoint = [](QString agentId) -> QCoro::Task<std::optional<AdapterEndpoint>> {
        co_return AdapterEndpoint{QStringLiteral("http://127.0.0.1:9/mcp/") + agentId, QStringLiteral("tok-1")};
    };
    make();
    RuntimeTurn t = turn();
    t.isFast = true;
    run(t);
    const QJsonObject thread = request(QStringLiteral("thread/start")).value(QStringLiteral("params")).toObject();
    EXPECT_EQ(thread.value(QStringLiteral("serviceTier")).toString(), QStringLiteral("priority"));
    EXPECT_EQ(thread.value(QStringLiteral("config")).toObject().value(QStringLiteral("mcp_servers.vostrel")).toObject(),
              obj(R"({"url":"http://127.0.0.1:9/mcp/agent-c","bearer_token_env_var":"VOSTREL_MCP_TOKEN","tool_timeout_sec":300})"));
    EXPECT_EQ(request(QStringLiteral("turn/start")).value(QStringLiteral("params")).toObject().value(QStringLiteral("serviceTier")).toString(),
              QStringLiteral("priority"));
    EXPECT_EQ(home.log(QStringLiteral("codex-log.jsonl")).first().value(QStringLiteral("env")).toObject().value(QStringLiteral("VOSTREL_MCP_TOKEN")).toString(),
              QStringLiteral("tok-1"));
    QFile config(home.path(QStringLiteral("agents/agent-c/.codex/config.toml")));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray toml = config.readAll();
    EXPECT_TRUE(toml.contains("url = \"http://127.0.0.1:9/mcp\""));
    EXPECT_FALSE(toml.contains("tok-1"));
}

TEST_F(CodexAdapterTest, SubagentStepsNestUnderTheirItem)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        out(R"({"method":"item/started","params":{"threadId":"$THREAD","item":{"id":"sa","type":"subAgentActivity","kind":"started","agentThreadId":"thr_sub","agentPath":"agents/code_reviewer/"}}})"),
        out(R"({"method":"item/started","params":{"threadId":"thr_sub","item":{"id":"r1","type":"commandExecution","commandActions":[{"type":"read","path":"","name":"main.c"}]}}})"),
        out(R"({"method":"item/started","params":{"threadId":"thr_sub","item":{"id":"r2","type":"reasoning"}}})"),
        out(R"({"method":"item/completed","params":{"threadId":"thr_sub","item":{"id":"m","type":"agentMessage","text":"All good."}}})"),
        out(R"({"method":"item/started","params":{"threadId":"thr_unknown","item":{"id":"u1","type":"webSearch","query":"","action":{"url":"https://x.test"}}}})"),
        out(R"({"method":"item/completed","params":{"threadId":"$THREAD","item":{"id":"sa","type":"subAgentActivity","kind":"interrupted","agentThreadId":"thr_sub"}}})"),
        out(completedOk)}}}});
    make();
    TurnReader reader = run(turn());
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 3);
    EXPECT_EQ(started[0].item.kind, RuntimeItem::Kind::subagent);
    EXPECT_EQ(started[0].item.subject, QStringLiteral("Code reviewer"));
    EXPECT_EQ(started[1].item.kind, RuntimeItem::Kind::read);
    EXPECT_EQ(started[1].item.subject, QStringLiteral("main.c"));
    EXPECT_EQ(started[1].item.parentId, QStringLiteral("sa"));
    EXPECT_TRUE(started[1].item.isSubagent);
    EXPECT_EQ(started[2].item.subject, QStringLiteral("https://x.test"));
    EXPECT_EQ(started[2].item.parentId, std::nullopt);
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.output, QStringLiteral("All good."));
    EXPECT_EQ(completed[0].item.exitCode, 1);
}

TEST(CodexItems, ItemsMapToRuntimeItems)
{
    using K = RuntimeItem::Kind;
    struct Case { const char *item; std::optional<K> kind; std::optional<QString> subject; };
    const Case cases[] = {
        {R"({"type":"agentMessage","text":"x"})", std::nullopt, std::nullopt},
        {R"({"id":5,"type":"agentMessage"})", std::nullopt, std::nullopt},
        {R"({"id":"a","type":"commandExecution","commandActions":[{"type":"other"},{"type":"read","path":"p"}],"command":"bash -c ls -la"})", K::command, QStringLiteral("ls -la")},
        {R"({"id":"a","type":"commandExecution","commandActions":[{"type":"listFiles","path":"src"}]})", K::list, QStringLiteral("src")},
        {R"({"id":"a","type":"commandExecution","commandActions":[{"type":"search","query":"TODO"}]})", K::search, QStringLiteral("TODO")},
        {R"({"id":"a","type":"commandExecution","command":"git status"})", K::command, QStringLiteral("git status")},
        {R"({"id":"a","type":"fileChange","changes":[]})", K::edit, std::nullopt},
        {R"({"id":"a","type":"fileChange","changes":[{"path":"a"},5,{"path":"b"},{"path":"c"}]})", K::edit, QStringLiteral("3 files")},
        {R"({"id":"a","type":"mcpToolCall","tool":"create_task","server":"vostrel"})", K::tool, QStringLiteral("Create Task")},
        {R"({"id":"a","type":"collabAgentToolCall","tool":"spawn"})", std::nullopt, std::nullopt},
        {R"({"id":"a","type":"collabAgentToolCall","tool":"wait"})", K::status, QStringLiteral("Waiting for subagents")},
        {R"({"id":"a","type":"imageView","path":"/i.png"})", K::read, QStringLiteral("/i.png")},
        {R"({"id":"a","type":"imageGeneration"})", K::image, std::nullopt},
        {R"({"id":"a","type":"subAgentActivity"})", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const auto item = CodexAdapter::runtimeItem(value(c.item), false);
        ASSERT_EQ(item.has_value(), c.kind.has_value());
        if (item) {
            EXPECT_EQ(item->kind, *c.kind);
            EXPECT_EQ(item->subject, c.subject);
        }
    }
    struct Code { const char *json; std::optional<qint64> code; };
    for (const Code &c : {Code{"0", 0}, Code{"null", std::nullopt}, Code{"2.5", 3}, Code{"-2.5", -3}, Code{"1e300", std::nullopt}, Code{"\"1\"", std::nullopt}}) {
        const QByteArray item = QByteArray(R"({"id":"a","type":"commandExecution","exitCode":)") + c.json + "}";
        EXPECT_EQ(CodexAdapter::runtimeItem(value(item.constData()), false)->exitCode, c.code) << c.json;
    }
}

TEST(CodexItems, CommandsAndErrorsAreMadeReadable)
{
    EXPECT_EQ(CodexAdapter::displayCommand(QStringLiteral("/bin/zsh -lc 'it'\\''s'")), QStringLiteral("it's"));
    EXPECT_EQ(CodexAdapter::displayCommand(QStringLiteral("make all")), QStringLiteral("make all"));
    EXPECT_EQ(CodexAdapter::displayCommand(QStringLiteral("bash -c echo hi")), QStringLiteral("echo hi"));
    EXPECT_EQ(CodexAdapter::displayCommand(QStringLiteral("sh -c '")), QStringLiteral("'"));
    EXPECT_EQ(CodexAdapter::readableError(QStringLiteral(R"({"error":{"message":"inner"}})")), QStringLiteral("inner"));
    EXPECT_EQ(CodexAdapter::readableError(QStringLiteral(R"({"message":"outer"})")), QStringLiteral("outer"));
    EXPECT_EQ(CodexAdapter::readableError(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(CodexAdapter::readableError(QStringLiteral("[1]")), QStringLiteral("[1]"));
}

} // namespace codexadapter_test
