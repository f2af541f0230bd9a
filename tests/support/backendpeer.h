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

// A loopback stand-in for the hosted backend on 127.0.0.1 and a free port: the REST interface
// over its tables, authentication ("/auth/v1/..."), storage objects and named functions. Tables live in memory as rows by id; every write sets "updated_at" (strictly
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
        QByteArray path = {};
        QHash<QByteArray, QByteArray> headers = {}; // the ones the client is expected to send
        QByteArray encodedPath = {}; // the path as it came, percent-encoding kept
    };

    // An account of the authentication service.
    struct User
    {
        QString id;
        QString email;
    };
    // An e-mailed sign-in link, as the service would have sent it.
    struct SignInLink
    {
        QString email;
        QString redirectTo;
        QString code;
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

    // --- authentication
    // An ID token of `provider` that signs in `user`; `nonce` when the token binds one.
    void acceptIdToken(const QString &provider, const QString &idToken, const User &user,
                       std::optional<QString> nonce = std::nullopt);
    void addUser(const User &user) { m_users.insert(user.email, user); }
    // Seconds until the access tokens issued from now on expire (3600 by default).
    void setTokenLifetime(int seconds) { m_tokenLifetime = seconds; }
    // Issued access tokens stop being accepted; refresh tokens still work.
    void expireAccessTokens() { m_validTokens.clear(); }
    // Refresh tokens stop being accepted (the session was revoked elsewhere).
    void revokeRefreshTokens() { m_refreshTokens.clear(); }
    QList<SignInLink> signInLinks() const { return m_links; }
    // The link's return to the application, as the web page hands it on.
    static QUrl callbackFor(const SignInLink &link);
    // The session ("access_token", "refresh_token", "expires_in", "user") for `user`, issued
    // as a sign-in would issue it.
    QJsonObject issueSession(const User &user);
    int logoutCount() const { return m_logouts; }

    // The authentication service's OAuth server: the user's grants ("/auth/v1/user/oauth/grants",
    // listed and revoked by "client_id", compared without letter case) and consent requests
    // ("/auth/v1/oauth/authorizations/<id>", the id one percent-encoded path segment; its
    // "consent" answer records the action and replies with the set redirect).
    void addOAuthGrant(const QJsonObject &grant) { m_grants << grant; }
    QList<QJsonObject> oauthGrants() const { return m_grants; }
    void setAuthorizationReply(const QString &id, const QJsonObject &reply) { m_authorizations.insert(id, reply); }
    void setConsentRedirect(const QString &url) { m_consentRedirect = url; }
    // "<id> <action>" for each consent answer, oldest first.
    QStringList consentAnswers() const { return m_consentAnswers; }

    // Storage objects as the client would find them.
    void putObject(const QString &key, const QByteArray &data) { m_objects.insert(key, data); }

    QList<Request> requests() const { return m_requests; }
    // Requests to a path starting with `prefix` ("/auth/v1/token"), oldest first.
    QList<Request> requestsTo(const QString &prefix) const;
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
    bool handleAuth(const QHttpServerRequest &request, QHttpServerResponder &responder, const QString &path,
                    const QByteArray &bearer);
    bool isValidBearer(const QByteArray &authorization) const;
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

    struct IdToken
    {
        User user;
        std::optional<QString> nonce;
    };
    QHash<QString, IdToken> m_idTokens; // "provider/token"
    QHash<QString, User> m_users;       // by e-mail
    QHash<QString, User> m_validTokens; // access tokens issued
    QHash<QString, User> m_refreshTokens;
    struct PendingCode
    {
        User user;
        QString challenge;
    };
    QHash<QString, PendingCode> m_codes;
    QList<SignInLink> m_links;
    int m_tokenLifetime = 3600;
    int m_issued = 0;
    int m_logouts = 0;
    QList<QJsonObject> m_grants;
    QHash<QString, QJsonObject> m_authorizations;
    QString m_consentRedirect;
    QStringList m_consentAnswers;
};
