#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/vostrelgateway.h"
#include "Vostrel/services/usermanager.h"
#include "platform/backend/backendclient.h"

#include "support/backendpeer.h"

#include <QCoro/QCoroTask>

#include <QtCore/QCoreApplication>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using AgentRuntime::RuntimeEffort;

namespace {

struct GatewayFixture : ::testing::Test
{
    GatewayFixture()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1"));
        users.setBackendClient(&client);
        agents.setUserManager(&users);
    }
    ~GatewayFixture() override
    {
        client.setSession(std::nullopt);
        QCoreApplication::setApplicationVersion(QString());
    }

    void signIn() { client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")}); }

    std::expected<AgentRuntime::GatewayRequest, AgentRuntime::RuntimeError> build(const QByteArray &body, RuntimeEffort effort,
                                                                                  bool fast)
    {
        auto task = gateway.chatCompletionsRequest(body, effort, fast);
        return QCoro::waitFor(task);
    }

    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    UserManager users;
    AgentsManager agents;
    VostrelGateway gateway{&agents};
};

QByteArray header(const AgentRuntime::GatewayRequest &request, const QByteArray &name, bool *present = nullptr)
{
    for (const auto &[key, value] : request.headers) {
        if (key == name) {
            if (present)
                *present = true;
            return value;
        }
    }
    if (present)
        *present = false;
    return {};
}

} // namespace

TEST_F(GatewayFixture, BuildsTheSignedInRequestWithHeadersInOrderAndTheBodyUnchanged)
{
    signIn();
    const QByteArray body("{\"model\":\"m\",\"messages\":[{\"content\":\"\\u00e9\\n\\u0000\"}]}\r\n\xff", 57);
    const auto request = build(body, RuntimeEffort::high, true);
    ASSERT_TRUE(request) << request.error().description().toStdString();
    EXPECT_EQ(request->url, QUrl(peer.url().toString() + QStringLiteral("/functions/v1/agent-gateway/v1/chat/completions")));
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, body);
    EXPECT_EQ(request->timeout, std::chrono::milliseconds(300'000));
    QList<QByteArray> names;
    for (const auto &entry : request->headers)
        names << entry.first;
    EXPECT_EQ(names, (QList<QByteArray>{"Content-Type", "Authorization", "apikey", "X-Firebase-AppCheck", "X-Vostrel-Version",
                                        "X-Vostrel-Reasoning-Effort", "X-Vostrel-Fast"}));
    EXPECT_EQ(header(*request, "Content-Type"), "application/json");
    EXPECT_EQ(header(*request, "Authorization"), "Bearer " + peer.token().toUtf8());
    EXPECT_EQ(header(*request, "apikey"), peer.apiKey().toUtf8());
    EXPECT_EQ(header(*request, "X-Firebase-AppCheck"), QByteArray());
    EXPECT_EQ(header(*request, "X-Vostrel-Version"), "4.2.1");
    EXPECT_EQ(header(*request, "X-Vostrel-Fast"), "true");
}

TEST_F(GatewayFixture, EffortsHaveTheirHeaderTextsAndSlowTurnsNoFastHeader)
{
    signIn();
    const std::pair<RuntimeEffort, QByteArray> table[] = {{RuntimeEffort::low, "low"},
                                                          {RuntimeEffort::medium, "medium"},
                                                          {RuntimeEffort::high, "high"},
                                                          {RuntimeEffort::extraHigh, "xhigh"},
                                                          {RuntimeEffort::max, "max"}};
    for (const auto &[effort, text] : table) {
        const auto request = build("{}", effort, false);
        ASSERT_TRUE(request);
        EXPECT_EQ(header(*request, "X-Vostrel-Reasoning-Effort"), text);
        bool present = true;
        header(*request, "X-Vostrel-Fast", &present);
        EXPECT_FALSE(present) << "not even \"false\"";
    }
}

TEST_F(GatewayFixture, WithoutASessionOrManagersTheSignedOutFailure)
{
    const QString signedOut = QStringLiteral("Sign in to Vostrel to use your agents.");
    auto failure = build("{}", RuntimeEffort::low, false);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().description(), signedOut);
    ASSERT_TRUE(failure.error().failure());

    signIn();
    agents.setUserManager(nullptr);
    failure = build("{}", RuntimeEffort::low, false);
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.error().description(), signedOut);

    VostrelGateway orphan(nullptr);
    auto task = orphan.chatCompletionsRequest("{}", RuntimeEffort::low, false);
    const auto orphaned = QCoro::waitFor(task);
    ASSERT_FALSE(orphaned);
    EXPECT_EQ(orphaned.error().description(), signedOut);
}

TEST_F(GatewayFixture, TheBackendAcceptsTheBuiltRequestAsTheSignedInUsersFunctionCall)
{
    signIn();
    peer.setFunctionReply(QStringLiteral("agent-gateway/v1/chat/completions"), R"({"choices":[]})");
    const auto request = build(R"({"model":"m"})", RuntimeEffort::medium, false);
    ASSERT_TRUE(request);
    QNetworkAccessManager network;
    QNetworkRequest outgoing(request->url);
    for (const auto &[name, value] : request->headers)
        outgoing.setRawHeader(name, value);
    QNetworkReply *reply = network.post(outgoing, request->body);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->readAll(), R"({"choices":[]})");
    const auto calls = peer.functionRequests(QStringLiteral("agent-gateway/v1/chat/completions"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].body, R"({"model":"m"})");
    EXPECT_EQ(calls[0].headers.value("Authorization"), "Bearer " + peer.token().toUtf8());
    delete reply;
}

TEST_F(GatewayFixture, AnExpiredSessionIsRenewedBeforeTheRequestIsBuilt)
{
    const BackendPeer::User user{QStringLiteral("u-9"), QStringLiteral("nine@example.test")};
    peer.addUser(user);
    const QJsonObject issued = peer.issueSession(user);
    auto stale = Platform::BackendSession::fromTokenReply(issued, Platform::Date::now());
    ASSERT_TRUE(stale);
    stale->expiresAt = Platform::Date::now().addingSeconds(-5); // slept through the timed refresh
    client.setSession(*stale);

    const auto request = build("{}", RuntimeEffort::low, false);
    ASSERT_TRUE(request) << request.error().description().toStdString();
    ASSERT_TRUE(client.session());
    EXPECT_NE(client.session()->accessToken, stale->accessToken);
    EXPECT_EQ(header(*request, "Authorization"), "Bearer " + client.session()->accessToken.toUtf8());

    // A refresh the backend refuses ends in the signed-out failure.
    stale = *client.session();
    stale->expiresAt = Platform::Date::now().addingSeconds(-5);
    client.setSession(*stale);
    peer.revokeRefreshTokens();
    const auto refused = build("{}", RuntimeEffort::low, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description(), QStringLiteral("Sign in to Vostrel to use your agents."));
}
