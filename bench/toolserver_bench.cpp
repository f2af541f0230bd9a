// The MCP tool server under 64 concurrent loopback clients calling a no-op tool, beside a bare
// QTcpServer that echoes requests of the same size with answers of the same size. Target: at
// least 0.8 of the bare server's requests per second (ratio of times at most 1.25), no failed
// request.
//
// Then a burst: 200 clients connect at once while the server's thread is busy, and all are
// answered. A listen queue shorter than the burst drops handshakes, and each dropped one waits a
// second for its retry; the burst must take at most twice as long as the bare server's.

#include "bench/support/benchmain.h"

#include "localruntime/toolserver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <benchmark/benchmark.h>

#include <QtCore/QSemaphore>

#include <memory>

namespace {

constexpr int concurrency = 64;
constexpr int requestsPerRun = 2000;
constexpr int burstSize = 200;
// How long the server's thread is kept busy after a burst's connections have been started.
constexpr unsigned long busyMilliseconds = 10;

class NoOpToolbox final : public LocalRuntime::ToolServer::Toolbox
{
public:
    QCoro::Task<QList<LocalRuntime::ToolServer::Tool>> listTools() override
    {
        co_return QList<LocalRuntime::ToolServer::Tool>{{QStringLiteral("noop"), QStringLiteral("Does nothing."), QStringLiteral("{}")}};
    }
    QCoro::Task<std::expected<LocalRuntime::ToolServer::Result, QString>> callTool(QString, QByteArray,
                                                                                    std::optional<QString>) override
    {
        co_return LocalRuntime::ToolServer::Result{QStringLiteral("ok"), false};
    }
};

// Clients on their own thread: `concurrency` connections at a time, one request each, until
// `total` have been answered.
struct Load
{
    quint16 port = 0;
    QByteArray request;
    int total = 0;
    int started = 0;
    int ok = 0;
    int failed = 0;
    QObject *home = nullptr;
    std::function<void()> finished;

