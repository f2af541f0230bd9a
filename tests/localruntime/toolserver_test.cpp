#include "localruntime/jsonvalue.h"
#include "localruntime/toolserver.h"

#include "waiting.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

using LocalRuntime::LoopbackServer;
using LocalRuntime::MCPEndpoint;
using LocalRuntime::ToolServer;
using namespace LocalRuntimeTest;
using namespace std::chrono_literals;

namespace {

class FakeToolbox final : public ToolServer::Toolbox
{
public:
    struct Call
    {
        QString name;
        QByteArray arguments;
        std::optional<QString> agentId;
    };

    QCoro::Task<QList<ToolServer::Tool>> listTools() override { co_return tools; }
    QCoro::Task<std::expected<ToolServer::Result, QString>> callTool(QString name, QByteArray arguments,
                                                                      std::optional<QString> agentId) override
    {
        calls.push_back({name, arguments, agentId});
        if (name == QStringLiteral("fail"))
            co_return std::unexpected(QStringLiteral("The list could not be found."));
        if (name.isEmpty())
            co_return std::unexpected(QStringLiteral("Unknown function"));
        co_return ToolServer::Result{QString(QStringLiteral("did ") + name + QStringLiteral(" with ") + QString::fromUtf8(arguments)),
                                     name == QStringLiteral("finish")};
    }

    QList<ToolServer::Tool> tools{
        {QStringLiteral("create_task"), QStringLiteral("Creates a task."),
         QStringLiteral(R"({"type":"object","properties":{"title":{"type":"string"}},"required":["title"]})")},
        {QStringLiteral("finish"), QStringLiteral("Ends the turn."), QStringLiteral("not json")},
    };
    std::vector<Call> calls;
};

QJsonObject bodyOf(const LoopbackServer::Response &response)
{
    return QJsonDocument::fromJson(response.body).object();
}

class ToolServerTest : public ::testing::Test
{
protected:
    LoopbackServer::Response respond(const QByteArray &body, const QString &path = QStringLiteral("/mcp/agent-1"),
                                     const QString &method = QStringLiteral("POST"))
    {
        LoopbackServer::Request request;
        request.method = method;
        request.path = path;
        if (!body.isNull())
            request.body = body;
        auto task = server.respond(request);
        EXPECT_TRUE(finishes(task, 5s));
        return resultOf(task);
    }

    MCPEndpoint endpoint(const QString &agentId)
    {
        auto task = server.endpoint(agentId);
        EXPECT_TRUE(finishes(task, 5s));
        const auto result = resultOf(task);
        EXPECT_TRUE(result.has_value());
        return result.value_or(MCPEndpoint{});
    }

