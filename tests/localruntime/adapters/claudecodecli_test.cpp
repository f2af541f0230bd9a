#include "fakeharness.h"

#include "localruntime/adapters/claudecodeadapter.h"

#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

// The Claude Code program that scripts/setup-deps installs from the lockfile.
const QString claudeBinary = QStringLiteral(VOSTREL_FIXTURES_DIR "/../localruntime/adapters/npm/node_modules/@anthropic-ai/claude-code-linux-x64/claude");

// A stand-in for the model provider on loopback: every streamed messages request is answered
// with one text reply, and each request body is kept.
class LoopbackModel
{
public:
    QList<QByteArray> bodies;
    quint16 port = 0;

    LoopbackModel()
    {
        m_server.route(QStringLiteral("/v1/messages"), QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &request) {
            bodies << request.body();
            const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
            const QString model = body.value(QStringLiteral("model")).toString();
            if (!body.value(QStringLiteral("stream")).toBool()) {
                const QJsonObject reply{{QStringLiteral("id"), QStringLiteral("msg_plain")}, {QStringLiteral("type"), QStringLiteral("message")},
                                        {QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("model"), model},
                                        {QStringLiteral("content"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), QStringLiteral("Title")}}}},
                                        {QStringLiteral("stop_reason"), QStringLiteral("end_turn")},
                                        {QStringLiteral("usage"), QJsonObject{{QStringLiteral("input_tokens"), 1}, {QStringLiteral("output_tokens"), 1}}}};
                return QHttpServerResponse(reply);
            }
            const QString text = QStringLiteral("Hello from the loopback model, turn %1").arg(bodies.size());
            const QList<std::pair<const char *, QJsonObject>> events{
                {"message_start", QJsonObject{{QStringLiteral("type"), QStringLiteral("message_start")},
                                              {QStringLiteral("message"), QJsonObject{{QStringLiteral("id"), QStringLiteral("msg_loop_%1").arg(bodies.size())},
                                                                                      {QStringLiteral("type"), QStringLiteral("message")},
                                                                                      {QStringLiteral("role"), QStringLiteral("assistant")},
                                                                                      {QStringLiteral("model"), model},
                                                                                      {QStringLiteral("content"), QJsonArray{}},
                                                                                      {QStringLiteral("usage"), QJsonObject{{QStringLiteral("input_tokens"), 1}, {QStringLiteral("output_tokens"), 0}}}}}}},
                {"content_block_start", QJsonObject{{QStringLiteral("type"), QStringLiteral("content_block_start")}, {QStringLiteral("index"), 0},
                                                    {QStringLiteral("content_block"), QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), QString()}}}}},
                {"content_block_delta", QJsonObject{{QStringLiteral("type"), QStringLiteral("content_block_delta")}, {QStringLiteral("index"), 0},
                                                    {QStringLiteral("delta"), QJsonObject{{QStringLiteral("type"), QStringLiteral("text_delta")}, {QStringLiteral("text"), text}}}}},
                {"content_block_stop", QJsonObject{{QStringLiteral("type"), QStringLiteral("content_block_stop")}, {QStringLiteral("index"), 0}}},
                {"message_delta", QJsonObject{{QStringLiteral("type"), QStringLiteral("message_delta")},
                                              {QStringLiteral("delta"), QJsonObject{{QStringLiteral("stop_reason"), QStringLiteral("end_turn")}}},
                                              {QStringLiteral("usage"), QJsonObject{{QStringLiteral("output_tokens"), 5}}}}},
                {"message_stop", QJsonObject{{QStringLiteral("type"), QStringLiteral("message_stop")}}},
            };
            QByteArray stream;
            for (const auto &[name, data] : events)
                stream += QByteArray("event: ") + name + "\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) + "\n\n";
            return QHttpServerResponse(QByteArrayLiteral("text/event-stream"), stream);
        });
        port = m_server.listen(QHostAddress::LocalHost);
    }

private:
    QHttpServer m_server;
};

