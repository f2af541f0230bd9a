#include "localruntime/clocksleep.h"
#include "localruntime/loopbackserver.h"

#include "waiting.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QScopeGuard>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

using LocalRuntime::LoopbackServer;
using namespace LocalRuntimeTest;
using namespace std::chrono_literals;

namespace {

struct Answer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false;
};

// A raw peer: writes the given pieces (with pauses between them) and reads until the server
// closes.
Answer exchange(quint16 port, const QList<QByteArray> &pieces, std::chrono::milliseconds pause = 50ms,
                std::chrono::milliseconds limit = 10s)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        socket.flush();
        spin(int(pause.count()));
    }
    QByteArray all;
    waitUntil(
        [&]() {
            all += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        limit);
    all += socket.readAll();
    Answer answer;
    answer.closed = socket.state() == QAbstractSocket::UnconnectedState;
    const qsizetype end = all.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    answer.head = all.left(end);
    answer.body = all.mid(end + 4);
    answer.status = answer.head.split(' ').value(1).toInt();
    return answer;
}

QByteArray request(const QByteArray &method, const QByteArray &path, const QByteArray &authorization,
                   const QByteArray &body, const QByteArray &extraHeaders = {})
{
    QByteArray text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!authorization.isNull())
        text += "Authorization: " + authorization + "\r\n";
    text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
    return text;
}

class LoopbackServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<LoopbackServer>(
            [this](LoopbackServer::Request request, LocalRuntime::CancellationToken cancellation) {
                return handle(std::move(request), std::move(cancellation));
            });
        const auto url = server->start();
        ASSERT_TRUE(url.has_value());
        base = *url;
        bearer = "Bearer " + server->token().toUtf8();
    }

    QCoro::Task<LoopbackServer::Response> handle(LoopbackServer::Request request, LocalRuntime::CancellationToken cancellation)
    {
        requests.push_back(request);
        tokens.push_back(cancellation);
        if (request.path == QStringLiteral("/hold")) {
            // Runs until the peer gives up.
            while (!cancellation.isCancelled())
                co_await LocalRuntime::sleepOnClock(10ms);
            co_return LoopbackServer::Response::error(500, QStringLiteral("Cancelled."));
        }
        if (request.path == QStringLiteral("/accepted"))
            co_return LoopbackServer::Response::json(202, {});
        co_return LoopbackServer::Response::json(200, R"({"ok":true})");
    }

    std::unique_ptr<LoopbackServer> server;
    QUrl base;
    QByteArray bearer;
    std::vector<LoopbackServer::Request> requests;
    std::vector<LocalRuntime::CancellationToken> tokens;
};

} // namespace

TEST_F(LoopbackServerTest, ListensOnLoopbackOnlyWithAFreshTokenAndItsOwnPort)
{
    EXPECT_EQ(base.toString(), QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
    EXPECT_EQ(server->token().size(), 72);
    EXPECT_EQ(server->token(), server->token().toUpper());
    LoopbackServer other([](LoopbackServer::Request, LocalRuntime::CancellationToken) -> QCoro::Task<LoopbackServer::Response> {
        co_return LoopbackServer::Response::json(200, {});
    });
    EXPECT_NE(other.token(), server->token());
    // Nothing answers on the machine's other addresses.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::AnyIPv4, 0));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), server->port());
    EXPECT_FALSE(socket.waitForConnected(2000));
}

TEST_F(LoopbackServerTest, ARequestInManyPiecesIsAnsweredOnceWhenItsBodyIsComplete)
{
    const QByteArray whole = request("post", "/mcp/a", bearer, R"({"method":"ping"})");
    QList<QByteArray> pieces;
    for (qsizetype i = 0; i < whole.size(); i += 7)
        pieces.append(whole.mid(i, 7));
    const Answer answer = exchange(server->port(), pieces, 5ms);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.head.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.head.contains("Content-Length: 11"));
    EXPECT_TRUE(answer.head.contains("Connection: close"));
    EXPECT_EQ(answer.body, R"({"ok":true})");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, QStringLiteral("POST"));
    EXPECT_EQ(requests[0].path, QStringLiteral("/mcp/a"));
    EXPECT_EQ(requests[0].body, QByteArray(R"({"method":"ping"})"));
}

