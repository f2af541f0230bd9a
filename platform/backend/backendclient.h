#pragma once

#include "platform/backend/backenderror.h"
#include "platform/backend/backendfilter.h"
#include "platform/backend/backendsession.h"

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

// The hosted backend's REST interface over its Postgres tables ("/rest/v1/<table>", PostgREST
// query strings). Every call is asynchronous: `done` runs once, later, on `context`'s thread,
// and not at all when `context` is destroyed first. Time-outs go through Platform::Clock.
// Used on the GUI thread.
class BackendClient : public QObject
{
    Q_OBJECT
public:
    static constexpr auto projectURLSettingKey = u"backendProjectURL";
    static constexpr auto publicKeySettingKey = u"backendPublicKey";
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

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

    // Set by whoever signs in; nullopt signs out.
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
    // POST of a JSON body to a named backend function ("/functions/v1/<name>") with the
    // session's access token; `done` gets the reply body as it came. `timeout` replaces the
    // client's own for this call.
    void invokeFunction(const QString &name, const QByteArray &body, std::optional<std::chrono::milliseconds> timeout,
                        QObject *context, RawDone done);

Q_SIGNALS:
    void sessionChanged();

private:
    enum class Verb { Get, Post, Patch, Delete };
    // `path` below the project URL, e.g. "/rest/v1/tasks".
    void send(Verb verb, const QString &path, const QList<std::pair<QString, QString>> &query,
              const QByteArray &body, const QByteArray &prefer, QObject *context, RawDone done,
              const QList<std::pair<QByteArray, QByteArray>> &headers = {},
              std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    QUrl m_baseUrl;
    QString m_publicKey;
    std::optional<BackendSession> m_session;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace Platform
