#include "fakeharness.h"

#include "localruntime/adapters/claudecodeadapter.h"

#include "platform/clock.h"

#include <QtCore/QJsonArray>

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject out(const QJsonObject &line)
{
    return QJsonObject{{QStringLiteral("out"), line}};
}

QJsonObject result(const char *extra = "")
{
    return out(obj(QByteArray(R"({"type":"result","subtype":"success","queued_turn_count":0)").append(extra).append("}").constData()));
}

class ClaudeCodeAdapterTest : public ::testing::Test
{
protected:
    FakeHarnessHome home;
    ProcessReaper reaper;
    AdapterHost host;
    RuntimeSettings settings;
    std::unique_ptr<ClaudeCodeAdapter> adapter;

    void SetUp() override
    {
        home.install(QStringLiteral("claude.py"), QStringLiteral("claude"));
        host.reaper = &reaper;
        host.agentsDirectory = home.path(QStringLiteral("agents"));
        settings.agentId = QStringLiteral("agent-7");
        settings.systemPrompt = QStringLiteral("Be brief.");
    }
    void TearDown() override
    {
        if (adapter) {
            bool done = false;
            [](ClaudeCodeAdapter *a, bool *flag) -> QCoro::Task<void> {
                co_await a->shutdown();
                *flag = true;
            }(adapter.get(), &done);
            spinUntil([&] { return done; });
        }
    }