TEST_F(LoopbackServerTest, HeaderNamesAndValuesAreNormalised)
{
    const QByteArray head = "GET /x?y=1 HTTP/1.1\r\nAUTHORIZATION:\t " + bearer + " \t\r\nX-Twice: a\r\nx-twice: b\r\nno colon\r\n\r\n";
    const Answer answer = exchange(server->port(), {head});
    EXPECT_EQ(answer.status, 200);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, QStringLiteral("/x?y=1"));
    EXPECT_EQ(requests[0].headers.value("x-twice"), QStringLiteral("b"));
    EXPECT_FALSE(requests[0].body.has_value());
}

TEST_F(LoopbackServerTest, WrongOrMissingTokensAreRefusedAsSoonAsTheHeadIsComplete)
{
    const QByteArray token = server->token().toUtf8();
    const QList<QByteArray> authorizations{
        "bearer " + token, "Bearer  " + token, "Bearer " + token.left(71), "Bearer " + token + "X",
        "Bearer " + token.toLower(), "Basic " + token, QByteArray(),
    };
    for (const QByteArray &authorization : authorizations) {
        // The head announces a body that never comes: the answer does not wait for it.
        QByteArray head = "POST /mcp/a HTTP/1.1\r\n";
        if (!authorization.isNull())
            head += "Authorization: " + authorization + "\r\n";
        head += "Content-Length: 1000\r\n\r\n";
        const Answer answer = exchange(server->port(), {head});
        EXPECT_EQ(answer.status, 401) << authorization.constData();
        EXPECT_EQ(answer.body, R"({"error":{"message":"Unauthorized."}})");
        EXPECT_TRUE(answer.head.startsWith("HTTP/1.1 401 Error"));
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoopbackServerTest, ContentLengthsThatAreNotPositiveMeanNoBody)
{
    for (const QByteArray &length : {QByteArray("0"), QByteArray("-5"), QByteArray("abc"), QByteArray()}) {
        requests.clear();
        QByteArray head = "POST /mcp HTTP/1.1\r\nAuthorization: " + bearer + "\r\n";
        if (!length.isNull())
            head += "Content-Length: " + length + "\r\n";
        head += "\r\nignored";
        const Answer answer = exchange(server->port(), {head});
        EXPECT_EQ(answer.status, 200) << length.constData();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests[0].body.has_value());
    }
}

TEST_F(LoopbackServerTest, ExtraBytesWithTheRequestAreIgnoredButLaterBytesCancelTheHandler)
{
    Answer answer = exchange(server->port(), {request("POST", "/x", bearer, "{}") + "trailing"});
    EXPECT_EQ(answer.status, 200);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, QByteArray("{}"));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(request("POST", "/hold", bearer, "{}"));
    ASSERT_TRUE(waitUntil([&]() { return requests.size() == 2; }));
    EXPECT_FALSE(tokens[1].isCancelled());
    socket.write("x");
    EXPECT_TRUE(waitUntil([&]() { return tokens[1].isCancelled(); }));
}

TEST_F(LoopbackServerTest, APeerThatClosesWhileItsRequestRunsCancelsIt)
{
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(request("POST", "/hold", bearer, "{}"));
        ASSERT_TRUE(waitUntil([&]() { return requests.size() == 1; }));
        socket.abort();
    }
    EXPECT_TRUE(waitUntil([&]() { return tokens[0].isCancelled(); }));
    EXPECT_TRUE(waitUntil([&]() { return server->openConnections() == 0; }));
}

TEST_F(LoopbackServerTest, AnAcceptedAnswerWithoutBodyKeepsItsStatusAndReason)
{
    const Answer answer = exchange(server->port(), {request("POST", "/accepted", bearer, "{}")});
    EXPECT_TRUE(answer.head.startsWith("HTTP/1.1 202 OK\r\n"));
    EXPECT_TRUE(answer.head.contains("Content-Length: 0"));
    EXPECT_TRUE(answer.body.isEmpty());
}