    // A POST from a raw peer; answers the status and body.
    std::pair<int, QByteArray> post(const QString &url, const QByteArray &token, const QByteArray &body)
    {
        const QUrl target(url);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(target.port()));
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write("POST " + target.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nAuthorization: Bearer " + token
                     + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray all;
        waitUntil([&]() {
            all += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        all += socket.readAll();
        const qsizetype end = all.indexOf("\r\n\r\n");
        return {all.split(' ').value(1).toInt(), end < 0 ? QByteArray() : all.mid(end + 4)};
    }

    std::shared_ptr<FakeToolbox> toolbox = std::make_shared<FakeToolbox>();
    ToolServer server{toolbox};
};

} // namespace

TEST_F(ToolServerTest, RefusesWhatIsNotAnMcpMessage)
{
    struct Case
    {
        QByteArray body;
        QString path;
        QString method;
        int status;
        QString message;
    };
    const Case cases[] = {
        {R"({"id":1,"method":"ping"})", "/other", "POST", 404, "Not found."},
        {R"({"id":1,"method":"ping"})", "/mcpx", "POST", 404, "Not found."},
        {R"({"id":1,"method":"ping"})", "/mcp/a", "GET", 405, "Method not allowed."},
        {QByteArray(), "/mcp/a", "POST", 400, "Invalid request."},
        {"not json", "/mcp/a", "POST", 400, "Invalid request."},
        {R"([{"id":1,"method":"ping"}])", "/mcp/a", "POST", 400, "Invalid request."},
        {R"({"id":1,"method":7})", "/mcp/a", "POST", 400, "Invalid request."},
        {R"("ping")", "/mcp/a", "POST", 400, "Invalid request."},
    };
    for (const Case &c : cases) {
        const auto response = respond(c.body, c.path, c.method);
        EXPECT_EQ(response.kind, LoopbackServer::Response::Kind::error) << c.body.constData();
        EXPECT_EQ(response.status, c.status) << c.body.constData();
        EXPECT_EQ(response.message, c.message) << c.body.constData();
    }
    EXPECT_TRUE(toolbox->calls.empty());
}

TEST_F(ToolServerTest, NotificationsAreAcceptedWithoutABody)
{
    for (const QByteArray &body : {QByteArray(R"({"method":"notifications/initialized"})"), QByteArray(R"({"id":null,"method":"tools/call"})")}) {
        const auto response = respond(body);
        EXPECT_EQ(response.status, 202);
        EXPECT_TRUE(response.body.isEmpty());
    }
    EXPECT_TRUE(toolbox->calls.empty());
}

TEST_F(ToolServerTest, InitializeEchoesAStringVersionAndIdsAsSent)
{
    const auto given = bodyOf(respond(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})"));
    EXPECT_EQ(given.value("id").toDouble(-1), 0.0);
    EXPECT_EQ(given.value("jsonrpc").toString(), "2.0");
    const QJsonObject result = given.value("result").toObject();
    EXPECT_EQ(result.value("protocolVersion").toString(), "2025-03-26");
    EXPECT_EQ(result.value("serverInfo").toObject().value("name").toString(), "Vostrel");
    EXPECT_EQ(result.value("capabilities").toObject().value("tools").toObject().value("listChanged"), QJsonValue(false));
    for (const QByteArray &body : {QByteArray(R"({"id":"x","method":"initialize"})"), QByteArray(R"({"id":"x","method":"initialize","params":{"protocolVersion":5}})")}) {
        const auto fallback = bodyOf(respond(body));
        EXPECT_EQ(fallback.value("id").toString(), "x");
        EXPECT_EQ(fallback.value("result").toObject().value("protocolVersion").toString(), "2025-06-18");
    }
    EXPECT_EQ(bodyOf(respond(R"({"id":2,"method":"ping"})")).value("result"), QJsonValue(QJsonObject{}));
}

TEST_F(ToolServerTest, ListsToolsWithTheirSchemasOrAPlainObjectSchema)
{
    const QJsonArray tools = bodyOf(respond(R"({"id":1,"method":"tools/list"})")).value("result").toObject().value("tools").toArray();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools[0].toObject().value("name").toString(), "create_task");
    EXPECT_EQ(tools[0].toObject().value("inputSchema").toObject().value("required").toArray().first().toString(), "title");
    EXPECT_EQ(tools[1].toObject().value("inputSchema").toObject(), (QJsonObject{{"type", "object"}}));
}

TEST_F(ToolServerTest, CallsPassArgumentsNameAndTheAgentFromThePath)
{
    struct Case
    {
        QByteArray body;
        QString path;
        QString name;
        QByteArray arguments;
        std::optional<QString> agentId;
    };
    const Case cases[] = {
        {R"({"id":1,"method":"tools/call","params":{"name":"create_task","arguments":{"title":"Milk"}}})", "/mcp/agent-1",
         "create_task", R"({"title":"Milk"})", QStringLiteral("agent-1")},
        {R"({"id":1,"method":"tools/call","params":{"name":"create_task"}})", "/mcp", "create_task", "{}", std::nullopt},
        {R"({"id":1,"method":"tools/call","params":{"name":"create_task","arguments":[1,2]}})", "/mcp/", "create_task", "[1,2]",
         QString()},
        {R"({"id":1,"method":"tools/call","params":{"name":"create_task","arguments":"text"}})", "/mcp/abc?x=1", "create_task",
         "{}", QStringLiteral("abc?x=1")},
        {R"({"id":1,"method":"tools/call","params":"odd"})", "/mcp/a", "", "{}", QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        toolbox->calls.clear();
        respond(c.body, c.path);
        ASSERT_EQ(toolbox->calls.size(), 1u) << c.body.constData();
        EXPECT_EQ(toolbox->calls[0].name, c.name) << c.body.constData();
        EXPECT_EQ(toolbox->calls[0].arguments, c.arguments) << c.body.constData();
        EXPECT_EQ(toolbox->calls[0].agentId, c.agentId) << c.body.constData();
    }
}

TEST_F(ToolServerTest, ToolResultsCarryTheEndOfTurnAndFailuresAreToolErrors)
{
    const QJsonObject done = bodyOf(respond(R"({"id":1,"method":"tools/call","params":{"name":"finish"}})")).value("result").toObject();
    EXPECT_EQ(done.value("isError"), QJsonValue(false));
    EXPECT_EQ(done.value("content").toArray().first().toObject().value("text").toString(), "did finish with {}");
    EXPECT_EQ(done.value("_meta").toObject().value("claude/endTurn"), QJsonValue(true));

    const auto failedResponse = respond(R"({"id":1,"method":"tools/call","params":{"name":"fail"}})");
    EXPECT_EQ(failedResponse.status, 200);
    const QJsonObject failed = bodyOf(failedResponse).value("result").toObject();
    EXPECT_EQ(failed.value("isError"), QJsonValue(true));
    EXPECT_EQ(failed.value("content").toArray().first().toObject().value("text").toString(), "The list could not be found.");
    EXPECT_FALSE(failed.contains("_meta"));

    const QJsonObject unknown = bodyOf(respond(R"({"id":9,"method":"resources/list"})"));
    EXPECT_EQ(unknown.value("error").toObject().value("code").toInt(), -32601);
    EXPECT_EQ(unknown.value("error").toObject().value("message").toString(), "Method not found: resources/list");
}

TEST_F(ToolServerTest, EveryAgentHasItsOwnTokenOnOneServer)
{
    const MCPEndpoint first = endpoint(QStringLiteral("agent-1"));
    const MCPEndpoint second = endpoint(QStringLiteral("agent-2"));
    EXPECT_EQ(first, endpoint(QStringLiteral("agent-1")));
    const QUrl a(first.url), b(second.url);
    EXPECT_EQ(a.host(), "127.0.0.1");
    EXPECT_EQ(a.port(), b.port());
    EXPECT_EQ(a.path(), "/mcp/agent-1");
    EXPECT_EQ(b.path(), "/mcp/agent-2");
    EXPECT_EQ(first.token.size(), 72);
    EXPECT_NE(first.token, second.token);
    EXPECT_NE(first.token, server.server()->token());

    const QByteArray call = R"({"id":1,"method":"tools/call","params":{"name":"create_task"}})";
    EXPECT_EQ(post(first.url, first.token.toUtf8(), call).first, 200);
    // One agent's token never acts as another, nor on the path without an agent.
    EXPECT_EQ(post(second.url, first.token.toUtf8(), call).first, 401);
    const QString bare = QStringLiteral("http://127.0.0.1:%1/mcp").arg(a.port());
    EXPECT_EQ(post(bare, first.token.toUtf8(), call).first, 401);
    EXPECT_EQ(post(bare + "/agent-3", first.token.toUtf8(), call).first, 401);
    ASSERT_EQ(toolbox->calls.size(), 1u);
    EXPECT_EQ(toolbox->calls[0].agentId, QStringLiteral("agent-1"));
    // The server's own token, which no agent is given, opens the bare path.
    EXPECT_EQ(post(bare, server.server()->token().toUtf8(), call).first, 200);
}

TEST_F(ToolServerTest, ListensOnlyWhileAnAgentNeedsIt)
{
    EXPECT_FALSE(server.isServing());
    const MCPEndpoint first = endpoint(QStringLiteral("agent-1"));
    const MCPEndpoint second = endpoint(QStringLiteral("agent-2"));
    EXPECT_TRUE(server.isServing());
    const QByteArray call = R"({"id":1,"method":"ping"})";
    server.releaseEndpoint(QStringLiteral("agent-1"));
    EXPECT_TRUE(server.isServing());
    EXPECT_EQ(post(first.url, first.token.toUtf8(), call).first, 401);
    EXPECT_EQ(post(second.url, second.token.toUtf8(), call).first, 200);
    server.releaseEndpoint(QStringLiteral("agent-2"));
    EXPECT_FALSE(server.isServing());
    // A new request starts again, with fresh tokens.
    const MCPEndpoint again = endpoint(QStringLiteral("agent-1"));
    EXPECT_TRUE(server.isServing());
    EXPECT_NE(again.token, first.token);
    EXPECT_EQ(post(again.url, again.token.toUtf8(), call).first, 200);
}

namespace {

// Answers the text its arguments give: {"text": ..., "end": bool} as a result, {"fail": ...}
// as a failure.
class EchoingToolbox final : public ToolServer::Toolbox
{
public:
    QCoro::Task<QList<ToolServer::Tool>> listTools() override { co_return QList<ToolServer::Tool>{}; }
    QCoro::Task<std::expected<ToolServer::Result, QString>> callTool(QString, QByteArray arguments,
                                                                      std::optional<QString>) override
    {
        const QJsonObject given = QJsonDocument::fromJson(arguments).object();
        if (given.contains("fail"))
            co_return std::unexpected(given.value("fail").toString());
        co_return ToolServer::Result{given.value("text").toString(), given.value("end").toBool()};
    }
};

// The answer as Qt's JSON writer makes it from the parsed request.
QByteArray documentAnswer(const QByteArray &body, const std::optional<ToolServer::Result> &result, const QString &failure)
{
    const auto message = LocalRuntime::JSONValue::parse(body);
    const QString method = *(*message)["method"].string();
    QJsonObject answer{{"jsonrpc", "2.0"}, {"id", (*message)["id"].toJson()}};
    if (method == "initialize") {
        const QString version = (*message)["params"]["protocolVersion"].string().value_or("2025-06-18");
        answer.insert("result", QJsonObject{{"protocolVersion", version},
                                            {"capabilities", QJsonObject{{"tools", QJsonObject{{"listChanged", false}}}}},
                                            {"serverInfo", QJsonObject{{"name", "Vostrel"}, {"version", "1.0"}}}});
    } else if (method == "ping") {
        answer.insert("result", QJsonObject{});
    } else if (method == "tools/call" && result) {
        answer.insert("result", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", result->text}}}},
                                            {"isError", false},
                                            {"_meta", QJsonObject{{"claude/endTurn", result->endsTurn}}}});
    } else if (method == "tools/call") {
        answer.insert("result", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", failure}}}},
                                            {"isError", true}});
    } else {
        answer.insert("error", QJsonObject{{"code", -32601}, {"message", QString("Method not found: " + method)}});
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(ToolServerAnswers, AreTheBytesOfTheCompactJsonDocument)
{
    ToolServer server(std::make_shared<EchoingToolbox>());
    const QByteArray ids[] = {"1", "0", "-7", "42.5", "-0", "-0.0", "1e300", "9007199254740992", "9007199254740993",
                              "12345678901234567890", "-9007199254740993", "\"abc\"", "\"\"", R"("q\"\\/\n\t\u0001\u001f\u007f é 😀")",
                              "true", "false", R"({"b":[1,"x",null],"a":{}})", "[]"};
    const QString texts[] = {
        "ok", "", "quote\" backslash\\ slash/ newline\n tab\t cr\r bs\b ff\f",
        QString("nul") + QChar(0) + QChar(0x1f) + QChar(0x7f) + QChar(0x80) + QChar(0x7ff) + QChar(0x800),
        "é ß 中 😀 \u2028 \ufeff \uffff",
        QString(QChar(0xd800)) + "a" + QChar(0xdc00) + QChar(0xdbff) + QChar(0xdfff) + QChar(0xd83d),
        QString(QChar(0xdc00)), QString(QChar(0xd800)),
    };
    const auto check = [&](const QByteArray &body, const std::optional<ToolServer::Result> &result, const QString &failure) {
        LoopbackServer::Request request;
        request.method = "POST";
        request.path = "/mcp/agent-1";
        request.body = body;
        auto task = server.respond(request);
        ASSERT_TRUE(finishes(task, 5s));
        const LoopbackServer::Response response = resultOf(task);
        EXPECT_EQ(response.status, 200) << body.constData();
        EXPECT_EQ(response.body, documentAnswer(body, result, failure)) << body.constData();
    };
    for (const QByteArray &id : ids) {
        const QByteArray head = R"({"jsonrpc":"2.0","id":)" + id + ",";
        check(head + R"("method":"ping"})", std::nullopt, {});
        check(head + R"("method":"initialize","params":{"protocolVersion":"2025-03-26\n\"é"}})", std::nullopt, {});
        check(head + R"("method":"initialize"})", std::nullopt, {});
        check(head + R"("method":"no/such \"method\" é"})", std::nullopt, {});
        for (const QString &text : texts) {
            for (const bool end : {false, true}) {
                const QJsonObject arguments{{"text", text}, {"end", end}};
                const QByteArray call = head + R"("method":"tools/call","params":{"name":"echo","arguments":)"
                                        + QJsonDocument(arguments).toJson(QJsonDocument::Compact) + "}}";
                check(call, ToolServer::Result{text, end}, {});
            }
            const QByteArray failing = head + R"("method":"tools/call","params":{"name":"echo","arguments":)"
                                       + QJsonDocument(QJsonObject{{"fail", text}}).toJson(QJsonDocument::Compact) + "}}";
            check(failing, std::nullopt, text);
        }
    }
}

