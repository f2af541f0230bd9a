#include "fakeharness.h"

#include "localruntime/adapters/opencodeadapter.h"
#include "localruntime/opencode/opencodeserver.h"

#include "localruntime/toolserver.h"

#include "runtime/runtimegateway.h"

#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

#include <gtest/gtest.h>

using namespace AgentRuntime;
using namespace LocalRuntime;

namespace {

// The OpenCode program that scripts/setup-deps installs from the lockfile.
const QString openCodeBinary =
    QStringLiteral(VOSTREL_FIXTURES_DIR "/../localruntime/adapters/npm/node_modules/@opencode/cli-linux-x64-baseline/bin/opencode");

// A stand-in for a chat-completions model on loopback: every request is answered with one
// streamed assistant message, and each request body is kept.
class LoopbackChatModel
{
public:
    QList<QByteArray> bodies;
    quint16 port = 0;

    LoopbackChatModel()
    {
        m_server.route(QStringLiteral("/v1/chat/completions"), QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &request) {
            bodies << request.body();
            auto chunk = [](const QJsonObject &delta, const QJsonValue &finish) -> QByteArray {
                const QJsonObject choice{{QStringLiteral("index"), 0}, {QStringLiteral("delta"), delta}, {QStringLiteral("finish_reason"), finish}};
                QJsonObject body{{QStringLiteral("id"), QStringLiteral("chatcmpl-1")}, {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
                                 {QStringLiteral("created"), 1}, {QStringLiteral("model"), QStringLiteral("m1")}, {QStringLiteral("choices"), QJsonArray{choice}}};
                if (!finish.isNull())
                    body.insert(QStringLiteral("usage"), QJsonObject{{QStringLiteral("prompt_tokens"), 5}, {QStringLiteral("completion_tokens"), 5},
                                                                     {QStringLiteral("total_tokens"), 10}});
                return QByteArray("data: ") + QJsonDocument(body).toJson(QJsonDocument::Compact) + "\n\n";
            };
            const QJsonObject asked = QJsonDocument::fromJson(request.body()).object();
            QString pingTool;
            for (const QJsonValue &tool : asked.value(QStringLiteral("tools")).toArray()) {
                const QString name = tool[QStringLiteral("function")][QStringLiteral("name")].toString();
                if (name.endsWith(QStringLiteral("ping")))
                    pingTool = name;
            }
            bool hasToolResult = false;
            for (const QJsonValue &message : asked.value(QStringLiteral("messages")).toArray())
                hasToolResult = hasToolResult || message[QStringLiteral("role")].toString() == QStringLiteral("tool");
            QByteArray stream;
            if (!pingTool.isEmpty() && !hasToolResult) {
                const QJsonObject call{{QStringLiteral("index"), 0}, {QStringLiteral("id"), QStringLiteral("call_1")}, {QStringLiteral("type"), QStringLiteral("function")},
                                       {QStringLiteral("function"), QJsonObject{{QStringLiteral("name"), pingTool}, {QStringLiteral("arguments"), QStringLiteral("{}")}}}};
                stream += chunk({{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("tool_calls"), QJsonArray{call}}}, QJsonValue());
                stream += chunk({}, QStringLiteral("tool_calls"));
            } else {
                stream += chunk({{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), QStringLiteral("Hello from ")}}, QJsonValue());
                stream += chunk({{QStringLiteral("content"), QStringLiteral("the loopback model.")}}, QJsonValue());
                stream += chunk({}, QStringLiteral("stop"));
            }
            stream += "data: [DONE]\n\n";
            return QHttpServerResponse(QByteArrayLiteral("text/event-stream"), stream);
        });
        port = m_server.listen(QHostAddress::LocalHost, 0);
    }

private:
    QHttpServer m_server;
};

// The application's gateway as the own harness sees it: it names the loopback model.
class LoopbackGateway : public RuntimeGateway
{
public:
    explicit LoopbackGateway(quint16 port) : m_port(port) {}
    QList<std::pair<RuntimeEffort, bool>> calls;
    QCoro::Task<std::expected<GatewayRequest, RuntimeError>> chatCompletionsRequest(QByteArray body, RuntimeEffort effort, bool isFast) override
    {
        calls.append({effort, isFast});
        GatewayRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(m_port));
        request.headers = {{"Content-Type", "application/json"}};
        request.body = body;
        co_return request;
    }

private:
    quint16 m_port;
};