    void script(const QJsonObject &s) { home.writeScript(QStringLiteral("claude-script.json"), s); }
    void make(std::optional<QString> sessionId = std::nullopt)
    {
        adapter = std::make_unique<ClaudeCodeAdapter>(settings, sessionId, host);
    }
    static RuntimeTurn turn(const QString &text = QStringLiteral("Hello"), const QString &model = QStringLiteral("sonnet"))
    {
        RuntimeTurn t;
        t.text = text;
        t.model = model;
        t.effort = RuntimeEffort::extraHigh;
        return t;
    }
    TurnReader run(const RuntimeTurn &t)
    {
        TurnReader reader;
        reader.start(adapter->send(t));
        EXPECT_TRUE(reader.waitEnd());
        return reader;
    }
    QList<QJsonObject> log() const { return home.log(QStringLiteral("claude-log.jsonl")); }
    QList<QJsonObject> received(const QString &type) const
    {
        QList<QJsonObject> lines;
        for (const QJsonObject &entry : log()) {
            const QJsonObject in = entry.value(QStringLiteral("in")).toObject();
            if (in.value(QStringLiteral("type")).toString() == type)
                lines << in;
        }
        return lines;
    }
    QStringList controlSubtypes() const
    {
        QStringList subtypes;
        for (const QJsonObject &line : received(QStringLiteral("control_request")))
            subtypes << line.value(QStringLiteral("request")).toObject().value(QStringLiteral("subtype")).toString();
        return subtypes;
    }
    QList<QStringList> launches() const
    {
        QList<QStringList> all;
        for (const QJsonObject &entry : log()) {
            if (entry.contains(QStringLiteral("argv"))) {
                QStringList args;
                for (const auto &arg : entry.value(QStringLiteral("argv")).toArray())
                    args << arg.toString();
                all << args;
            }
        }
        return all;
    }
    std::expected<void, RuntimeError> prepare(const RuntimeTurn &t)
    {
        std::optional<std::expected<void, RuntimeError>> outcome;
        [](ClaudeCodeAdapter *a, RuntimeTurn tt, decltype(outcome) *o) -> QCoro::Task<void> {
            o->emplace(co_await a->prepare(tt));
        }(adapter.get(), t, &outcome);
        EXPECT_TRUE(spinUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(std::unexpected(RuntimeError::cancelled()));
    }
    static QString valueAfter(const QStringList &args, const QString &flag)
    {
        const qsizetype at = args.indexOf(flag);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    }
};

TEST_F(ClaudeCodeAdapterTest, ANormalTurnStreamsTextAndEnds)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        out(obj(R"({"type":"system","subtype":"init","session_id":"$SESSION"})")),
        out(obj(R"({"type":"stream_event","event":{"type":"message_start","message":{"id":"M1"}}})")),
        out(obj(R"({"type":"stream_event","event":{"type":"content_block_start","index":0,"content_block":{"type":"text"}}})")),
        out(obj(R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hel"}}})")),
        out(obj(R"({"type":"stream_event","event":{"type":"content_block_delta","delta":{"type":"text_delta","text":"lo/there"}}})")),
        out(obj(R"({"type":"assistant","message":{"id":"M1","content":[{"type":"text","text":"Hello/there"}]}})")),
        result()}, QJsonArray{result()}}}});
    settings.projectFolder = QUrl::fromLocalFile(home.path(QStringLiteral("project")));
    make();
    RuntimeTurn t = turn(QStringLiteral("Say hi / please"));
    t.newSessionContext = QStringLiteral("Context");
    TurnReader reader = run(t);
    EXPECT_FALSE(reader.error) << reader.error->description().toStdString();

    const auto deltas = reader.all<RuntimeEvent::ContentDelta>();
    ASSERT_EQ(deltas.size(), 2);
    EXPECT_EQ(deltas[0].itemId, QStringLiteral("M1:0"));
    EXPECT_EQ(deltas[1].text, QStringLiteral("lo/there"));
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.id, QStringLiteral("M1:0"));
    EXPECT_EQ(completed[0].item.text, QStringLiteral("Hello/there"));
    const auto sessions = reader.all<RuntimeEvent::SessionStarted>();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(adapter->sessionId(), sessions[0].sessionId);
    EXPECT_TRUE(adapter->isResumable());

    const QStringList args = launches().value(0);
    EXPECT_EQ(args.mid(0, 6), (QStringList{QStringLiteral("--print"), QStringLiteral("--input-format"), QStringLiteral("stream-json"),
                                            QStringLiteral("--output-format"), QStringLiteral("stream-json"), QStringLiteral("--verbose")}));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--permission-mode")), QStringLiteral("bypassPermissions"));
    EXPECT_FALSE(args.contains(QStringLiteral("--permission-prompt-tool")));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--model")), QStringLiteral("sonnet"));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--effort")), QStringLiteral("xhigh"));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--disallowedTools")), QStringLiteral("mcp__claude_ai_Vostrel*"));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--add-dir")), home.path(QStringLiteral("project")));
    EXPECT_FALSE(args.contains(QStringLiteral("--mcp-config")));
    EXPECT_FALSE(args.contains(QStringLiteral("--settings")));
    const QString session = valueAfter(args, QStringLiteral("--session-id"));
    EXPECT_EQ(session, session.toLower());
    EXPECT_EQ(session.size(), 36);

    const QJsonObject env = log().value(0).value(QStringLiteral("env")).toObject();
    EXPECT_EQ(env.value(QStringLiteral("CLAUDE_CODE_DISABLE_BACKGROUND_TASKS")).toString(), QStringLiteral("1"));
    EXPECT_EQ(env.value(QStringLiteral("CLAUDE_CODE_AUTO_COMPACT_WINDOW")).toString(), QStringLiteral("200000"));
    EXPECT_TRUE(env.value(QStringLiteral("VOSTREL_MCP_TOKEN")).isNull());
    EXPECT_FALSE(env.value(QStringLiteral("VOSTREL_AGENT_TAG")).toString().isEmpty());
    EXPECT_EQ(log().value(0).value(QStringLiteral("cwd")).toString(), home.path(QStringLiteral("agents/agent-7")));
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("agents/agent-7/CLAUDE.md"))));

    const auto controls = received(QStringLiteral("control_request"));
    ASSERT_FALSE(controls.isEmpty());
    EXPECT_EQ(controls[0].value(QStringLiteral("request_id")).toString(), QStringLiteral("vostrel-1"));
    EXPECT_EQ(controls[0].value(QStringLiteral("request")).toObject(), obj(R"({"subtype":"initialize"})"));
    const auto users = received(QStringLiteral("user"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].value(QStringLiteral("message")).toObject().value(QStringLiteral("content")).toArray()[0].toObject()
                  .value(QStringLiteral("text")).toString(),
              QStringLiteral("Context\n\n---\n\nSay hi / please"));
    EXPECT_TRUE(users[0].value(QStringLiteral("parent_tool_use_id")).isNull());
    EXPECT_EQ(users[0].value(QStringLiteral("session_id")).toString(), QString());

    // The second turn reuses the child and no longer carries the new-session context.
    TurnReader second = run(t);
    EXPECT_EQ(launches().size(), 1);
    EXPECT_EQ(received(QStringLiteral("user")).value(1).value(QStringLiteral("message")).toObject().value(QStringLiteral("content"))
                  .toArray()[0].toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Say hi / please"));
}