TEST_F(ToolServerTest, RepeatedMembersAndArgumentsReadAsTheJsonValueReadsThem)
{
    const QByteArray bodies[] = {
        R"({"id":1,"id":"two","method":"nothing","method":"ping"})",
        R"({"id":3,"method":"tools/call","params":{"name":"a","name":"create_task","arguments":{"x":1,"x":[2]}}})",
        R"({"id":4,"method":"tools/call","params":{"name":"create_task","arguments":{"n":1000000000000000,"m":1.0,"k":-0,"big":12345678901234567890,"s":"\u00e9\/"}}})",
        R"({"id":5,"method":"tools/call","params":{"name":"create_task","arguments":[]}})",
        R"({"id":6,"method":"tools/call","params":{"name":"create_task","arguments":{}}})",
        R"({"id":7,"method":"tools/call","params":{"name":"create_task","arguments":[{"b":null,"a":true},1e-7]}})",
    };
    for (const QByteArray &body : bodies) {
        toolbox->calls.clear();
        const auto message = LocalRuntime::JSONValue::parse(body);
        ASSERT_TRUE(message.has_value());
        QJsonObject expected{{"jsonrpc", "2.0"}, {"id", (*message)["id"].toJson()}};
        const auto response = respond(body);
        EXPECT_EQ(bodyOf(response).value("id"), expected.value("id")) << body.constData();
        if (*(*message)["method"].string() == "ping") {
            EXPECT_EQ(bodyOf(response).value("result"), QJsonValue(QJsonObject{})) << body.constData();
            continue;
        }
        ASSERT_EQ(toolbox->calls.size(), 1u) << body.constData();
        EXPECT_EQ(toolbox->calls[0].name, *(*message)["params"]["name"].string());
        EXPECT_EQ(toolbox->calls[0].arguments, (*message)["params"]["arguments"].serialize()) << body.constData();
    }
}