// Sets environment variables for the test's duration.
class ScopedEnvironment
{
public:
    void set(const char *name, const QByteArray &value)
    {
        m_old.append({name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_old.rbegin(); it != m_old.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    QList<std::pair<const char *, std::optional<QByteArray>>> m_old;
};

TEST(ClaudeCodeCli, TheRealProgramRunsTwoTurnsAgainstALoopbackModel)
{
    if (!QFileInfo(claudeBinary).isExecutable())
        GTEST_SKIP() << "Claude Code is not installed; scripts/setup-deps installs it";
    FakeHarnessHome home;
    ASSERT_TRUE(QFile::link(claudeBinary, home.path(QStringLiteral(".local/bin/claude"))));
    LoopbackModel model;
    ASSERT_NE(model.port, 0);
    ScopedEnvironment env;
    // Its documented settings: the provider's base URL, a key, and no telemetry, error reports,
    // update checks or other traffic.
    env.set("ANTHROPIC_BASE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(model.port));
    env.set("ANTHROPIC_API_KEY", "sk-loopback-test");
    env.set("DISABLE_TELEMETRY", "1");
    env.set("DISABLE_ERROR_REPORTING", "1");
    env.set("DISABLE_AUTOUPDATER", "1");
    env.set("CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1");
    if (::geteuid() == 0)
        env.set("IS_SANDBOX", "1"); // it refuses to skip permissions as root outside a sandbox

    ProcessReaper reaper;
    AdapterHost host;
    host.reaper = &reaper;
    host.agentsDirectory = home.path(QStringLiteral("agents"));
    RuntimeSettings settings;
    settings.agentId = QStringLiteral("agent-real");
    settings.systemPrompt = QStringLiteral("Answer briefly.");
    ClaudeCodeAdapter adapter(settings, std::nullopt, host);
    RuntimeTurn turn;
    turn.text = QStringLiteral("Say hello");
    turn.model = QStringLiteral("claude-sonnet-4-5");
    turn.effort = RuntimeEffort::high;
    turn.newSessionContext = QStringLiteral("First-session context");

    TurnReader first;
    first.start(adapter.send(turn));
    ASSERT_TRUE(first.waitEnd(60'000));
    EXPECT_FALSE(first.error) << first.error->description().toStdString();
    ASSERT_EQ(first.all<RuntimeEvent::SessionStarted>().size(), 1);
    const auto completed = first.all<RuntimeEvent::ItemCompleted>();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed[0].item.text, QStringLiteral("Hello from the loopback model, turn 1"));
    EXPECT_EQ(completed[0].item.id, QStringLiteral("msg_loop_1:0"));
    ASSERT_FALSE(first.all<RuntimeEvent::ContentDelta>().isEmpty());
    EXPECT_EQ(first.all<RuntimeEvent::ContentDelta>()[0].itemId, QStringLiteral("msg_loop_1:0"));
    ASSERT_FALSE(model.bodies.isEmpty());
    EXPECT_TRUE(model.bodies.last().contains("First-session context\\n\\n---\\n\\nSay hello"));

    turn.text = QStringLiteral("Again");
    TurnReader second;
    second.start(adapter.send(turn));
    ASSERT_TRUE(second.waitEnd(60'000));
    EXPECT_FALSE(second.error);
    // The program reports its session at every turn: always the same one.
    for (const auto &session : second.all<RuntimeEvent::SessionStarted>())
        EXPECT_EQ(session.sessionId, first.all<RuntimeEvent::SessionStarted>()[0].sessionId);
    EXPECT_FALSE(model.bodies.last().contains("First-session context\\n\\n---\\n\\nAgain"));
    EXPECT_TRUE(adapter.hasChild());

    bool done = false;
    [](ClaudeCodeAdapter *a, bool *flag) -> QCoro::Task<void> {
        co_await a->shutdown();
        *flag = true;
    }(&adapter, &done);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(adapter.hasChild());
}

} // namespace