TEST_F(ClaudeCodeAdapterTest, ToolsReachTheChildThroughTheEndpointWithoutTheTokenOnTheCommandLine)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{result()}}}});
    settings.asksBeforeActing = true;
    settings.computerUse = ComputerUse{QUrl::fromLocalFile(QStringLiteral("/opt/cu"))};
    host.endpoint = [](QString agentId) -> QCoro::Task<std::optional<AdapterEndpoint>> {
        co_return AdapterEndpoint{QStringLiteral("http://127.0.0.1:4567/mcp/") + agentId, QStringLiteral("secret-token")};
    };
    make();
    RuntimeTurn t = turn();
    t.isFast = true;
    run(t);
    const QStringList args = launches().value(0);
    EXPECT_EQ(valueAfter(args, QStringLiteral("--permission-mode")), QStringLiteral("default"));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--permission-prompt-tool")), QStringLiteral("stdio"));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--settings")), QStringLiteral("{\"fastMode\":true}"));
    EXPECT_EQ(valueAfter(args, QStringLiteral("--allowedTools")), QStringLiteral("mcp__vostrel,mcp__open_computer_use"));
    const QJsonObject config = QJsonDocument::fromJson(valueAfter(args, QStringLiteral("--mcp-config")).toUtf8()).object();
    const QJsonObject vostrel = config.value(QStringLiteral("mcpServers")).toObject().value(QStringLiteral("vostrel")).toObject();
    EXPECT_EQ(vostrel.value(QStringLiteral("url")).toString(), QStringLiteral("http://127.0.0.1:4567/mcp/agent-7"));
    EXPECT_EQ(vostrel.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Authorization")).toString(),
              QStringLiteral("Bearer ${VOSTREL_MCP_TOKEN}"));
    EXPECT_TRUE(config.value(QStringLiteral("mcpServers")).toObject().contains(QStringLiteral("open_computer_use")));
    EXPECT_FALSE(args.join(QLatin1Char(' ')).contains(QStringLiteral("secret-token")));
    EXPECT_EQ(log().value(0).value(QStringLiteral("env")).toObject().value(QStringLiteral("VOSTREL_MCP_TOKEN")).toString(),
              QStringLiteral("secret-token"));
    QFile mcp(home.path(QStringLiteral("agents/agent-7/.mcp.json")));
    ASSERT_TRUE(mcp.open(QIODevice::ReadOnly));
    EXPECT_FALSE(mcp.readAll().contains("secret-token"));
}

TEST_F(ClaudeCodeAdapterTest, PermissionRequestsBecomeApprovalsOrAreAnsweredAtOnce)
{
    struct Case { const char *tool; bool approval; std::optional<bool> answer; const char *behavior; };
    const Case cases[] = {
        {"Bash", true, true, "allow"},
        {"Edit", true, false, "deny"},
        {"Read", false, std::nullopt, "allow"},
        {"AskUserQuestion", false, std::nullopt, "deny"},
    };
    settings.asksBeforeActing = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        QFile::remove(home.path(QStringLiteral("claude-log.jsonl")));
        const QJsonObject request = obj(QByteArray(R"({"type":"control_request","request_id":"perm-1","request":{"subtype":"can_use_tool","tool_name":")")
                                            .append(c.tool)
                                            .append(R"(","input":{"command":"ls /tmp","n":[1,2]},"tool_use_id":"tu-9"}})")
                                            .constData());
        script(QJsonObject{{QStringLiteral("turns"),
                            QJsonArray{QJsonArray{out(request), QJsonObject{{QStringLiteral("await"), QStringLiteral("perm-1")}}, result()}}}});
        make();
        TurnReader reader;
        reader.start(adapter->send(turn()));
        if (c.approval) {
            ASSERT_TRUE(spinUntil([&] { return !reader.all<RuntimeEvent::ApprovalRequested>().isEmpty(); }));
            const RuntimeApproval approval = reader.all<RuntimeEvent::ApprovalRequested>().first().approval;
            EXPECT_EQ(approval.itemId(), QStringLiteral("tu-9"));
            EXPECT_EQ(approval.title(), QString::fromLatin1(c.tool)); // no description: the tool's name
            approval.reply(*c.answer);
            approval.reply(!*c.answer); // a second answer is not written
        }
        ASSERT_TRUE(reader.waitEnd());
        EXPECT_FALSE(reader.error);
        const auto answers = received(QStringLiteral("control_response"));
        ASSERT_EQ(answers.size(), 1);
        const QJsonObject response = answers[0].value(QStringLiteral("response")).toObject();
        EXPECT_EQ(response.value(QStringLiteral("request_id")).toString(), QStringLiteral("perm-1"));
        const QJsonObject decision = response.value(QStringLiteral("response")).toObject();
        EXPECT_EQ(decision.value(QStringLiteral("behavior")).toString(), QString::fromLatin1(c.behavior));
        if (QLatin1String(c.behavior) == QLatin1String("allow")) {
            EXPECT_EQ(decision.value(QStringLiteral("updatedInput")).toObject(), obj(R"({"command":"ls /tmp","n":[1,2]})"));
            EXPECT_EQ(decision.value(QStringLiteral("toolUseID")).toString(), QStringLiteral("tu-9"));
        } else {
            EXPECT_EQ(decision.value(QStringLiteral("message")).toString(), QStringLiteral("The user declined this action."));
            EXPECT_FALSE(decision.contains(QStringLiteral("toolUseID")));
        }
        TearDown();
        adapter.reset();
    }
}