TEST(ToolServerConfiguration, McpServersDocumentNamesTheTokenVariableNeverTheToken)
{
    const QString url = QStringLiteral("http://127.0.0.1:5000/mcp/agent-1");
    EXPECT_EQ(ToolServer::mcpServersJSON(url),
              QStringLiteral(R"({"mcpServers":{"vostrel":{"headers":{"Authorization":"Bearer ${VOSTREL_MCP_TOKEN}"},"type":"http","url":"http://127.0.0.1:5000/mcp/agent-1"}}})"));
    const QJsonObject withComputer = QJsonDocument::fromJson(ToolServer::mcpServersJSON(url, QStringLiteral("/opt/cu/bin")).toUtf8())
                                         .object()
                                         .value("mcpServers")
                                         .toObject()
                                         .value("open_computer_use")
                                         .toObject();
    EXPECT_EQ(withComputer.value("command").toString(), "/opt/cu/bin");
    EXPECT_EQ(withComputer.value("args").toArray().first().toString(), "mcp");
    EXPECT_EQ(withComputer.value("env").toObject().value("OPEN_COMPUTER_USE_DISABLE_APP_AGENT_PROXY").toString(), "1");
}

// The real MCP client of the npm registry against the running server.
class ToolServerWithMcpClient : public ToolServerTest
{
protected:
    struct Run
    {
        int exitCode = -1;
        QList<QJsonObject> lines;
    };

    Run runClient(const QString &url, const QString &token, const QStringList &calls)
    {
        const QString folder = QStringLiteral(VOSTREL_FIXTURES_DIR "/../support/mcpclient");
        if (!QFile::exists(folder + "/node_modules/@modelcontextprotocol/sdk/package.json"))
            ADD_FAILURE() << "the MCP client is not installed: run scripts/setup-deps";
        QProcess node;
        node.setProgram(QStringLiteral("node"));
        node.setArguments(QStringList{folder + "/mcpclient.mjs", url, token} + calls);
        node.start();
        EXPECT_TRUE(node.waitForStarted(10000));
        EXPECT_TRUE(waitUntil([&]() { return node.state() == QProcess::NotRunning; }, 60s)) << "node did not finish";
        Run run;
        run.exitCode = node.exitCode();
        for (const QByteArray &line : node.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                run.lines.append(QJsonDocument::fromJson(line).object());
        }
        const QByteArray errors = node.readAllStandardError();
        if (run.exitCode != 0)
            std::cerr << errors.constData();
        return run;
    }
};

TEST_F(ToolServerWithMcpClient, ListsAndCallsToolsWithItsToken)
{
    const MCPEndpoint target = endpoint(QStringLiteral("agent-7"));
    const Run run = runClient(target.url, target.token,
                              {QStringLiteral("create_task"), QStringLiteral(R"({"title":"Milk"})"), QStringLiteral("fail"),
                               QStringLiteral("{}")});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3);
    const QJsonArray tools = run.lines[0].value("tools").toArray();
    ASSERT_EQ(tools.size(), 2);
    EXPECT_EQ(tools[0].toObject().value("name").toString(), "create_task");
    const QJsonObject created = run.lines[1].value("result").toObject();
    EXPECT_EQ(created.value("content").toArray().first().toObject().value("text").toString(), R"(did create_task with {"title":"Milk"})");
    EXPECT_EQ(created.value("isError"), QJsonValue(false));
    EXPECT_EQ(run.lines[2].value("result").toObject().value("isError"), QJsonValue(true));
    ASSERT_EQ(toolbox->calls.size(), 2u);
    EXPECT_EQ(toolbox->calls[0].agentId, QStringLiteral("agent-7"));
}

TEST_F(ToolServerWithMcpClient, FailsWithoutItsTokenOrWithAnothersToken)
{
    const MCPEndpoint target = endpoint(QStringLiteral("agent-7"));
    const MCPEndpoint other = endpoint(QStringLiteral("agent-8"));
    for (const QString &token : {QString(), other.token}) {
        const Run run = runClient(target.url, token, {});
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_FALSE(run.lines.isEmpty());
        EXPECT_TRUE(run.lines.last().contains("failure"));
    }
    EXPECT_TRUE(toolbox->calls.empty());
}
