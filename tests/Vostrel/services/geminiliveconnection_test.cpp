#include "Vostrel/services/geminiliveconnection.h"
#include "platform/clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>
#include <QtTest/QTest>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <gtest/gtest.h>

using namespace Vostrel;
using Live = GeminiLiveConnection;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// The live speech service on loopback: confirms the set-up (or not), plays scripted frames
// and closes with a reason.
class LivePeer : public QObject
{
public:
    LivePeer() : server(QStringLiteral("live"), QWebSocketServer::NonSecureMode)
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            client = server.nextPendingConnection();
            client->setParent(this); // the server hands the socket over; the peer owns it
            path = client->requestUrl().path();
            query = QUrlQuery(client->requestUrl());
            connect(client, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
                received << QJsonDocument::fromJson(text.toUtf8()).object();
                if (received.size() == 1 && confirm) {
                    for (const QByteArray &frame : beforeConfirmation)
                        client->sendTextMessage(QString::fromUtf8(frame));
                    client->sendTextMessage(QStringLiteral("{\"setupComplete\": {}}"));
                }
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())); }
    void sendText(const QByteArray &frame) { client->sendTextMessage(QString::fromUtf8(frame)); }

    QWebSocketServer server;
    QWebSocket *client = nullptr;
    QString path;
    QUrlQuery query;
    QList<QJsonObject> received;
    QList<QByteArray> beforeConfirmation;
    bool confirm = true;
};

std::expected<void, Live::Failure> start(Live &live)
{
    std::optional<std::expected<void, Live::Failure>> result;
    live.start([&](auto r) { result = r; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    return result.value_or(std::unexpected(Live::Failure{"no answer"}));
}

} // namespace

TEST(GeminiLiveConnectionTest, StartSendsTheSetupAndWaitsForAnObjectConfirmation)
{
    LivePeer peer;
    peer.beforeConfirmation = {"{\"setupComplete\": true}", "not json", "{\"serverContent\":{}}"};
    Live live(Live::Session{QStringLiteral("tok&en=1"), json(R"({"model":"m"})")}, peer.url());
    ASSERT_TRUE(start(live));
    EXPECT_EQ(peer.path, Live::endpointPath);
    EXPECT_EQ(peer.query.queryItemValue("access_token", QUrl::FullyDecoded), QStringLiteral("tok&en=1"));
    ASSERT_EQ(peer.received.size(), 1);
    EXPECT_EQ(peer.received.first(), json(R"({"setup":{"model":"m"}})"));

    std::vector<Live::Event> events;
    live.setEventHandler([&](const Live::Event &event) { events.push_back(event); });
    ASSERT_TRUE(live.sendText(QStringLiteral("hi")));
    ASSERT_TRUE(live.sendToolResponses({{"1", "a", json(R"({"ok":1})")}, {"2", "b", {}}}));
    ASSERT_TRUE(live.endAudioStream());
    ASSERT_TRUE(live.sendAudio(QByteArray("\x01\x02", 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() == 5; }, 5000));
    EXPECT_EQ(peer.received.at(1), json(R"({"realtimeInput":{"text":"hi"}})"));
    EXPECT_EQ(peer.received.at(2), json(R"({"toolResponse":{"functionResponses":[{"id":"1","name":"a","response":{"ok":1}},{"id":"2","name":"b","response":{}}]}})"));
    EXPECT_EQ(peer.received.at(3), json(R"({"realtimeInput":{"audioStreamEnd":true}})"));
    EXPECT_EQ(peer.received.at(4), json(R"({"realtimeInput":{"audio":{"data":"AQI=","mimeType":"audio/pcm;rate=16000"}}})"));

    peer.sendText("garbage");
    peer.sendText(R"({"serverContent":{"outputTranscription":{"text":"hello"},"turnComplete":true}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 1; }, 5000));
    EXPECT_EQ(std::get<Live::Content>(events.front()).outputTranscription, QStringLiteral("hello"));
}

TEST(GeminiLiveConnectionTest, ACloseWithAReasonEndsTheSessionWithThatText)
{
    LivePeer peer;
    Live live(Live::Session{"t", {}}, peer.url());
    ASSERT_TRUE(start(live));
    std::optional<Live::Failure> closed;
    live.setClosedHandler([&](const Live::Failure &failure) { closed = failure; });
    peer.client->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Quota exceeded"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.has_value(); }, 5000));
    EXPECT_EQ(closed->errorDescription, QStringLiteral("Quota exceeded"));
    EXPECT_FALSE(live.sendText("late"));
}

// start() used to wait for ever when the service never confirmed the set-up.
TEST(GeminiLiveConnectionTest, StartGivesUpWhenNoConfirmationComes)
{
    Platform::ScopedManualClock clock;
    LivePeer peer;
    peer.confirm = false;
    Live live(Live::Session{"t", {}}, peer.url());
    std::optional<std::expected<void, Live::Failure>> result;
    live.start([&](auto r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received.size() == 1; }, 5000));
    clock->advance(Live::setupTimeout - std::chrono::seconds(1));
    QTest::qWait(20);
    EXPECT_FALSE(result.has_value());
    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    EXPECT_FALSE(*result);
}

// The token rides in the address: it goes nowhere but over wss, except to this machine.
TEST(GeminiLiveConnectionTest, OnlyWssLeavesThisMachine)
{
    Live live(Live::Session{"secret-token", {}}, QUrl("ws://voice.example.com"));
    const auto result = start(live);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().errorDescription, QStringLiteral("The voice service must be reached over wss."));
    Live secure(Live::Session{"t", {}}, QUrl("wss://voice.example.com"));
    EXPECT_EQ(secure.endpoint().scheme(), QStringLiteral("wss"));
    EXPECT_EQ(secure.endpoint().host(), QStringLiteral("voice.example.com"));
}