TEST_F(ClaudeCodeAdapterTest, AnApprovalStillOpenWhenTheTurnEndsIsDenied)
{
    settings.asksBeforeActing = true;
    script(QJsonObject{
        {QStringLiteral("turns"),
         QJsonArray{QJsonArray{out(obj(R"({"type":"control_request","request_id":"perm-2","request":{"subtype":"can_use_tool","tool_name":"Bash","description":"Run ls","input":{}}})"))}}},
        {QStringLiteral("onInterrupt"), QJsonArray{result(R"(,"is_error":true,"result":"interrupted")")}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return !reader.all<RuntimeEvent::ApprovalRequested>().isEmpty(); }));
    EXPECT_EQ(reader.all<RuntimeEvent::ApprovalRequested>().first().approval.title(), QStringLiteral("Run ls"));
    bool interrupted = false;
    [](ClaudeCodeAdapter *a, bool *flag) -> QCoro::Task<void> {
        co_await a->interrupt();
        *flag = true;
    }(adapter.get(), &interrupted);
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_FALSE(reader.error); // an interrupted turn ends normally, whatever its result said
    ASSERT_TRUE(spinUntil([&] { return interrupted; }));
    ASSERT_TRUE(spinUntil([&] { return !received(QStringLiteral("control_response")).isEmpty(); }));
    const QJsonObject decision = received(QStringLiteral("control_response"))[0].value(QStringLiteral("response")).toObject()
                                     .value(QStringLiteral("response")).toObject();
    EXPECT_EQ(decision.value(QStringLiteral("behavior")).toString(), QStringLiteral("deny"));
    // The late answer of the user is dropped.
    reader.all<RuntimeEvent::ApprovalRequested>().first().approval.reply(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(received(QStringLiteral("control_response")).size(), 1);
}

TEST_F(ClaudeCodeAdapterTest, AFailedTurnReportsItsFailure)
{
    struct Case { const char *name; QJsonArray steps; std::optional<QString> failure; };
    const Case cases[] = {
        {"error text", {result(R"(,"is_error":true,"result":"Credit balance is too low")")}, QStringLiteral("Credit balance is too low")},
        {"other subtype", {out(obj(R"({"type":"result","subtype":"error_max_turns","is_error":false})"))},
         QStringLiteral("Claude Code stopped with an error.")},
        {"error shown before", {out(obj(R"({"type":"assistant","error":"rate_limit","message":{"id":"A","content":[]}})")),
                                result(R"(,"is_error":true,"result":"x")")}, std::nullopt},
        {"not signed in", {out(obj(R"({"type":"assistant","error":"authentication_failed","message":{"id":"A","content":[{"type":"text","text":"Please log in"}]}})")),
                           result(R"(,"is_error":true,"result":"Invalid API key")")},
         QStringLiteral("Claude Code isn't set up on this Mac yet. Set it up, then send your message again.")},
        {"earlier turn's result", {result(R"(,"is_error":true,"result":"old","user_message_uuids":["someone-else"])")}, std::nullopt},
        {"queued turns wait", {result(R"(,"queued_turn_count":1,"is_error":true,"result":"first")"), result()}, QStringLiteral("first")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script(QJsonObject{{QStringLiteral("turns"), QJsonArray{c.steps}}});
        make();
        TurnReader reader = run(turn());
        ASSERT_TRUE(reader.ended);
        EXPECT_EQ(reader.error.has_value(), c.failure.has_value());
        if (c.failure && reader.error) {
            EXPECT_EQ(reader.error->description(), *c.failure);
        }
        if (QLatin1String(c.name) == QLatin1String("not signed in")) {
            EXPECT_TRUE(reader.error->failure()->isNeedsSetup());
            EXPECT_TRUE(reader.all<RuntimeEvent::ItemCompleted>().isEmpty());
        }
        TearDown();
        adapter.reset();
    }
}

TEST_F(ClaudeCodeAdapterTest, LifecyclesEndATurnWithSteeredMessages)
{
    script(QJsonObject{{QStringLiteral("turns"),
                        QJsonArray{QJsonArray{out(obj(R"({"type":"command_lifecycle","command_uuid":"$UUID","state":"started"})")),
                                              result()},
                                   QJsonArray{out(obj(R"({"type":"command_lifecycle","command_uuid":"unknown","state":"completed"})")),
                                              result(),
                                              out(obj(R"({"type":"command_lifecycle","command_uuid":"$UUID","state":"completed"})"))}}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return received(QStringLiteral("user")).size() == 1; }));
    // The result does not end a turn once lifecycles are tracked.
    spinUntil([] { return false; }, 300);
    EXPECT_FALSE(reader.ended);
    std::optional<std::expected<void, RuntimeError>> steered;
    [](ClaudeCodeAdapter *a, decltype(steered) *o) -> QCoro::Task<void> { o->emplace(co_await a->steer(QStringLiteral("also this"))); }(adapter.get(), &steered);
    ASSERT_TRUE(spinUntil([&] { return steered.has_value(); }));
    EXPECT_TRUE(*steered);
    // The second message's lifecycle completes, the first one never did: still open.
    spinUntil([] { return false; }, 300);
    EXPECT_FALSE(reader.ended);
    bool interrupted = false;
    [](ClaudeCodeAdapter *a, bool *flag) -> QCoro::Task<void> { co_await a->shutdown(); *flag = true; }(adapter.get(), &interrupted);
    ASSERT_TRUE(reader.waitEnd());
    EXPECT_FALSE(reader.error);
    spinUntil([&] { return interrupted; });
}

TEST_F(ClaudeCodeAdapterTest, SteerAndInterruptWithoutATurn)
{
    script({});
    make();
    std::optional<std::expected<void, RuntimeError>> steered;
    [](ClaudeCodeAdapter *a, decltype(steered) *o) -> QCoro::Task<void> { o->emplace(co_await a->steer(QStringLiteral("x"))); }(adapter.get(), &steered);
    ASSERT_TRUE(spinUntil([&] { return steered.has_value(); }));
    ASSERT_FALSE(*steered);
    EXPECT_EQ(steered->error().description(), QStringLiteral("Claude Code has no running turn to steer."));
    ASSERT_TRUE(prepare(turn()));
    bool done = false;
    [](ClaudeCodeAdapter *a, bool *flag) -> QCoro::Task<void> { co_await a->interrupt(); *flag = true; }(adapter.get(), &done);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(controlSubtypes(), QStringList{QStringLiteral("initialize")});
    EXPECT_TRUE(received(QStringLiteral("user")).isEmpty());
}

TEST_F(ClaudeCodeAdapterTest, OptionsSwitchInPlaceOrByRestart)
{
    script(QJsonObject{{QStringLiteral("control"), QJsonObject{{QStringLiteral("set_model"), QStringLiteral("ok")}}}});
    make(QStringLiteral("sess-1"));
    ASSERT_TRUE(prepare(turn()));
    ASSERT_TRUE(prepare(turn()));
    EXPECT_EQ(controlSubtypes(), QStringList{QStringLiteral("initialize")});
    EXPECT_EQ(valueAfter(launches().value(0), QStringLiteral("--resume")), QStringLiteral("sess-1"));

    RuntimeTurn effort = turn();
    effort.effort = RuntimeEffort::low;
    ASSERT_TRUE(prepare(effort));
    const auto lastSettings = [&] { return received(QStringLiteral("control_request")).last().value(QStringLiteral("request")).toObject(); };
    EXPECT_EQ(lastSettings(), obj(R"({"subtype":"apply_flag_settings","settings":{"effortLevel":"low"}})"));

    RuntimeTurn modelAndFast = effort;
    modelAndFast.model = QStringLiteral("opus");
    modelAndFast.isFast = true;
    ASSERT_TRUE(prepare(modelAndFast));
    QStringList subtypes = controlSubtypes();
    EXPECT_EQ(subtypes.mid(subtypes.size() - 2), (QStringList{QStringLiteral("set_model"), QStringLiteral("apply_flag_settings")}));
    EXPECT_EQ(lastSettings(), obj(R"({"subtype":"apply_flag_settings","settings":{"fastMode":true}})"));
    EXPECT_EQ(launches().size(), 1);

    // A refused switch restarts the child on the same session with the new model.
    script(QJsonObject{{QStringLiteral("control"), QJsonObject{{QStringLiteral("set_model"), QStringLiteral("error")}}}});
    RuntimeTurn haiku = modelAndFast;
    haiku.model = QStringLiteral("haiku");
    ASSERT_TRUE(prepare(haiku));
    ASSERT_EQ(launches().size(), 2);
    EXPECT_EQ(valueAfter(launches()[1], QStringLiteral("--resume")), QStringLiteral("sess-1"));
    EXPECT_EQ(valueAfter(launches()[1], QStringLiteral("--model")), QStringLiteral("haiku"));
}

TEST_F(ClaudeCodeAdapterTest, AFailedResumeStartsANewSession)
{
    script(QJsonObject{{QStringLiteral("failResume"), true}, {QStringLiteral("turns"), QJsonArray{QJsonArray{result()}}}});
    make(QStringLiteral("gone-session"));
    RuntimeTurn t = turn(QStringLiteral("Go"));
    t.newSessionContext = QStringLiteral("Ctx");
    TurnReader reader = run(t);
    EXPECT_FALSE(reader.error);
    ASSERT_EQ(launches().size(), 2);
    EXPECT_EQ(valueAfter(launches()[0], QStringLiteral("--resume")), QStringLiteral("gone-session"));
    const QString fresh = valueAfter(launches()[1], QStringLiteral("--session-id"));
    EXPECT_NE(fresh, QStringLiteral("gone-session"));
    EXPECT_EQ(adapter->sessionId(), fresh);
    EXPECT_TRUE(received(QStringLiteral("user"))[0].value(QStringLiteral("message")).toObject().value(QStringLiteral("content"))
                    .toArray()[0].toObject().value(QStringLiteral("text")).toString().startsWith(QStringLiteral("Ctx")));
}

TEST_F(ClaudeCodeAdapterTest, ChildFaultsEndTheTurnWithAClearFailure)
{
    struct Case { const char *name; QJsonObject script; QString failure; };
    const Case cases[] = {
        {"exits at once", QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("exit"), 3},
                                                                          {QStringLiteral("stderr"), QJsonArray{QStringLiteral("first"), QStringLiteral("Not logged in  ")}}}}},
         QStringLiteral("Not logged in")},
        {"exits silently", QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("exit"), 0}}}},
         QStringLiteral("Claude Code stopped unexpectedly.")},
        {"dies mid-turn writing only to stderr",
         QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{QJsonObject{{QStringLiteral("stderr"), QStringLiteral("panic: out of tokens")}},
                                                                      QJsonObject{{QStringLiteral("exit"), 1}}}}}},
         QStringLiteral("panic: out of tokens")},
        {"floods one line", QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{QJsonObject{{QStringLiteral("flood"), 17 * 1024 * 1024}},
                                                                                     QJsonObject{{QStringLiteral("sleep"), 30}}}}}},
         QStringLiteral("The agent sent a line longer than 16 MB.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script(c.script);
        make();
        TurnReader reader = run(turn());
        ASSERT_TRUE(reader.ended);
        ASSERT_TRUE(reader.error);
        EXPECT_EQ(reader.error->description(), c.failure);
        EXPECT_FALSE(adapter->hasChild());
        TearDown();
        adapter.reset();
    }
}