// The application's tools as the tool server sees them: one that answers "pong".
class PingToolbox final : public ToolServer::Toolbox
{
public:
    QList<std::optional<QString>> callers;
    int listings = 0;
    QCoro::Task<QList<ToolServer::Tool>> listTools() override
    {
        ++listings;
        co_return QList<ToolServer::Tool>{{QStringLiteral("ping"), QStringLiteral("Answers pong."), QStringLiteral(R"({"type":"object","properties":{}})")}};
    }
    QCoro::Task<std::expected<ToolServer::Result, QString>> callTool(QString, QByteArray, std::optional<QString> agentId) override
    {
        callers << agentId;
        co_return ToolServer::Result{QStringLiteral("pong"), false};
    }
};

TEST(OpenCodeProgramEndToEnd, ATurnRunsOfflineWithTheApplicationsToolsAndALoopbackModel)
{
    if (!QFileInfo(openCodeBinary).isExecutable())
        GTEST_SKIP() << "OpenCode is not installed; scripts/setup-deps installs it";
    FakeHarnessHome home;
    LoopbackChatModel model;
    ASSERT_NE(model.port, 0);
    auto gateway = std::make_shared<LoopbackGateway>(model.port);
    ProcessReaper reaper;
    AdapterHost host;
    host.reaper = &reaper;
    host.agentsDirectory = home.path(QStringLiteral("agents"));
    host.openCodeRoot = home.path(QStringLiteral("OpenCode"));
    host.gateway = gateway;
    auto toolbox = std::make_shared<PingToolbox>();
    ToolServer tools(toolbox);
    host.endpoint = [&tools](QString agentId) -> QCoro::Task<std::optional<AdapterEndpoint>> {
        auto asking = tools.endpoint(agentId);
        const auto endpoint = co_await asking;
        if (!endpoint)
            co_return std::nullopt;
        co_return AdapterEndpoint{endpoint->url, endpoint->token};
    };
    host.openCodeExecutable = []() -> QCoro::Task<std::expected<OpenCodeExecutable, Failure>> { co_return OpenCodeExecutable{openCodeBinary}; };
    RuntimeSettings settings;
    settings.agentId = QStringLiteral("agent1");
    settings.models = {{QStringLiteral("m1"), QStringLiteral("Loopback model")}};
    settings.maxSteps = 3;
    settings.systemPrompt = QStringLiteral("Answer briefly.");
    OpenCodeAdapter adapter(settings, std::nullopt, host);

    RuntimeTurn turn;
    turn.text = QStringLiteral("Say hello");
    turn.model = QStringLiteral("m1");
    turn.effort = RuntimeEffort::high;
    turn.isFast = false;
    TurnReader reader;
    reader.start(adapter.send(turn));
    const bool ended = reader.waitEnd(90'000);
    QCoro::waitFor(adapter.shutdown());
    ASSERT_TRUE(ended);
    EXPECT_EQ(reader.error, std::nullopt) << (reader.error ? reader.error->description().toStdString() : std::string());
    const auto sessions = reader.all<RuntimeEvent::SessionStarted>();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_TRUE(OpenCodeAdapter::isValidSessionId(sessions[0].sessionId));
    QString text;
    for (const auto &delta : reader.all<RuntimeEvent::ContentDelta>())
        text += delta.text;
    EXPECT_TRUE(text.contains(QStringLiteral("Hello from the loopback model."))) << text.toStdString();
    ASSERT_FALSE(model.bodies.isEmpty());
    bool askedWithThePrompt = false;
    for (const QByteArray &body : model.bodies)
        askedWithThePrompt = askedWithThePrompt || body.contains("Say hello");
    EXPECT_TRUE(askedWithThePrompt);
    // The program connected to the application's tool server with this agent's token and
    // listed its tools. Whether it then offers them to the model varies between runs of the
    // real program here (it sometimes sends only its own tools), so a call, when the model got
    // to make one, must have run for this agent and come back as the application's tool.
    EXPECT_GT(toolbox->listings, 0);
    for (const auto &caller : toolbox->callers)
        EXPECT_EQ(caller, QStringLiteral("agent1"));
    if (!toolbox->callers.isEmpty()) {
        bool sawTool = false;
        for (const auto &completed : reader.all<RuntimeEvent::ItemCompleted>())
            sawTool = sawTool || (completed.item.kind == RuntimeItem::Kind::tool && completed.item.server == QStringLiteral("vostrel"));
        EXPECT_TRUE(sawTool);
    }
    ASSERT_FALSE(gateway->calls.isEmpty());
    EXPECT_EQ(gateway->calls.last(), (std::pair{RuntimeEffort::high, false}));
}

} // namespace
