#include "localruntime/processreaper.h"
#include "localruntime/rpcconnection.h"
#include "localruntime/streamprocess.h"

#include "support/tempdir.h"
#include "waiting.h"

#include <gtest/gtest.h>

using LocalRuntime::Failure;
using LocalRuntime::JSONValue;
using LocalRuntime::RPCConnection;
using LocalRuntime::StreamProcess;
using namespace LocalRuntimeTest;

namespace {

// Echoes every line it receives as a "received" notification, prints the lines an "emit"
// notification carries, and leaves with a stderr line on "exit".
const char agentScript[] = R"PY(
import json, sys
for raw in sys.stdin:
    line = raw.rstrip("\n")
    print(json.dumps({"method": "received", "params": {"line": line}}), flush=True)
    message = json.loads(line)
    if message.get("method") == "emit":
        for out in message["params"]["lines"]:
            print(out, flush=True)
    if message.get("method") == "exit":
        print(message["params"]["diagnostic"], file=sys.stderr, flush=True)
        sys.exit(0)
)PY";

class RPCConnectionTest : public TempDirTest
{
protected:
    void open(bool includesVersion)
    {
        auto process = std::make_shared<StreamProcess>(QStringLiteral("/usr/bin/python3"),
                                                       QStringList{QStringLiteral("-u"), QStringLiteral("-c"),
                                                                   QString::fromUtf8(agentScript)},
                                                       LocalRuntime::Environment{{"PATH", "/usr/bin:/bin"}},
                                                       tempDir.path(), reaper);
        connection = std::make_unique<RPCConnection>(process, includesVersion);
        connection->onNotification = [this](const QString &method, const JSONValue &params) {
            if (method == QStringLiteral("received"))
                received.push_back(*JSONValue::parse(params[QStringLiteral("line")].string()->toUtf8()));
            else
                notifications.push_back({method, params});
        };
        connection->onRequest = [this](const RPCConnection::Request &request) { requests.push_back(request); };
        connection->onClose = [this](const std::optional<QString> &diagnostic) { closes.push_back(diagnostic); };
        ASSERT_TRUE(connection->start().has_value());
    }

    void TearDown() override
    {
        if (connection) {
            auto close = connection->close();
            finishes(close);
        }
    }

    // Makes the agent print `lines`, and waits until it has (its echo of the command comes first).
    void emit(const QStringList &lines)
    {
        const std::size_t before = received.size();
        JSONValue::Array array;
        for (const QString &line : lines)
            array.append(line);
        connection->notify(QStringLiteral("emit"), {{QStringLiteral("lines"), array}});
        ASSERT_TRUE(waitUntil([&]() { return received.size() > before; }));
        spin(200);
    }

    LocalRuntime::ProcessReaper reaper;
    std::unique_ptr<RPCConnection> connection;
    std::vector<JSONValue> received;
    std::vector<std::pair<QString, JSONValue>> notifications;
    std::vector<RPCConnection::Request> requests;
    std::vector<std::optional<QString>> closes;
};

} // namespace

TEST_F(RPCConnectionTest, RequestsCarryStringIdsAndRepliesMatchByNumberOrText)
{
    open(false);
    auto first = connection->request(QStringLiteral("one"), {{QStringLiteral("x"), 1}});
    auto second = connection->request(QStringLiteral("two"), {});
    ASSERT_TRUE(waitUntil([&]() { return received.size() == 2; }));
    EXPECT_EQ(received[0][QStringLiteral("id")], JSONValue(QStringLiteral("1")));
    EXPECT_EQ(received[0][QStringLiteral("method")], JSONValue(QStringLiteral("one")));
    EXPECT_EQ(received[1][QStringLiteral("id")], JSONValue(QStringLiteral("2")));
    emit({R"({"id":2,"result":"second"})", R"({"id":"1","result":{"ok":true}})"});
    ASSERT_TRUE(finishes(first));
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(resultOf(second).value(), JSONValue(QStringLiteral("second")));
    EXPECT_EQ(resultOf(first).value()[QStringLiteral("ok")], JSONValue(true));
}

TEST_F(RPCConnectionTest, FractionalIdsRoundAndOutOfRangeIdsAreIgnored)
{
    open(false);
    auto first = connection->request(QStringLiteral("one"), {});
    emit({R"({"id":1e300,"result":"huge"})", R"({"id":true,"result":"bool"})", R"({"id":0.6,"result":"rounded"})"});
    ASSERT_TRUE(finishes(first));
    EXPECT_EQ(resultOf(first).value(), JSONValue(QStringLiteral("rounded")));
}