TEST_F(ClaudeCodeAdapterTest, MalformedLinesAreSkipped)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        QJsonObject{{QStringLiteral("raw"), QStringLiteral("not json at all")}},
        QJsonObject{{QStringLiteral("raw"), QStringLiteral("[1,2,3]")}},
        out(obj(R"({"type":5})")),
        out(obj(R"({"type":"no_such_type"})")),
        out(obj(R"({"type":"stream_event","event":{"type":"content_block_start","index":1e300,"content_block":{"type":"thinking"}}})")),
        out(obj(R"({"type":"stream_event","event":{"type":"content_block_delta","index":"2","delta":{"type":"thinking_delta","thinking":7}}})")),
        out(obj(R"({"type":"stream_event","event":{"type":"content_block_delta","index":-1e20,"delta":{"type":"text_delta","text":"ok"}}})")),
        out(obj(R"({"type":"assistant","message":{"content":"not an array"}})")),
        out(obj(R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t","content":"Exit code 99999999999999999999999\nboom"}]}})")),
        out(obj(R"({"type":"control_response","response":{"request_id":"vostrel-77","subtype":"success"}})")),
        out(obj(R"({"type":"control_request","request":{"subtype":"can_use_tool"}})")),
        result(R"(,"queued_turn_count":1e300)")}}}});
    make();
    TurnReader reader = run(turn());
    EXPECT_FALSE(reader.error);
    // Only the thinking start (block index kept at 0) and the text delta under the checked index.
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].item.id, QStringLiteral("message:0"));
    const auto deltas = reader.all<RuntimeEvent::ContentDelta>();
    ASSERT_EQ(deltas.size(), 1);
    EXPECT_EQ(deltas[0].itemId, QStringLiteral("message:0")); // out of range: the block started last
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.exitCode, std::nullopt); // too large to be an exit code
    EXPECT_EQ(completed[0].item.output, QStringLiteral("boom"));
}