TEST_F(LoopbackServerTest, OversizeHeadsAndBodiesAreRefused)
{
    // A head that never ends.
    const Answer endless = exchange(server->port(), {"POST /x HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a')});
    EXPECT_EQ(endless.status, 413);
    EXPECT_EQ(endless.body, R"({"error":{"message":"Request too large."}})");
    // A body announced past the cap is refused at its head, before any of it arrives.
    const QByteArray head = "POST /x HTTP/1.1\r\nAuthorization: " + bearer + "\r\nContent-Length: "
                            + QByteArray::number(LoopbackServer::maxBodyBytes + 1) + "\r\n\r\n";
    EXPECT_EQ(exchange(server->port(), {head}).status, 413);
    const QByteArray huge = "POST /x HTTP/1.1\r\nAuthorization: " + bearer + "\r\nContent-Length: 99999999999999999999999\r\n\r\n";
    EXPECT_EQ(exchange(server->port(), {huge}).status, 413);
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoopbackServerTest, APeerThatLeavesBeforeItsRequestIsCompleteGetsNoAnswer)
{
    for (const QByteArray &partial : QList<QByteArray>{QByteArray("POST /x HTTP/1.1\r\nAuthorization: ") + bearer,
                                      QByteArray("GARBAGE\r\n\r\n"),
                                      request("POST", "/x", bearer, "{}").chopped(1)}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(partial);
        ASSERT_TRUE(waitUntil([&]() { return server->openConnections() == 1; }));
        spin(50);
        EXPECT_EQ(socket.bytesAvailable(), 0);
        socket.disconnectFromHost();
        EXPECT_TRUE(waitUntil([&]() { return server->openConnections() == 0; }));
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoopbackServerTest, ABurstOfConnectionsIsHeldWhileTheServerIsBusyAndAllAreAnswered)
{
    // 200 peers connect at once while the server's event loop is busy elsewhere: the system
    // completes every handshake and holds them until they are accepted. Over the listen queue a
    // peer's handshake is dropped and waits for its retry (a second or more), so a connection
    // still pending after the wait below was refused by a queue that was too short.
    constexpr int burst = 200;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> peers;
    for (int i = 0; i < burst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        peers.push_back(pollfd{fd, POLLOUT, 0});
        const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ASSERT_TRUE(result == 0 || errno == EINPROGRESS) << errno;
    }
    const auto closePeers = qScopeGuard([&]() {
        for (const pollfd &peer : peers)
            ::close(peer.fd);
    });
    // Without running the event loop: only the system takes part in the handshakes.
    QElapsedTimer waited;
    waited.start();
    int connected = 0;
    std::vector<bool> done(burst, false);
    while (connected < burst && waited.elapsed() < 10'000) {
        for (pollfd &peer : peers)
            peer.revents = 0;
        if (::poll(peers.data(), peers.size(), 100) < 0)
            break;
        for (int i = 0; i < burst; ++i) {
            if (done[i] || !(peers[i].revents & (POLLOUT | POLLERR | POLLHUP)))
                continue;
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(peers[i].fd, SOL_SOCKET, SO_ERROR, &error, &length);
            EXPECT_EQ(error, 0);
            done[i] = true;
            ++connected;
            peers[i].events = 0;
        }
    }
    EXPECT_EQ(connected, burst);

    const QByteArray sent = request("POST", "/burst", bearer, "{}");
    for (const pollfd &peer : peers)
        ASSERT_EQ(::write(peer.fd, sent.constData(), size_t(sent.size())), sent.size());
    std::vector<QByteArray> answers(burst);
    int closed = 0;
    std::vector<bool> ended(burst, false);
    EXPECT_TRUE(waitUntil([&]() {
        for (int i = 0; i < burst; ++i) {
            char buffer[4096];
            for (;;) {
                if (ended[i])
                    break;
                const ssize_t got = ::read(peers[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    answers[i].append(buffer, qsizetype(got));
                    continue;
                }
                if (got == 0 || errno != EAGAIN) {
                    ended[i] = true;
                    ++closed;
                }
                break;
            }
        }
        return closed == burst;
    }));
    int answered = 0;
    for (const QByteArray &answer : answers)
        answered += answer.startsWith("HTTP/1.1 200 OK") && answer.endsWith(R"({"ok":true})");
    EXPECT_EQ(answered, burst);
    EXPECT_EQ(requests.size(), size_t(burst));
}

TEST(LoopbackServerSlowPeer, APeerThatNeverFinishesItsRequestTimesOut)
{
    Platform::ScopedManualClock clock;
    LoopbackServer server([](LoopbackServer::Request, LocalRuntime::CancellationToken) -> QCoro::Task<LoopbackServer::Response> {
        co_return LoopbackServer::Response::json(200, {});
    });
    ASSERT_TRUE(server.start().has_value());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("POST /x HTTP/1.1\r\n");
    ASSERT_TRUE(waitUntil([&]() { return server.openConnections() == 1; }));
    spin(50);
    clock->advance(LoopbackServer::readTimeout);
    QByteArray all;
    ASSERT_TRUE(waitUntil([&]() {
        all += socket.readAll();
        return all.contains("\r\n\r\n{");
    }));
    EXPECT_TRUE(all.startsWith("HTTP/1.1 408 Error"));
}

TEST(LoopbackServerParse, RequestLinesAndLengths)
{
    using Parsed = LoopbackServer::Parsed;
    EXPECT_TRUE(std::holds_alternative<LoopbackServer::Incomplete>(LoopbackServer::parseRequest("GET / HTTP/1.1\r\n")));
    EXPECT_TRUE(std::holds_alternative<LoopbackServer::Incomplete>(LoopbackServer::parseRequest("GET\r\n\r\n")));
    EXPECT_TRUE(std::holds_alternative<LoopbackServer::Incomplete>(LoopbackServer::parseRequest("GET /\xff HTTP/1.1\r\n\r\n")));
    const auto partial = LoopbackServer::parseRequest("POST /a HTTP/1.1\r\nContent-Length: +5\r\n\r\nabc");
    ASSERT_TRUE(std::holds_alternative<Parsed>(partial));
    EXPECT_FALSE(std::get<Parsed>(partial).complete);
    EXPECT_EQ(std::get<Parsed>(partial).contentLength, 5);
    const auto whole = LoopbackServer::parseRequest("POST  /a  HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcdef");
    ASSERT_TRUE(std::holds_alternative<Parsed>(whole));
    EXPECT_EQ(std::get<Parsed>(whole).request.body, QByteArray("abc"));
    EXPECT_EQ(std::get<Parsed>(whole).request.path, QStringLiteral("/a"));
}

TEST(LoopbackServerParse, HeadsAreReadLineByLine)
{
    using Parsed = LoopbackServer::Parsed;
    using Headers = QMap<QString, QString>;
    const struct
    {
        QByteArray bytes;
        QString method;
        QString path;
        Headers headers;
    } cases[] = {
        {"get  /a%20b?c=d   HTTP/1.1\r\n\r\n", "GET", "/a%20b?c=d", {}},
        {"post\t/x /y\r\n\r\n", "POST\t/X", "/y", {}},
        {"GET /\r\nA:1\r\n\r\n", "GET", "/", {{"a", "1"}}},
        {"GET / HTTP/1.1\r\n X-Name \t:\t value with  spaces \t\r\n\r\n", "GET", "/", {{"x-name", "value with  spaces"}}},
        {"GET / HTTP/1.1\r\nNo-Colon\r\n: empty name\r\nEmpty:\r\n\r\n", "GET", "/", {{"", "empty name"}, {"empty", ""}}},
        {"GET / HTTP/1.1\r\nA: 1\r\na: 2\r\nB: x:y: z\r\n\r\n", "GET", "/", {{"a", "2"}, {"b", "x:y: z"}}},
        {"GET / HTTP/1.1\r\nX-\xc3\x84\xc3\x9f: \xc3\xa9\r\nBare\rCR: 1\nLF\r\n\r\n", "GET", "/",
         {{QString::fromUtf8("x-\xc3\xa4\xc3\x9f"), QString::fromUtf8("\xc3\xa9")}, {"bare\rcr", "1\nLF"}}},
        {"\xc3\xa9tat /\xc3\xa9 HTTP/1.1\r\n\r\n", QString::fromUtf8("\xc3\x89TAT"), QString::fromUtf8("/\xc3\xa9"), {}},
        {"GET / HTTP/1.1\r\n\r\n\r\nA: 1\r\n\r\n", "GET", "/", {}},
    };
    for (const auto &c : cases) {
        const auto result = LoopbackServer::parseRequest(c.bytes);
        ASSERT_TRUE(std::holds_alternative<Parsed>(result)) << c.bytes.constData();
        const Parsed &parsed = std::get<Parsed>(result);
        EXPECT_EQ(parsed.request.method, c.method) << c.bytes.constData();
        EXPECT_EQ(parsed.request.path, c.path) << c.bytes.constData();
        EXPECT_EQ(parsed.request.headers, c.headers) << c.bytes.constData();
        EXPECT_EQ(parsed.headBytes, c.bytes.indexOf("\r\n\r\n") + 4) << c.bytes.constData();
    }
    // A head that is no UTF-8, or whose first line has fewer than two words, is no request yet.
    for (const QByteArray &bytes : {QByteArray("GET / HTTP/1.1\r\nA: \xff\r\n\r\n"), QByteArray(" GET \r\nA: b\r\n\r\n"),
                                   QByteArray("\r\nGET / HTTP/1.1\r\n\r\n")})
        EXPECT_TRUE(std::holds_alternative<LoopbackServer::Incomplete>(LoopbackServer::parseRequest(bytes))) << bytes.constData();
}

TEST(LoopbackServerStop, StopClosesListenerAndConnectionsAndCanRepeat)
{
    LoopbackServer server([](LoopbackServer::Request, LocalRuntime::CancellationToken) -> QCoro::Task<LoopbackServer::Response> {
        co_return LoopbackServer::Response::json(200, {});
    });
    ASSERT_TRUE(server.start().has_value());
    const quint16 port = server.port();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(5000));
    ASSERT_TRUE(waitUntil([&]() { return server.openConnections() == 1; }));
    server.stop();
    server.stop();
    EXPECT_FALSE(server.isListening());
    EXPECT_EQ(server.openConnections(), 0);
    EXPECT_TRUE(waitUntil([&]() { return socket.state() == QAbstractSocket::UnconnectedState; }));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000));
}

namespace {

// An upstream for stream responses: answers every request with a head and body lines paced
// apart, the last without a line feed.
class Upstream : public QTcpServer
{
public:
    Upstream()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket]() {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
                socket->write("data: one\n\n");
                socket->flush();
                QTimer::singleShot(100, socket, [socket]() {
                    socket->write("data: two\n\npartial");
                    socket->disconnectFromHost();
                });
            });
        });
    }
};

} // namespace

