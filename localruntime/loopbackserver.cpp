#include "localruntime/loopbackserver.h"

#include "platform/clock.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringDecoder>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <sys/socket.h>

namespace LocalRuntime {

namespace {

constexpr std::chrono::milliseconds lingerTime{2000};

QString freshToken()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
           + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray errorBody(const QString &message)
{
    QJsonObject inner{{QStringLiteral("message"), message}};
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), inner}}).toJson(QJsonDocument::Compact);
}

QStringView trimmedSpacesAndTabs(QStringView text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(start, end - start);
}

// Header names are nearly always ASCII: lowered in one pass, anything else by Qt's full rules.
QString lowerCased(QStringView text)
{
    QString lower(text.size(), Qt::Uninitialized);
    QChar *out = lower.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.toString().toLower();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return lower;
}

// Decimal with an optional sign; none when it is not a number. Values past the body cap are
// clamped to one more than the cap, so that an enormous length is refused instead of wrapping.
std::optional<qint64> parseContentLength(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value <= LoopbackServer::maxBodyBytes)
            value = value * 10 + (c.unicode() - u'0');
    }
    if (value > LoopbackServer::maxBodyBytes)
        value = LoopbackServer::maxBodyBytes + 1;
    return negative ? -value : value;
}

} // namespace

struct LoopbackServer::Connection
{
    enum class State { reading, dispatched, answering, lingering, closed };
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    State state = State::reading;
    CancellationSource cancellation;
    Platform::TimerHandle timer;
    QPointer<QNetworkReply> upstream;
    bool headWritten = false;
};

LoopbackServer::Response LoopbackServer::Response::json(int status, QByteArray body)
{
    Response response;
    response.kind = Kind::json;
    response.status = status;
    response.body = std::move(body);
    return response;
}

LoopbackServer::Response LoopbackServer::Response::error(int status, QString message)
{
    Response response;
    response.kind = Kind::error;
    response.status = status;
    response.message = std::move(message);
    return response;
}

LoopbackServer::Response LoopbackServer::Response::stream(QNetworkRequest request, QByteArray method, QByteArray body)
{
    Response response;
    response.kind = Kind::stream;
    response.upstream = std::move(request);
    response.upstreamMethod = std::move(method);
    response.upstreamBody = std::move(body);
    return response;
}

LoopbackServer::LoopbackServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_token(freshToken())
    , m_handler(std::move(handler))
{
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::setAuthorizer(Authorizer authorizer)
{
    m_authorizer = std::move(authorizer);
}

void LoopbackServer::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_network = manager;
}

bool LoopbackServer::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    volatile unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference = difference | (static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
    return difference == 0;
}

std::expected<QUrl, Failure> LoopbackServer::start()
{
    if (m_server)
        return std::unexpected(Failure::message(QStringLiteral("Vostrel's local server could not start.")));
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    m_server->setListenBacklogSize(listenBacklog);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        const QString reason = m_server->errorString();
        stop();
        return std::unexpected(Failure::system(reason));
    }
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
    if (!url.isValid()) {
        stop();
        return std::unexpected(Failure::message(QStringLiteral("Vostrel's local server could not start.")));
    }
    return url;
}

void LoopbackServer::stop()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    const auto connections = std::exchange(m_connections, {});
    for (const auto &connection : connections) {
        connection->state = Connection::State::closed;
        connection->timer.cancel();
        connection->cancellation.cancel();
        if (connection->upstream)
            connection->upstream->abort();
        if (connection->socket) {
            connection->socket->abort();
            connection->socket->deleteLater();
        }
    }
}

bool LoopbackServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 LoopbackServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

int LoopbackServer::openConnections() const
{
    return int(m_connections.size());
}

