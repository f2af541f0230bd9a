#pragma once

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerResponder>

#include <optional>
#include <vector>

// A loopback stand-in for the hosted backend's REST interface over its tables, on 127.0.0.1
// and a free port. Tables live in memory as rows by id; every write sets "updated_at" (strictly
// increasing). Requests must carry the public key and the bearer token. Failures on demand:
// an HTTP status without a REST body, a request that never gets an answer, or a REST error
// with a code for writes touching one row.
class BackendPeer : public QAbstractHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QString table;
        QUrlQuery query;
        QByteArray body;
        QByteArray prefer;
    };

    explicit BackendPeer(QString apiKey = QStringLiteral("peer-public-key"),
                         QString token = QStringLiteral("peer-access-token"));
    ~BackendPeer() override;

    QUrl url() const { return m_url; }
    QString apiKey() const { return m_apiKey; }
    QString token() const { return m_token; }
    void setToken(QString token) { m_token = std::move(token); }

    // Rows as stored.
    std::optional<QJsonObject> row(const QString &table, const QString &id) const;
    QList<QJsonObject> rows(const QString &table) const;
    int rowCount(const QString &table) const { return int(m_tables.value(table).size()); }

    // Another device's writes.
    QJsonObject putRow(const QString &table, QJsonObject row);
    void deleteRow(const QString &table, const QString &id);

    // The next `count` requests answer `status` with a body that is no REST error.
    void failNext(int status = 500, int count = 1);
    // The next `count` requests are never answered.
    void hangNext(int count = 1);
    // The next `count` requests lose their connection without an answer.
    void dropNext(int count = 1) { m_dropCount = count; }
    // Failures, hangs and drops ordered and not yet spent.
    int pendingFaults() const { return m_failCount + m_hangCount + m_dropCount; }
    // Writes of `table` that touch `id` are refused with this REST error (until cleared).
    void refuse(const QString &table, const QString &id, const QString &code, int status = 409,
                const QString &message = QStringLiteral("refused"));
    void clearRefusals() { m_refusals.clear(); }

    // Storage objects by "<bucket>/<path>".
    QHash<QString, QByteArray> objects() const { return m_objects; }
    // Storage uploads whose path ends with `suffix` are refused with this status and message.
    void refuseObject(const QString &suffix, int status, const QString &message) { m_objectRefusals.insert(suffix, {QString(), status, message}); }

    // Named backend functions ("/functions/v1/<name>"): each answers its set reply (an empty
    // JSON object until one is set) with its status. While replies are held, calls wait
    // until released, so a test can answer late.
    void setFunctionReply(const QString &name, const QByteArray &body, int status = 200);
    void holdFunctionReplies(bool hold) { m_holdFunctions = hold; }
    // Answers every held call with the replies set now; the number answered.
    int releaseHeldFunctionReplies();
    int heldFunctionCalls() const { return int(m_heldFunctions.size()); }
    // The calls of one function, oldest first (`table` holds the function's name).
    QList<Request> functionRequests(const QString &name) const;

    QList<Request> requests() const { return m_requests; }
    QList<Request> writeRequests() const; // everything but GET
    void clearRequests() { m_requests.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Refusal
    {
        QString code;
        int status;
        QString message;
    };
    QString nextTimestamp();
    QList<QJsonObject> matching(const QString &table, const QUrlQuery &query) const;

    QString m_apiKey;
    QString m_token;
    QUrl m_url;
    QHash<QString, QMap<QString, QJsonObject>> m_tables;
    QHash<QString, Refusal> m_refusals; // "table/id"
    QHash<QString, QByteArray> m_objects;
    QHash<QString, Refusal> m_objectRefusals;
    int m_failCount = 0;
    int m_failStatus = 500;
    int m_hangCount = 0;
    int m_dropCount = 0;
    qint64 m_clock = 0;
    QList<Request> m_requests;
    std::vector<QHttpServerResponder> m_hanging;
    struct FunctionReply
    {
        QByteArray body;
        int status = 200;
    };
    void answerFunction(QHttpServerResponder &responder, const QString &name);
    QHash<QString, FunctionReply> m_functionReplies;
    QSet<QString> m_functionNames; // functions called so far
    bool m_holdFunctions = false;
    std::vector<std::pair<QHttpServerResponder, QString>> m_heldFunctions;
};
