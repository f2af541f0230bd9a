#pragma once

#include "platform/backend/backenderror.h"
#include "platform/backend/backendfilter.h"
#include "platform/backend/backendsession.h"
#include "platform/clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace Platform {

class Settings;

// The process's one client of the hosted backend: the REST interface over its tables
// ("/rest/v1/<table>", PostgREST query strings), authentication ("/auth/v1/..."), storage
// objects ("/storage/v1/object/...") and named functions ("/functions/v1/<name>"). Every
// request carries the public key as "apikey" and "X-Vostrel-Version"; those that act for the
// user carry the access token as the bearer token, which is refreshed shortly before it
// expires. Every call is asynchronous: `done` runs once, later, on `context`'s thread, and not
// at all when `context` is destroyed first. Time-outs go through Platform::Clock. Used on the
// GUI thread.
class BackendClient : public QObject
{
    Q_OBJECT
public:
    static constexpr auto projectURLSettingKey = u"backendProjectURL";
    static constexpr auto publicKeySettingKey = u"backendPublicKey";
    static constexpr std::chrono::milliseconds defaultTimeout{30000};
    // Functions called without a time-out of their own.
    static constexpr std::chrono::milliseconds defaultFunctionTimeout{150000};
    // How long before its expiry the access token is refreshed.
    static constexpr std::chrono::seconds refreshMargin{60};
    // After a refresh that could not reach the backend.
    static constexpr std::chrono::seconds refreshRetryDelay{15};

    BackendClient(QUrl baseUrl, QString publicKey, QObject *parent = nullptr);
    ~BackendClient() override;
    // From the settings "backendProjectURL" and "backendPublicKey".
    static std::expected<std::unique_ptr<BackendClient>, BackendError> fromSettings(const Settings &settings,
                                                                                   QObject *parent = nullptr);

    QUrl baseUrl() const { return m_baseUrl; }
    QString publicKey() const { return m_publicKey; }
    bool isConfigured() const;

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // "X-Vostrel-Version" of every request; "1.0" until set.
    void setAppVersion(QString version) { m_appVersion = std::move(version); }
    QString appVersion() const { return m_appVersion; }

    // Set by a sign-in, a refresh or a restored session; nullopt signs out. A session with an
    // expiry and a refresh token is refreshed `refreshMargin` before it expires.
    void setSession(std::optional<BackendSession> session);
    std::optional<BackendSession> session() const { return m_session; }
    // The current authentication, NotSignedIn without one.
    std::expected<BackendSession, BackendError> currentSession() const;

    using Done = std::function<void(std::expected<void, BackendError>)>;
    using RowsDone = std::function<void(std::expected<QJsonArray, BackendError>)>;

    // POST, merging duplicates on the primary key, returning nothing.
    void upsert(const QString &table, const QJsonArray &rows, QObject *context, Done done);
    // PATCH of the rows matching every filter.
    void update(const QString &table, const QJsonObject &values, const QList<BackendFilter> &filters,
                QObject *context, Done done);
    // DELETE of the rows matching every filter (at least one filter: never a whole table).
    void remove(const QString &table, const QList<BackendFilter> &filters, QObject *context, Done done);
    // GET ?select=<columns>&<filters>&order=<order>.
    void select(const QString &table, const QList<BackendFilter> &filters, QObject *context, RowsDone done,
                const QString &columns = QStringLiteral("*"), const QString &order = {});

    // POST of a storage object ("/storage/v1/object/<bucket>/<path>"), replacing one that exists.
    void uploadObject(const QString &bucket, const QString &path, const QByteArray &data, const QString &contentType,
                      QObject *context, Done done);

    using RawDone = std::function<void(std::expected<QByteArray, BackendError>)>;
    // GET of a storage object; `done` gets its bytes.
    void downloadObject(const QString &bucket, const QString &path, QObject *context, RawDone done);

    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    // POST of a body to a named backend function ("/functions/v1/<name>") with the session's
    // access token and `headers` (which win over the client's content type); `done` gets the
    // reply body as it came, or an Http/Rest error carrying the refused reply's body.
    // Without `timeout` the call may take defaultFunctionTimeout.
    void invokeFunction(const QString &name, const QByteArray &body, std::optional<std::chrono::milliseconds> timeout,
                        QObject *context, RawDone done, const Headers &headers = {});

    // --- authentication

    using SessionDone = std::function<void(std::expected<BackendSession, BackendError>)>;
    // "/auth/v1/token?grant_type=id_token": an identity provider's ID token ("google",
    // "apple") becomes a session, which is set on success.
    void signInWithIdToken(const QString &provider, const QString &idToken, const std::optional<QString> &accessToken,
                           const std::optional<QString> &nonce, QObject *context, SessionDone done);
    // "/auth/v1/otp": e-mails a sign-in link leading to `redirectTo`. The link carries a code
    // whose verifier stays in this client, so only this run can turn it into a session.
    void sendSignInLink(const QString &email, const QString &redirectTo, bool createUser, QObject *context, Done done);
    // A session from a callback URL: "code" in the query ("grant_type=pkce" with the kept
    // verifier), or "access_token" and "refresh_token" in the fragment (then "/auth/v1/user"
    // names the user). An "error_description" or "error" in either part is the error.
    void sessionFromURL(const QUrl &url, QObject *context, SessionDone done);
    // "/auth/v1/token?grant_type=refresh_token". A refused refresh token signs out.
    void refreshSession(QObject *context, SessionDone done);
    // "/auth/v1/logout?scope=local". The local session is dropped at once, whatever the answer.
    void signOut(QObject *context, Done done);
    // "/auth/v1/user" of the current session.
    void fetchUser(QObject *context, std::function<void(std::expected<QJsonObject, BackendError>)> done);

Q_SIGNALS:
    void sessionChanged();
    // The backend refused to refresh the session: it has ended (sessionChanged follows).
    void sessionExpired();

private:
    enum class Verb { Get, Post, Patch, Delete };
    enum class Auth { Session, PublicKey };
    struct Call
    {
        Verb verb = Verb::Get;
        QString resource; // below the project URL, e.g. "/rest/v1/tasks"
        QList<std::pair<QString, QString>> query = {};
        QByteArray body = {};
        QByteArray prefer = {};
        Headers headers = {};
        std::optional<std::chrono::milliseconds> timeout = std::nullopt;
        Auth auth = Auth::Session;
        std::optional<QString> bearer = std::nullopt; // a token other than the session's
    };
    void send(Call call, QObject *context, RawDone done);
    void fail(QObject *context, BackendError error, RawDone done);
    void sendToken(const QString &grantType, const QJsonObject &body, QObject *context, SessionDone done);
    void scheduleRefresh();
    void startRefresh();
    void finishRefresh();

    QUrl m_baseUrl;
    QString m_publicKey;
    QString m_appVersion = QStringLiteral("1.0");
    std::optional<BackendSession> m_session;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    QNetworkAccessManager *m_network = nullptr;
    TimerHandle m_refreshTimer;
    bool m_refreshing = false;
    QList<std::function<void()>> m_waitingForRefresh;
    QList<SessionDone> m_refreshWaiters;
    QString m_codeVerifier; // of the last e-mailed sign-in link
};

} // namespace Platform
