#pragma once

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"

#include <QCoro/QCoroTask>

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QTcpServer;
class QTcpSocket;

namespace LocalRuntime {

// A minimal HTTP/1.1 server on 127.0.0.1 and a port the system chooses: one request per
// connection, every answer closes it. A request is authorised by its bearer token as soon as its
// head is complete; heads and bodies are capped and a request must arrive whole within the read
// time-out. The owner's handler turns a request into a response and is cancelled when the peer
// closes or sends more while it runs. Main thread.
class LoopbackServer : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxHeadBytes = 64 * 1024;
    static constexpr qint64 maxBodyBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds readTimeout{30'000};
    // Connections the system completes and holds until they are accepted. Qt's default of 50
    // lets a burst of agents overflow the queue, and each connection over it waits a second for
    // the peer's retry.
    static constexpr int listenBacklog = 1024;

    struct Request
    {
        QString method;  // upper-cased
        QString path;    // as sent: not decoded, query kept
        QMap<QString, QString> headers; // names lower-cased, names and values trimmed
        std::optional<QByteArray> body;
    };

    struct Response
    {
        enum class Kind { json, error, stream };
        Kind kind = Kind::json;
        int status = 200;
        QByteArray body;       // json
        QString message;       // error
        QNetworkRequest upstream; // stream
        QByteArray upstreamMethod;
        QByteArray upstreamBody;

        static Response json(int status, QByteArray body);
        static Response error(int status, QString message);
        static Response stream(QNetworkRequest request, QByteArray method, QByteArray body);
    };

    using Handler = std::function<QCoro::Task<Response>(Request request, CancellationToken cancellation)>;
    // Decides whether the bearer token presented for `path` is good. The default accepts exactly
    // the server's token.
    using Authorizer = std::function<bool(const QString &path, const QByteArray &presentedToken)>;

    explicit LoopbackServer(Handler handler, QObject *parent = nullptr);
    ~LoopbackServer() override;

    // 72 characters: two upper-case UUID texts; fresh per server, never written anywhere.
    const QString &token() const { return m_token; }
    void setAuthorizer(Authorizer authorizer);
    // Where stream responses are fetched; tests inject one that trusts their certificate.
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    // Listens and answers the base URL "http://127.0.0.1:<port>". At most once per server.
    std::expected<QUrl, Failure> start();
    void stop();
    bool isListening() const;
    quint16 port() const;
    int openConnections() const;

    // Parsing of the accumulated bytes of one request.
    struct Incomplete {};
    struct TooLarge {};
    struct Parsed
    {
        Request request;
        qsizetype headBytes = 0; // through the blank line
        qint64 contentLength = 0;
        bool complete = false; // the whole body is there
    };
    using ParseResult = std::variant<Incomplete, TooLarge, Parsed>;
    static ParseResult parseRequest(const QByteArray &bytes);

    // Compares two secrets in time that depends only on their lengths.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

private:
    struct Connection;
    void accept();
    void read(const std::shared_ptr<Connection> &connection);
    void answer(const std::shared_ptr<Connection> &connection, const Response &response);
    void closeWhenWritten(const std::shared_ptr<Connection> &connection);
    void close(const std::shared_ptr<Connection> &connection);
    void relay(std::shared_ptr<Connection> connection, Response response);
    friend QCoro::Task<void> runHandler(QPointer<LoopbackServer> server, std::shared_ptr<Connection> connection,
                                        Request request);

    QString m_token;
    Handler m_handler;
    Authorizer m_authorizer;
    QTcpServer *m_server = nullptr;
    QPointer<QNetworkAccessManager> m_network;
    QNetworkAccessManager *m_ownNetwork = nullptr;
    QMap<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
};

} // namespace LocalRuntime