TEST_F(ClaudeCodeAdapterTest, ToolUsesAndResultsBecomeItems)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        out(obj(R"({"type":"assistant","message":{"id":"A","content":[
            {"type":"tool_use","id":"t1","name":"Read","input":{"file_path":"/a.txt"}},
            {"type":"tool_use","id":"t2","name":"mcp__vostrel__create_task","input":{}},
            {"type":"tool_use","id":"t3","name":"mcp__open_computer_use__click","input":{}},
            {"type":"tool_use","id":"t4","name":"ToolSearch","input":{}},
            {"type":"tool_use","id":"t5","name":"Bash","input":{"command":"make"}},
            {"type":"tool_use","id":"t6","name":"TodoWrite","input":{"todos":[]}},
            {"type":"text","text":"Snapshot text"}]}})")),
        out(obj(R"({"type":"assistant","parent_tool_use_id":"t9","message":{"id":"S","content":[
            {"type":"tool_use","id":"s1","name":"Grep","input":{"pattern":"x"}},{"type":"text","text":"hidden"}]}})")),
        out(obj(R"({"type":"stream_event","parent_tool_use_id":"t9","event":{"type":"content_block_delta","delta":{"type":"text_delta","text":"hidden"}}})")),
        out(obj(R"({"type":"user","message":{"content":[
            {"type":"tool_result","tool_use_id":"t5","content":"Exit code 2\nmake: error"},
            {"type":"tool_result","tool_use_id":"t1","content":[{"type":"text","text":"line"},{"type":"image","source":{}}],"is_error":true},
            {"type":"tool_result","tool_use_id":"t9","content":"[Subagent hand-back]\nThe report follows:\n  Found it.\n  Done\nagentId: abc\nrest"}]}})")),
        out(obj(R"({"type":"system","subtype":"compact_boundary"})")),
        result()}}}});
    make();
    TurnReader reader = run(turn());
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 6);
    using K = RuntimeItem::Kind;
    EXPECT_EQ(started[0].item.kind, K::read);
    EXPECT_EQ(started[0].item.subject, QStringLiteral("/a.txt"));
    EXPECT_EQ(started[1].item.kind, K::tool);
    EXPECT_EQ(started[1].item.server, QStringLiteral("vostrel"));
    EXPECT_EQ(started[1].item.subject, QStringLiteral("Create Task"));
    EXPECT_EQ(started[2].item.server, QStringLiteral("open_computer_use"));
    EXPECT_EQ(started[3].item.kind, K::command);
    EXPECT_EQ(started[4].item.kind, K::plan);
    EXPECT_EQ(started[4].item.subject, std::nullopt);
    EXPECT_EQ(started[5].item.kind, K::search);
    EXPECT_TRUE(started[5].item.isSubagent);
    EXPECT_EQ(started[5].item.parentId, QStringLiteral("t9"));
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 4);
    EXPECT_EQ(completed[0].item.id, QStringLiteral("A:snapshot"));
    EXPECT_EQ(completed[1].item.exitCode, 2);
    EXPECT_EQ(completed[1].item.output, QStringLiteral("make: error"));
    EXPECT_EQ(completed[2].item.exitCode, 1);
    EXPECT_EQ(completed[2].item.output, QStringLiteral("line"));
    EXPECT_EQ(completed[3].item.output, QStringLiteral("Found it.\nDone"));
    EXPECT_EQ(completed[3].item.exitCode, 0);
    EXPECT_TRUE(reader.all<RuntimeEvent::ContentDelta>().isEmpty());
    EXPECT_EQ(reader.all<RuntimeEvent::ContextCompacted>().size(), 1);
}

