#include "Vostrel/services/vostrelfunctions.h"
#include "platform/backend/backendclient.h"
#include "platform/clock.h"

#include "support/backendpeer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

struct Allowance
{
    int remaining = 0;
    static std::expected<Allowance, QString> fromJson(const QJsonValue &value)
    {
        const QJsonValue remaining = value.toObject().value(QLatin1String("remaining"));
        if (!remaining.isDouble())
            return std::unexpected(QStringLiteral("\"remaining\" is missing"));
        return Allowance{remaining.toInt()};
    }
};

struct EmptyRequest
{
    QJsonValue toJson() const { return QJsonObject(); }
};

class VostrelFunctionsCallTest : public ::testing::Test
{
protected:
    VostrelFunctionsCallTest() { client.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")}); }

    VostrelFunctions::Reply call(const QString &name, const QJsonObject &body = {},
                                 std::optional<std::chrono::milliseconds> timeout = std::nullopt)
    {
        std::optional<VostrelFunctions::Reply> reply;
        VostrelFunctions::invoke(name, body, timeout, client, &context, [&](VostrelFunctions::Reply r) { reply = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 10000));
        return reply.value_or(std::unexpected(VostrelFunctionFailure(VostrelFunctionCodingError{"no answer"})));
    }

    BackendPeer peer;
    Platform::BackendClient client{peer.url(), peer.apiKey()};
    QObject context;
};

} // namespace

TEST_F(VostrelFunctionsCallTest, ACallCarriesJsonTheEmptyAttestationHeaderAndTheSession)
{
    peer.setFunctionReply("triage", R"({"ok":true})");
    const auto reply = call("triage", QJsonObject{{"since", 3}});
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->value("ok").toBool());
    const auto request = peer.functionRequests("triage").last();
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), (QJsonObject{{"since", 3}}));
    EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
    ASSERT_TRUE(request.headers.contains("X-Firebase-AppCheck"));
    EXPECT_EQ(request.headers.value("X-Firebase-AppCheck"), QByteArray());
    EXPECT_EQ(request.headers.value("Authorization"), "Bearer " + peer.token().toUtf8());
    EXPECT_EQ(request.path, "/functions/v1/triage");
}

TEST_F(VostrelFunctionsCallTest, ErrorRepliesBecomeFunctionErrors)
{
    const struct
    {
        const char *body;
        int status;
        const char *code;
        const char *message;
    } cases[] = {
        {R"({"error":{"code":"quota","message":"You have used this month's allowance."}})", 429, "quota",
         "You have used this month's allowance."},
        {R"({"message":"only a message"})", 400, "internal", "Something went wrong. Please try again."},
        {R"({"error":{"code":7,"message":"x"}})", 500, "internal", "Something went wrong. Please try again."},
        {"<html>bad gateway</html>", 502, "internal", "Something went wrong. Please try again."},
        {"", 500, "internal", "Something went wrong. Please try again."},
    };
    for (const auto &c : cases) {
        peer.setFunctionReply("composio", c.body, c.status);
        const auto reply = call("composio");
        ASSERT_FALSE(reply) << c.body;
        ASSERT_NE(reply.error().functionError(), nullptr) << c.body;
        EXPECT_EQ(reply.error().functionError()->code, QString::fromUtf8(c.code)) << c.body;
        EXPECT_EQ(reply.error().functionError()->description(), QString::fromUtf8(c.message)) << c.body;
    }
}

TEST_F(VostrelFunctionsCallTest, SuccessfulRepliesReadAsObjects)
{
    // A 2xx holding an "error" object is still a success.
    peer.setFunctionReply("agent-status", R"({"error":{"code":"c","message":"m"}})");
    EXPECT_TRUE(call("agent-status").value().contains("error"));
    peer.setFunctionReply("agent-status", "[1,2]");
    EXPECT_EQ(call("agent-status").value(), QJsonObject());
    for (const char *body : {"", "\"text\"", "3", "null", "{\"a\":"}) {
        peer.setFunctionReply("agent-status", body);
        const auto reply = call("agent-status");
        ASSERT_FALSE(reply) << body;
        EXPECT_NE(reply.error().codingError(), nullptr) << body;
        EXPECT_EQ(reply.error().code, QStringLiteral("invalid_reply")) << body;
    }
}