LoopbackServer::ParseResult LoopbackServer::parseRequest(const QByteArray &bytes)
{
    const auto notYet = [&bytes]() { return bytes.size() > maxHeadBytes ? ParseResult(TooLarge{}) : ParseResult(Incomplete{}); };
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0 || end + 4 > maxHeadBytes)
        return notYet();

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString head = decoder.decode(QByteArrayView(bytes.constData(), end));
    if (decoder.hasError())
        return notYet();
    // Lines end at CR LF; the request line's words are separated by runs of spaces.
    const QStringView all(head);
    qsizetype lineEnd = all.indexOf(u"\r\n");
    const QStringView requestLine = lineEnd < 0 ? all : all.left(lineEnd);
    QStringView words[2];
    qsizetype found = 0;
    for (qsizetype at = 0; found < 2 && at < requestLine.size();) {
        if (requestLine[at] == u' ') {
            ++at;
            continue;
        }
        qsizetype wordEnd = requestLine.indexOf(u' ', at);
        if (wordEnd < 0)
            wordEnd = requestLine.size();
        words[found++] = requestLine.sliced(at, wordEnd - at);
        at = wordEnd;
    }
    if (found < 2)
        return notYet();

    Parsed parsed;
    parsed.request.method = words[0].toString().toUpper();
    parsed.request.path = words[1].toString();
    while (lineEnd >= 0) {
        const qsizetype lineStart = lineEnd + 2;
        lineEnd = all.indexOf(u"\r\n", lineStart);
        const QStringView line = all.sliced(lineStart, (lineEnd < 0 ? all.size() : lineEnd) - lineStart);
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        parsed.request.headers.insert(lowerCased(trimmedSpacesAndTabs(line.left(colon))),
                                      trimmedSpacesAndTabs(line.sliced(colon + 1)).toString());
    }
    parsed.headBytes = end + 4;
    parsed.contentLength = parseContentLength(parsed.request.headers.value(QStringLiteral("content-length"))).value_or(0);
    const qint64 available = bytes.size() - parsed.headBytes;
    parsed.complete = parsed.contentLength <= 0 || available >= parsed.contentLength;
    if (parsed.contentLength > 0 && parsed.complete)
        parsed.request.body = bytes.mid(parsed.headBytes, parsed.contentLength);
    return parsed;
}

void LoopbackServer::accept()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        m_connections.insert(socket, connection);
        std::weak_ptr<Connection> weak = connection;
        // A request must arrive whole in time; a slow or silent peer gets 408.
        connection->timer = Platform::Clock::current().schedule(readTimeout, socket, [this, weak]() {
            if (auto alive = weak.lock(); alive && alive->state == Connection::State::reading)
                answer(alive, Response::error(408, QStringLiteral("Request timed out.")));
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, weak]() {
            if (auto alive = weak.lock())
                read(alive);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, weak]() {
            if (auto alive = weak.lock()) {
                alive->cancellation.cancel();
                if (alive->state != Connection::State::answering)
                    close(alive);
            }
        });
        if (socket->bytesAvailable() > 0)
            read(connection);
    }
}

void LoopbackServer::read(const std::shared_ptr<Connection> &connection)
{
    QTcpSocket *socket = connection->socket;
    if (!socket)
        return;
    if (connection->state != Connection::State::reading) {
        const QByteArray more = socket->readAll();
        // Anything the peer sends while its request runs ends the request.
        if (!more.isEmpty() && connection->state == Connection::State::dispatched)
            connection->cancellation.cancel();
        return;
    }
    connection->buffer.append(socket->readAll());
    const ParseResult result = parseRequest(connection->buffer);
    if (std::holds_alternative<TooLarge>(result)) {
        answer(connection, Response::error(413, QStringLiteral("Request too large.")));
        return;
    }
    const Parsed *parsed = std::get_if<Parsed>(&result);
    if (!parsed)
        return;

    const QString authorization = parsed->request.headers.value(QStringLiteral("authorization"));
    const QString prefix = QStringLiteral("Bearer ");
    bool authorised = false;
    if (authorization.startsWith(prefix)) {
        const QByteArray presented = authorization.mid(prefix.size()).toUtf8();
        authorised = m_authorizer ? m_authorizer(parsed->request.path, presented)
                                  : constantTimeEquals(presented, m_token.toUtf8());
    }
    if (!authorised) {
        answer(connection, Response::error(401, QStringLiteral("Unauthorized.")));
        return;
    }
    if (parsed->contentLength > maxBodyBytes) {
        answer(connection, Response::error(413, QStringLiteral("Request too large.")));
        return;
    }
    if (!parsed->complete)
        return;

    connection->state = Connection::State::dispatched;
    connection->timer.cancel();
    connection->buffer = QByteArray();
    runHandler(QPointer<LoopbackServer>(this), connection, parsed->request);
}

QCoro::Task<void> runHandler(QPointer<LoopbackServer> server, std::shared_ptr<LoopbackServer::Connection> connection,
                             LoopbackServer::Request request)
{
    const LoopbackServer::Handler handler = server->m_handler;
    // Made before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<LoopbackServer::Response> task = handler(std::move(request), connection->cancellation.token());
    LoopbackServer::Response response = co_await task;
    if (!server || connection->state != LoopbackServer::Connection::State::dispatched)
        co_return;
    if (response.kind == LoopbackServer::Response::Kind::stream)
        server->relay(connection, std::move(response));
    else
        server->answer(connection, response);
}