    void startOne()
    {
        if (started >= total)
            return;
        ++started;
        auto *socket = new QTcpSocket(home);
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        const auto finish = [this, socket, buffer, done](bool connectedAndClosed) {
            if (*done)
                return;
            *done = true;
            *buffer += socket->readAll();
            const bool good = connectedAndClosed && buffer->startsWith("HTTP/1.1 200") && buffer->contains("\r\n\r\n");
            good ? ++ok : ++failed;
            socket->deleteLater();
            if (ok + failed == total)
                finished();
            else
                startOne();
        };
        QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket]() { socket->write(request); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer]() { *buffer += socket->readAll(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [finish]() { finish(true); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [finish](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                finish(false);
        });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
};

// Runs one load against `port` and answers its seconds and failures: `total` requests,
// `parallel` connections at a time. With `busyServer`, this thread (the servers') sleeps until
// the first `parallel` connections have been started and a little longer, as if busy elsewhere.
std::pair<double, int> runLoad(quint16 port, const QByteArray &request, int total = requestsPerRun,
                               int parallel = concurrency, bool busyServer = false)
{
    QThread thread;
    auto *home = new QObject;
    home->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, home, &QObject::deleteLater);
    thread.start();
    Load load;
    load.port = port;
    load.request = request;
    load.total = total;
    load.home = home;
    QEventLoop wait;
    QObject main;
    QSemaphore started;
    load.finished = [&wait, &main]() { QMetaObject::invokeMethod(&main, [&wait]() { wait.quit(); }, Qt::QueuedConnection); };
    const double seconds = Bench::secondsOf([&]() {
        QMetaObject::invokeMethod(home, [&load, &started, parallel]() {
            for (int i = 0; i < parallel; ++i)
                load.startOne();
            started.release();
        });
        if (busyServer) {
            started.acquire();
            QThread::msleep(busyMilliseconds);
        }
        wait.exec();
    });
    thread.quit();
    thread.wait();
    return {seconds, load.failed};
}

// The bare peer: reads a whole request (head and announced body), answers `answerSize` bytes
// and closes.
class EchoServer : public QTcpServer
{
public:
    explicit EchoServer(QByteArray answer) : m_answer(std::move(answer))
    {
        // The tool server's own listen queue, so that the two differ only in their work per request.
        setListenBacklogSize(LocalRuntime::LoopbackServer::listenBacklog);
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                    *buffer += socket->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const qsizetype lengthAt = buffer->indexOf("Content-Length: ");
                    const qsizetype length = lengthAt < 0 ? 0 : buffer->mid(lengthAt + 16, buffer->indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong();
                    if (buffer->size() < end + 4 + length)
                        return;
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    QByteArray m_answer;
};

// One call of the no-op tool, as an agent sends it.
QByteArray toolCall(const QUrl &url, const QString &token)
{
    const QByteArray body = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"noop","arguments":{}}})";
    return "POST " + url.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toUtf8()
           + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The whole answer to one request.
QByteArray probe(quint16 port, const QByteArray &request)
{
    QByteArray answer;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected(5000);
    socket.write(request);
    while (socket.state() == QAbstractSocket::ConnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        socket.waitForReadyRead(5);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    return answer;
}

void BM_ToolServerUnderLoad(benchmark::State &state)
{
    LocalRuntime::ToolServer server(std::make_shared<NoOpToolbox>());
    auto endpointTask = server.endpoint(QStringLiteral("bench-agent"));
    const auto endpoint = QCoro::waitFor(endpointTask);
    if (!endpoint) {
        state.SkipWithError("the tool server did not start");
        return;
    }
    const QUrl url(endpoint->url);
    const QByteArray request = toolCall(url, endpoint->token);
    // The peer answers exactly as many bytes as the tool server does.
    const QByteArray answer = probe(quint16(url.port()), request);
    if (!answer.startsWith("HTTP/1.1 200")) {
        state.SkipWithError("the tool server did not answer the probe");
        return;
    }
    EchoServer echo(answer);

    int failed = 0;
    double oursTotal = 0, peerTotal = 0;
    Bench::Interleaved::run(
        state,
        [&]() {
            const auto [seconds, failures] = runLoad(quint16(url.port()), request);
            failed += failures;
            oursTotal += seconds;
            return seconds;
        },
        [&]() {
            const auto [seconds, failures] = runLoad(echo.serverPort(), request);
            failed += failures;
            peerTotal += seconds;
            return seconds;
        });
    const double iterations = double(state.iterations());
    state.counters["ours_rps"] = requestsPerRun * iterations / oursTotal;
    state.counters["peer_rps"] = requestsPerRun * iterations / peerTotal;
    state.counters["failed"] = failed;
    if (failed > 0)
        state.SkipWithError("some requests failed");
}
BENCHMARK(BM_ToolServerUnderLoad)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_ToolServerBurst(benchmark::State &state)
{
    LocalRuntime::ToolServer server(std::make_shared<NoOpToolbox>());
    auto endpointTask = server.endpoint(QStringLiteral("bench-agent"));
    const auto endpoint = QCoro::waitFor(endpointTask);
    if (!endpoint) {
        state.SkipWithError("the tool server did not start");
        return;
    }
    const QUrl url(endpoint->url);
    const QByteArray request = toolCall(url, endpoint->token);
    const QByteArray answer = probe(quint16(url.port()), request);
    if (!answer.startsWith("HTTP/1.1 200")) {
        state.SkipWithError("the tool server did not answer the probe");
        return;
    }
    EchoServer echo(answer);

    int failed = 0;
    Bench::Interleaved::run(
        state,
        [&]() {
            const auto [seconds, failures] = runLoad(quint16(url.port()), request, burstSize, burstSize, true);
            failed += failures;
            return seconds;
        },
        [&]() {
            const auto [seconds, failures] = runLoad(echo.serverPort(), request, burstSize, burstSize, true);
            failed += failures;
            return seconds;
        });
    state.counters["failed"] = failed;
    if (failed > 0)
        state.SkipWithError("some requests failed");
}
BENCHMARK(BM_ToolServerBurst)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

const bool registered = Bench::compareInterleaved("BM_ToolServerUnderLoad", 1.25)
                        && Bench::compareInterleaved("BM_ToolServerBurst", 2.0);

} // namespace