// A transport failure, a time-out and a missing session are no function errors.
TEST_F(VostrelFunctionsCallTest, TransportFailuresKeepTheirOwnType)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    Platform::BackendClient offline(refused, peer.apiKey());
    offline.setSession(Platform::BackendSession{peer.token(), QStringLiteral("u1")});
    std::optional<VostrelFunctions::Reply> reply;
    VostrelFunctions::invoke("triage", {}, std::nullopt, offline, &context, [&](auto r) { reply = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 10000));
    ASSERT_FALSE(*reply);
    ASSERT_NE(reply->error().transportError(), nullptr);
    EXPECT_EQ(reply->error().transportError()->kind, Platform::BackendError::Kind::Network);
    EXPECT_EQ(reply->error().functionError(), nullptr);

    {
        Platform::ScopedManualClock clock;
        peer.hangNext();
        reply.reset();
        VostrelFunctions::invoke("send-feedback", {}, 60s, client, &context, [&](auto r) { reply = r; });
        QTest::qWait(50);
        clock->advance(59s);
        QTest::qWait(20);
        EXPECT_FALSE(reply.has_value()) << "the call's own time-out, not the client's 30 s";
        clock->advance(1s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 5000));
        ASSERT_NE(reply->error().transportError(), nullptr);
        EXPECT_EQ(reply->error().transportError()->kind, Platform::BackendError::Kind::Timeout);
        EXPECT_EQ(reply->error().code, QStringLiteral("timeout"));
    }

    client.setSession(std::nullopt);
    const auto signedOut = call("triage");
    ASSERT_FALSE(signedOut);
    ASSERT_NE(signedOut.error().transportError(), nullptr);
    EXPECT_EQ(signedOut.error().transportError()->kind, Platform::BackendError::Kind::NotSignedIn);
}

TEST_F(VostrelFunctionsCallTest, WithoutATimeOutAFunctionMayTakeTheFunctionDefault)
{
    Platform::ScopedManualClock clock;
    peer.hangNext();
    std::optional<VostrelFunctions::Reply> reply;
    VostrelFunctions::invoke("parse-and-clarify", {}, std::nullopt, client, &context, [&](auto r) { reply = r; });
    QTest::qWait(50);
    clock->advance(149s);
    QTest::qWait(20);
    EXPECT_FALSE(reply.has_value());
    clock->advance(1s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 5000));
    EXPECT_EQ(reply->error().code, QStringLiteral("timeout"));
}

TEST_F(VostrelFunctionsCallTest, TypedCallsEncodeAndDecodeRecords)
{
    peer.setFunctionReply("agent-usage", R"({"remaining":12})");
    std::optional<std::expected<Allowance, VostrelFunctionFailure>> reply;
    VostrelFunctions::invokeDecoding<EmptyRequest, Allowance>("agent-usage", EmptyRequest{}, std::nullopt, client, &context,
                                                              [&](auto r) { reply = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 10000));
    ASSERT_TRUE(*reply);
    EXPECT_EQ((*reply)->remaining, 12);
    EXPECT_EQ(QJsonDocument::fromJson(peer.functionRequests("agent-usage").last().body).object(), QJsonObject());

    peer.setFunctionReply("agent-usage", R"({"left":12})");
    reply.reset();
    VostrelFunctions::invokeDecoding<EmptyRequest, Allowance>("agent-usage", EmptyRequest{}, std::nullopt, client, &context,
                                                              [&](auto r) { reply = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 10000));
    ASSERT_FALSE(*reply);
    ASSERT_NE(reply->error().codingError(), nullptr);
    EXPECT_EQ(reply->error().message, QStringLiteral("\"remaining\" is missing"));
}