TEST_F(ClaudeCodeAdapterTest, TheResultOfAHiddenToolSearchIsHiddenWithItsCall)
{
    script(QJsonObject{{QStringLiteral("turns"), QJsonArray{QJsonArray{
        out(obj(R"({"type":"assistant","message":{"id":"A","content":[
            {"type":"tool_use","id":"look","name":"ToolSearch","input":{"query":"select:mcp__vostrel__create_task"}}]}})")),
        out(obj(R"({"type":"user","message":{"content":[
            {"type":"tool_result","tool_use_id":"look","content":[{"type":"tool_reference","tool_name":"mcp__vostrel__create_task"}]}]}})")),
        out(obj(R"({"type":"assistant","parent_tool_use_id":"t9","message":{"id":"S","content":[
            {"type":"tool_use","id":"sub-look","name":"ToolSearch","input":{}}]}})")),
        out(obj(R"({"type":"user","parent_tool_use_id":"t9","message":{"content":[
            {"type":"tool_result","tool_use_id":"sub-look","content":"No tools matched."}]}})")),
        out(obj(R"({"type":"assistant","message":{"id":"B","content":[
            {"type":"tool_use","id":"call","name":"mcp__vostrel__create_task","input":{"title":"Milk"}}]}})")),
        out(obj(R"({"type":"user","message":{"content":[
            {"type":"tool_result","tool_use_id":"call","content":"Created."}]}})")),
        result()}}}});
    make();
    TurnReader reader = run(turn());
    const auto started = reader.all<RuntimeEvent::ItemStarted>();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].item.id, QStringLiteral("call"));
    const auto completed = reader.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.id, QStringLiteral("call"));
    EXPECT_EQ(completed[0].item.output, QStringLiteral("Created."));
}