TEST(LoopbackServerStream, RelaysTheUpstreamStatusTypeAndBodyToTheEnd)
{
    Upstream upstream;
    const quint16 upstreamPort = upstream.serverPort();
    LoopbackServer server([upstreamPort](LoopbackServer::Request request, LocalRuntime::CancellationToken)
                              -> QCoro::Task<LoopbackServer::Response> {
        const quint16 port = request.path == QStringLiteral("/down") ? 1 : upstreamPort;
        QNetworkRequest upstreamRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(port)));
        upstreamRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        co_return LoopbackServer::Response::stream(upstreamRequest, "POST", "{}");
    });
    ASSERT_TRUE(server.start().has_value());
    const QByteArray bearer = "Bearer " + server.token().toUtf8();
    const Answer answer = exchange(server.port(), {request("POST", "/v1/chat/completions", bearer, "{}")});
    EXPECT_TRUE(answer.head.startsWith("HTTP/1.1 200 Gateway\r\n")) << answer.head.constData();
    EXPECT_TRUE(answer.head.contains("Content-Type: text/event-stream"));
    EXPECT_FALSE(answer.head.contains("Content-Length"));
    EXPECT_EQ(answer.body, "data: one\n\ndata: two\n\npartial");

    const Answer down = exchange(server.port(), {request("POST", "/down", bearer, "{}")});
    EXPECT_EQ(down.status, 502);
    EXPECT_TRUE(down.body.startsWith(R"({"error":{"message":)"));
}
