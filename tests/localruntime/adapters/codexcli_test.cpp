#include "fakeharness.h"

#include "localruntime/adapters/codexadapter.h"

#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

// The Codex program that scripts/setup-deps installs from the lockfile.
const QString codexBinary = QStringLiteral(VOSTREL_FIXTURES_DIR
                                           "/../localruntime/adapters/npm/node_modules/@openai/codex-linux-x64/vendor/x86_64-unknown-linux-musl/bin/codex");

// A stand-in for the Responses API on loopback: every request is answered with one streamed
// assistant message, and each request body is kept.
class LoopbackResponses
{
public:
    QList<QByteArray> bodies;
    quint16 port = 0;

    LoopbackResponses()
    {
        m_server.route(QStringLiteral("/v1/responses"), QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &request) {
            bodies << request.body();
            const QString model = QJsonDocument::fromJson(request.body()).object().value(QStringLiteral("model")).toString();
            const QString id = QStringLiteral("msg_loop_%1").arg(bodies.size());
            const QString text = QStringLiteral("Hello from the loopback model, request %1").arg(bodies.size());
            const QJsonObject content{{QStringLiteral("type"), QStringLiteral("output_text")}, {QStringLiteral("text"), text},
                                      {QStringLiteral("annotations"), QJsonArray{}}};
            QJsonObject item{{QStringLiteral("id"), id}, {QStringLiteral("type"), QStringLiteral("message")}, {QStringLiteral("role"), QStringLiteral("assistant")},
                             {QStringLiteral("status"), QStringLiteral("completed")}, {QStringLiteral("content"), QJsonArray{content}}};
            QJsonObject started = item;
            started.insert(QStringLiteral("status"), QStringLiteral("in_progress"));
            started.insert(QStringLiteral("content"), QJsonArray{});
            const QJsonObject response{{QStringLiteral("id"), QStringLiteral("resp_%1").arg(bodies.size())}, {QStringLiteral("object"), QStringLiteral("response")},
                                       {QStringLiteral("created_at"), 0}, {QStringLiteral("status"), QStringLiteral("in_progress")},
                                       {QStringLiteral("model"), model}, {QStringLiteral("output"), QJsonArray{}}};
            QJsonObject done = response;
            done.insert(QStringLiteral("status"), QStringLiteral("completed"));
            done.insert(QStringLiteral("output"), QJsonArray{item});
            done.insert(QStringLiteral("usage"), QJsonObject{{QStringLiteral("input_tokens"), 1}, {QStringLiteral("output_tokens"), 1}, {QStringLiteral("total_tokens"), 2},
                                                            {QStringLiteral("input_tokens_details"), QJsonObject{{QStringLiteral("cached_tokens"), 0}}},
                                                            {QStringLiteral("output_tokens_details"), QJsonObject{{QStringLiteral("reasoning_tokens"), 0}}}});
            const QList<std::pair<const char *, QJsonObject>> events{
                {"response.created", QJsonObject{{QStringLiteral("type"), QStringLiteral("response.created")}, {QStringLiteral("response"), response}}},
                {"response.output_item.added", QJsonObject{{QStringLiteral("type"), QStringLiteral("response.output_item.added")}, {QStringLiteral("output_index"), 0},
                                                           {QStringLiteral("item"), started}}},
                {"response.output_text.delta", QJsonObject{{QStringLiteral("type"), QStringLiteral("response.output_text.delta")}, {QStringLiteral("item_id"), id},
                                                           {QStringLiteral("output_index"), 0}, {QStringLiteral("content_index"), 0}, {QStringLiteral("delta"), text}}},
                {"response.output_item.done", QJsonObject{{QStringLiteral("type"), QStringLiteral("response.output_item.done")}, {QStringLiteral("output_index"), 0},
                                                          {QStringLiteral("item"), item}}},
                {"response.completed", QJsonObject{{QStringLiteral("type"), QStringLiteral("response.completed")}, {QStringLiteral("response"), done}}},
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

TEST(CodexCli, TheRealAppServerRunsATurnAgainstALoopbackModel)
{
    if (!QFileInfo(codexBinary).isExecutable())
        GTEST_SKIP() << "Codex is not installed; scripts/setup-deps installs it";
    FakeHarnessHome home;
    ASSERT_TRUE(QFile::link(codexBinary, home.path(QStringLiteral(".local/bin/codex"))));
    LoopbackResponses model;
    ASSERT_NE(model.port, 0);
    // Its documented configuration: a model provider at the loopback base URL, and no analytics
    // or update checks.
    QDir(home.path()).mkpath(QStringLiteral(".codex"));
    QFile config(home.path(QStringLiteral(".codex/config.toml")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("model_provider = \"loopback\"\ncheck_for_update_on_startup = false\n[analytics]\nenabled = false\n"
                 "[model_providers.loopback]\nname = \"loopback\"\nbase_url = \"http://127.0.0.1:"
                 + QByteArray::number(model.port) + "/v1\"\nenv_key = \"VOSTREL_LOOPBACK_KEY\"\nwire_api = \"responses\"\n");
    config.close();
    qputenv("VOSTREL_LOOPBACK_KEY", "loopback-key");

    ProcessReaper reaper;
    AdapterHost host;
    host.reaper = &reaper;
    host.agentsDirectory = home.path(QStringLiteral("agents"));
    RuntimeSettings settings;
    settings.agentId = QStringLiteral("agent-real");
    settings.systemPrompt = QStringLiteral("Answer briefly.");
    CodexAdapter adapter(settings, std::nullopt, host);
    RuntimeTurn turn;
    turn.text = QStringLiteral("Say hello");
    turn.model = QStringLiteral("gpt-5");
    turn.effort = RuntimeEffort::low;
    turn.newSessionContext = QStringLiteral("First-thread context");

    TurnReader reader;
    reader.start(adapter.send(turn));
    const bool ended = reader.waitEnd(90'000);
    qunsetenv("VOSTREL_LOOPBACK_KEY");
    ASSERT_TRUE(ended);
    EXPECT_FALSE(reader.error) << reader.error->description().toStdString();
    ASSERT_EQ(reader.all<RuntimeEvent::SessionStarted>().size(), 1);
    EXPECT_EQ(adapter.threadId(), reader.all<RuntimeEvent::SessionStarted>()[0].sessionId);
    bool said = false;
    for (const auto &completed : reader.all<RuntimeEvent::ItemCompleted>()) {
        if (completed.item.kind == RuntimeItem::Kind::message)
            said = said || completed.item.text.value_or(QString()).startsWith(QStringLiteral("Hello from the loopback model"));
    }
    EXPECT_TRUE(said);
    ASSERT_FALSE(model.bodies.isEmpty());
    EXPECT_TRUE(model.bodies.first().contains("First-thread context\\n\\n---\\n\\nSay hello"));

    bool done = false;
    [](CodexAdapter *a, bool *flag) -> QCoro::Task<void> {
        co_await a->shutdown();
        *flag = true;
    }(&adapter, &done);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(adapter.hasConnection());
}

} // namespace