TEST_F(RPCConnectionTest, VersionMemberFollowsTheConnectionsSetting)
{
    for (bool includesVersion : {false, true}) {
        received.clear();
        open(includesVersion);
        auto request = connection->request(QStringLiteral("a"), {});
        connection->notify(QStringLiteral("b"), {});
        connection->reject(JSONValue(7), QStringLiteral("Method not found: c"));
        ASSERT_TRUE(waitUntil([&]() { return received.size() == 3; }));
        for (const JSONValue &message : received)
            EXPECT_EQ(message.contains(QStringLiteral("jsonrpc")), includesVersion) << message.serialize().constData();
        if (includesVersion) {
            EXPECT_EQ(received[0][QStringLiteral("jsonrpc")], JSONValue(QStringLiteral("2.0")));
        }
        EXPECT_EQ(received[2][QStringLiteral("error")][QStringLiteral("code")], JSONValue(-32601));
        EXPECT_EQ(received[2][QStringLiteral("id")], JSONValue(7));
        auto close = connection->close();
        ASSERT_TRUE(finishes(close));
        ASSERT_TRUE(finishes(request));
        connection.reset();
    }
}

TEST_F(RPCConnectionTest, RequestsAndNotificationsFromTheAgentReachTheOwner)
{
    open(true);
    emit({R"({"id":0,"method":"ask","params":{"q":1}})", R"({"id":null,"method":"note"})", R"({"method":"tick","params":[1]})",
          R"({})", R"([1,2])"});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, JSONValue(0));
    EXPECT_EQ(requests[0].method, QStringLiteral("ask"));
    EXPECT_EQ(requests[0].params[QStringLiteral("q")], JSONValue(1));
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].first, QStringLiteral("note"));
    EXPECT_TRUE(notifications[0].second.isNull());
    EXPECT_EQ(notifications[1].first, QStringLiteral("tick"));
}

TEST_F(RPCConnectionTest, ARequestWithoutAHandlerGetsNoAnswer)
{
    open(false);
    connection->onRequest = nullptr;
    emit({R"({"id":"q1","method":"ask"})"});
    // The agent echoes everything it reads: the next echo is of this ping, so nothing came before.
    const std::size_t before = received.size();
    connection->notify(QStringLiteral("ping"), {});
    ASSERT_TRUE(waitUntil([&]() { return received.size() > before; }));
    EXPECT_EQ(received[before][QStringLiteral("method")], JSONValue(QStringLiteral("ping")));
}

TEST_F(RPCConnectionTest, ErrorRepliesAndOddErrorMembers)
{
    open(false);
    auto coded = connection->request(QStringLiteral("a"), {});
    auto stringError = connection->request(QStringLiteral("b"), {});
    auto full = connection->request(QStringLiteral("c"), {});
    emit({R"({"id":"1","error":{"code":-32000}})", R"({"id":"2","error":"text"})",
          R"({"id":"3","error":{"code":1e40,"message":"Bad thing."}})"});
    ASSERT_TRUE(finishes(coded) && finishes(stringError) && finishes(full));
    EXPECT_EQ(resultOf(coded).error(), Failure::rpc(-32000, QStringLiteral("The agent returned an error.")));
    EXPECT_EQ(resultOf(stringError).value(), JSONValue());
    EXPECT_EQ(resultOf(full).error(), Failure::rpc(0, QStringLiteral("Bad thing.")));
}

TEST_F(RPCConnectionTest, TimedOutAndCancelledRequestsIgnoreLateReplies)
{
    open(false);
    auto slow = connection->request(QStringLiteral("slow"), {}, std::chrono::milliseconds(200));
    LocalRuntime::CancellationSource cancel;
    auto cancelled = connection->request(QStringLiteral("cancelled"), {}, std::nullopt, cancel.token());
    ASSERT_TRUE(finishes(slow));
    EXPECT_EQ(resultOf(slow).error(), Failure::message(QStringLiteral("The agent took too long to answer.")));
    cancel.cancel();
    ASSERT_TRUE(finishes(cancelled));
    EXPECT_EQ(resultOf(cancelled).error().kind, Failure::Kind::cancelled);
    emit({R"({"id":"1","result":"late"})", R"({"id":"2","result":"late"})"});
    EXPECT_EQ(connection->replies().count(), 0);
}

TEST_F(RPCConnectionTest, AgentExitFailsEveryWaitingRequestWithItsLastDiagnosticAndClosesOnce)
{
    open(false);
    auto a = connection->request(QStringLiteral("a"), {});
    auto b = connection->request(QStringLiteral("b"), {});
    connection->notify(QStringLiteral("exit"), {{QStringLiteral("diagnostic"), QStringLiteral("fatal: out of tokens")}});
    ASSERT_TRUE(finishes(a) && finishes(b));
    const Failure expected = Failure::rpc(RPCConnection::closedCode, QStringLiteral("fatal: out of tokens"));
    EXPECT_EQ(resultOf(a).error(), expected);
    EXPECT_EQ(resultOf(b).error(), expected);
    auto close = connection->close();
    ASSERT_TRUE(finishes(close));
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0], QStringLiteral("fatal: out of tokens"));
    // A request on a closed connection fails with the write error, never hangs.
    auto after = connection->request(QStringLiteral("c"), {});
    ASSERT_TRUE(finishes(after));
    EXPECT_FALSE(resultOf(after).has_value());
}