void LoopbackServer::answer(const std::shared_ptr<Connection> &connection, const Response &response)
{
    QTcpSocket *socket = connection->socket;
    if (!socket || connection->state == Connection::State::closed) {
        close(connection);
        return;
    }
    connection->timer.cancel();
    int status = response.status;
    QByteArray body;
    switch (response.kind) {
    case Response::Kind::json:
        body = response.body;
        break;
    case Response::Kind::error:
        body = errorBody(response.message);
        break;
    case Response::Kind::stream:
        status = 500;
        break;
    }
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + (status < 300 ? " OK" : " Error")
                       + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                       + "\r\nConnection: close\r\n\r\n" + body;
    connection->state = Connection::State::answering;
    if (socket->write(bytes) < 0) {
        close(connection);
        return;
    }
    closeWhenWritten(connection);
}

void LoopbackServer::closeWhenWritten(const std::shared_ptr<Connection> &connection)
{
    QTcpSocket *socket = connection->socket;
    if (!socket) {
        close(connection);
        return;
    }
    connection->state = Connection::State::answering;
    std::weak_ptr<Connection> weak = connection;
    // Once the answer is out, the sending side closes and whatever the peer still sends is read
    // and dropped, so that an early answer (401, 413) is not lost to a reset.
    const auto finished = [this, weak]() {
        auto alive = weak.lock();
        if (!alive || alive->state != Connection::State::answering || !alive->socket
            || alive->socket->bytesToWrite() > 0)
            return;
        alive->state = Connection::State::lingering;
        if (alive->socket->state() != QAbstractSocket::ConnectedState) {
            close(alive);
            return;
        }
        ::shutdown(int(alive->socket->socketDescriptor()), SHUT_WR);
        alive->timer = Platform::Clock::current().schedule(lingerTime, alive->socket, [this, weak]() {
            if (auto again = weak.lock())
                close(again);
        });
    };
    connect(socket, &QTcpSocket::bytesWritten, this, finished);
    connect(socket, &QTcpSocket::disconnected, this, [this, weak]() {
        if (auto alive = weak.lock())
            close(alive);
    });
    socket->flush();
    finished();
}

void LoopbackServer::close(const std::shared_ptr<Connection> &connection)
{
    if (connection->state == Connection::State::closed)
        return;
    connection->state = Connection::State::closed;
    connection->timer.cancel();
    connection->cancellation.cancel();
    if (connection->upstream)
        connection->upstream->abort();
    if (QTcpSocket *socket = connection->socket) {
        m_connections.remove(socket);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackServer::relay(std::shared_ptr<Connection> connection, Response response)
{
    if (!m_network) {
        if (!m_ownNetwork)
            m_ownNetwork = new QNetworkAccessManager(this);
        m_network = m_ownNetwork;
    }
    QNetworkReply *reply = m_network->sendCustomRequest(response.upstream, response.upstreamMethod, response.upstreamBody);
    connection->upstream = reply;
    std::weak_ptr<Connection> weak = connection;
    const auto writeHead = [weak, reply]() -> bool {
        auto alive = weak.lock();
        if (!alive || !alive->socket || alive->state != Connection::State::dispatched)
            return false;
        if (alive->headWritten)
            return true;
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusAttribute.isValid())
            return false;
        const int status = statusAttribute.toInt();
        QByteArray type = reply->rawHeader("Content-Type");
        if (type.isEmpty())
            type = "application/json";
        alive->socket->write("HTTP/1.1 " + QByteArray::number(status > 0 ? status : 502) + " Gateway\r\nContent-Type: "
                             + type + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
        alive->headWritten = true;
        return true;
    };
    connect(reply, &QNetworkReply::readyRead, this, [weak, reply, writeHead]() {
        if (!writeHead())
            return;
        if (auto alive = weak.lock(); alive && alive->socket)
            alive->socket->write(reply->readAll());
    });
    connect(reply, &QNetworkReply::finished, this, [this, weak, reply, writeHead]() {
        reply->deleteLater();
        auto alive = weak.lock();
        if (!alive || alive->state != Connection::State::dispatched)
            return;
        if (writeHead()) {
            if (alive->socket)
                alive->socket->write(reply->readAll());
            // The body ends with the connection.
            closeWhenWritten(alive);
            return;
        }
        if (alive->cancellation.isCancelled()) {
            close(alive);
            return;
        }
        answer(alive, Response::error(502, reply->errorString()));
    });
}

} // namespace LocalRuntime