TEST(GeminiLiveConnectionTest, DecodingMessagesIntoEvents)
{
    // Tool calls win over content in the same message.
    auto event = Live::decode(json(R"({"toolCall":{"functionCalls":[{"id":"1","name":"n","args":{"a":1}},7]},"serverContent":{}})"));
    ASSERT_TRUE(event);
    const auto calls = std::get<QList<Live::FunctionCall>>(*event);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0), (Live::FunctionCall{"1", "n", json(R"({"a":1})")}));
    EXPECT_EQ(calls.at(1), (Live::FunctionCall{"", "", {}}));

    // An empty call list leaves the content.
    event = Live::decode(json(R"({"toolCall":{"functionCalls":[]},"serverContent":{"interrupted":true}})"));
    ASSERT_TRUE(event);
    EXPECT_TRUE(std::get<Live::Content>(*event).wasInterrupted);

    event = Live::decode(json(R"({"serverContent":{"modelTurn":{"parts":[
        {"inlineData":{"mimeType":"audio/pcm;rate=24000","data":"AQI="}},
        {"text":"words"},
        {"inlineData":{"mimeType":"image/png","data":"AQI="}},
        {"inlineData":{"mimeType":"audio/pcm","data":"!!not base64"}},
        {"inlineData":{"mimeType":"audio/pcm","data":"Aw=="}}]},
        "inputTranscription":{"text":"in"},"interimInputTranscription":{"text":7},
        "turnComplete":false,"generationComplete":true}})"));
    ASSERT_TRUE(event);
    const auto content = std::get<Live::Content>(*event);
    EXPECT_EQ(content.audio, (QList<QByteArray>{QByteArray("\x01\x02", 2), QByteArray("\x03", 1)}));
    EXPECT_EQ(content.inputTranscription, QStringLiteral("in"));
    EXPECT_EQ(content.interimInputTranscription, std::nullopt);
    EXPECT_TRUE(content.isTurnComplete);
    EXPECT_FALSE(content.wasInterrupted);

    EXPECT_FALSE(Live::decode(json(R"({"setupComplete":{}})")));
    EXPECT_FALSE(Live::decode(QJsonValue::Null));
    EXPECT_FALSE(Live::decode(QJsonValue(3)));
    EXPECT_TRUE(Live::parseFrame("not json").isNull());
    EXPECT_EQ(Live::parseFrame("5"), QJsonValue(5));

    EXPECT_FALSE(Live::Session::fromJson(json(R"({"token":"t"})")));
    EXPECT_EQ(Live::Session::fromJson(json(R"({"token":"t","setup":{"a":1}})"))->token, QStringLiteral("t"));
}