TEST_F(ClaudeCodeAdapterTest, NoExecutableMeansSetUpFirstAndAPlantedOneIsNeverRun)
{
    QFile::remove(home.path(QStringLiteral(".local/bin/claude")));
    // A "claude" in the current folder and a relative PATH piece that points at it.
    const QString planted = QDir::current().filePath(QStringLiteral("claude"));
    QFile::remove(planted);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOSTREL_FIXTURES_DIR "/../localruntime/adapters/fakes/claude.py"), planted));
    QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", ":.:bin:/nonexistent");
    make();
    TurnReader reader = run(turn());
    qputenv("PATH", oldPath);
    QFile::remove(planted);
    ASSERT_TRUE(reader.error);
    EXPECT_EQ(reader.error->failure(), RuntimeFailure::needsSetup(RuntimeHarness::claudeCode));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ClaudeCodeAdapterTest, AnInterruptTheChildIgnoresEndsByShutdownAfterTenSeconds)
{
    script(QJsonObject{{QStringLiteral("start"), QJsonObject{{QStringLiteral("ignoreTerm"), true}}},
                       {QStringLiteral("control"), QJsonObject{{QStringLiteral("interrupt"), QStringLiteral("silent")}}},
                       {QStringLiteral("turns"), QJsonArray{QJsonArray{}}}});
    make();
    TurnReader reader;
    reader.start(adapter->send(turn()));
    ASSERT_TRUE(spinUntil([&] { return received(QStringLiteral("user")).size() == 1; }));
    Platform::ScopedManualClock clock;
    bool done = false;
    [](ClaudeCodeAdapter *a, bool *flag) -> QCoro::Task<void> { co_await a->interrupt(); *flag = true; }(adapter.get(), &done);
    // 5 s for the unanswered interrupt, 10 s waiting for the turn's end: the stream is still open.
    for (int i = 0; i < 14 * 20; ++i) {
        QCoreApplication::processEvents();
        clock->advance(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(reader.ended);
    // Then shutdown ends the stream at once, before the stubborn child is killed.
    ASSERT_TRUE(spinUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        return reader.ended;
    }));
    EXPECT_FALSE(reader.error);
    ASSERT_TRUE(spinUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        return done;
    }));
    EXPECT_FALSE(adapter->hasChild());
}

} // namespace

namespace {

QStringList capturedLog;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog << message;
}

TEST_F(ClaudeCodeAdapterTest, LogsNeverCarryTheTokenOrTheChildsOwnWords)
{
    // The resume fails with the child's stderr, a switch is refused, and the tool server's token
    // is in the child's environment: every log line that follows stays free of all three.
    script(QJsonObject{{QStringLiteral("failResume"), true},
                       {QStringLiteral("resumeError"), QStringLiteral("private stderr words")},
                       {QStringLiteral("start"), QJsonObject{{QStringLiteral("stderr"), QJsonArray{QStringLiteral("private stderr words")}}}},
                       {QStringLiteral("control"), QJsonObject{{QStringLiteral("set_model"), QStringLiteral("error")}}}});
    host.endpoint = [](QString agentId) -> QCoro::Task<std::optional<AdapterEndpoint>> {
        co_return AdapterEndpoint{QStringLiteral("http://127.0.0.1:4567/mcp/") + agentId, QStringLiteral("secret-token-42")};
    };
    make(QStringLiteral("old-session"));
    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const bool first = bool(prepare(turn()));
    const bool second = bool(prepare(turn(QStringLiteral("Hello"), QStringLiteral("opus"))));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_GE(capturedLog.size(), 2); // the failed resume and the refused switch were logged
    for (const QString &line : capturedLog) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token-42"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("private stderr words"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("refused"))) << line.toStdString();
    }
}

} // namespace
