#include "platform/backend/backendclient.h"

#include "platform/clock.h"
#include "platform/settings.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

Q_LOGGING_CATEGORY(lcBackend, "platform.backend")

namespace Platform {

namespace {

QByteArray verbName(int verb)
{
    static const QByteArray names[] = {"GET", "POST", "PATCH", "DELETE"};
    return names[verb];
}

QString encoded(const QString &text)
{
    // Everything but unreserved characters, so "+" in a time zone offset survives the trip.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::expected<void, BackendError> asVoid(const std::expected<QByteArray, BackendError> &result)
{
    if (!result)
        return std::unexpected(result.error());
    return {};
}

} // namespace

BackendClient::BackendClient(QUrl baseUrl, QString publicKey, QObject *parent)
    : QObject(parent), m_baseUrl(std::move(baseUrl)), m_publicKey(std::move(publicKey)),
      m_network(new QNetworkAccessManager(this))
{
}

BackendClient::~BackendClient() = default;

std::expected<std::unique_ptr<BackendClient>, BackendError> BackendClient::fromSettings(const Settings &settings,
                                                                                       QObject *parent)
{
    const QString url = settings.value(QString::fromUtf16(projectURLSettingKey)).toString();
    const QString key = settings.value(QString::fromUtf16(publicKeySettingKey)).toString();
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid() || (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http"))
        || parsed.host().isEmpty())
        return std::unexpected(BackendError{BackendError::Kind::NotConfigured, 0, std::nullopt,
                                            QStringLiteral("no valid project URL in \"backendProjectURL\""), {}, {}});
    if (key.isEmpty())
        return std::unexpected(BackendError{BackendError::Kind::NotConfigured, 0, std::nullopt,
                                            QStringLiteral("no public key in \"backendPublicKey\""), {}, {}});
    return std::make_unique<BackendClient>(parsed, key, parent);
}

bool BackendClient::isConfigured() const
{
    return m_baseUrl.isValid() && !m_baseUrl.host().isEmpty() && !m_publicKey.isEmpty();
}

void BackendClient::setSession(std::optional<BackendSession> session)
{
    if (session == m_session)
        return;
    m_session = std::move(session);
    Q_EMIT sessionChanged();
}

std::expected<BackendSession, BackendError> BackendClient::currentSession() const
{
    if (!m_session || m_session->accessToken.isEmpty())
        return std::unexpected(BackendError{BackendError::Kind::NotSignedIn, 0, std::nullopt, QStringLiteral("not signed in"), {}, {}});
    return *m_session;
}

void BackendClient::upsert(const QString &table, const QJsonArray &rows, QObject *context, Done done)
{
    send(Verb::Post, QStringLiteral("/rest/v1/") + table, {}, QJsonDocument(rows).toJson(QJsonDocument::Compact),
         "resolution=merge-duplicates,return=minimal", context,
         [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::update(const QString &table, const QJsonObject &values, const QList<BackendFilter> &filters,
                           QObject *context, Done done)
{
    QList<std::pair<QString, QString>> query;
    for (const BackendFilter &filter : filters)
        query.append({filter.column, filter.queryValue()});
    send(Verb::Patch, QStringLiteral("/rest/v1/") + table, query, QJsonDocument(values).toJson(QJsonDocument::Compact), "return=minimal", context,
         [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::remove(const QString &table, const QList<BackendFilter> &filters, QObject *context, Done done)
{
    if (filters.isEmpty()) {
        // A delete without a filter would empty the table.
        QMetaObject::invokeMethod(context ? context : this, [done] {
            done(std::unexpected(BackendError{BackendError::Kind::Rest, 0, std::nullopt,
                                              QStringLiteral("refusing a delete without a filter"), {}, {}}));
        }, Qt::QueuedConnection);
        return;
    }
    QList<std::pair<QString, QString>> query;
    for (const BackendFilter &filter : filters)
        query.append({filter.column, filter.queryValue()});
    send(Verb::Delete, QStringLiteral("/rest/v1/") + table, query, {}, "return=minimal", context,
         [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::select(const QString &table, const QList<BackendFilter> &filters, QObject *context, RowsDone done,
                           const QString &columns, const QString &order)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("select"), columns}};
    for (const BackendFilter &filter : filters)
        query.append({filter.column, filter.queryValue()});
    if (!order.isEmpty())
        query.append({QStringLiteral("order"), order});
    send(Verb::Get, QStringLiteral("/rest/v1/") + table, query, {}, {}, context, [done = std::move(done)](std::expected<QByteArray, BackendError> result) {
        if (!result) {
            done(std::unexpected(result.error()));
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(*result, &parseError);
        if (!document.isArray()) {
            done(std::unexpected(BackendError{BackendError::Kind::InvalidReply, 200, std::nullopt,
                                              parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                                           : QStringLiteral("expected an array of rows"),
                                              {}, {}}));
            return;
        }
        done(document.array());
    });
}

void BackendClient::uploadObject(const QString &bucket, const QString &path, const QByteArray &data,
                                 const QString &contentType, QObject *context, Done done)
{
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << encoded(segment);
    send(Verb::Post, QStringLiteral("/storage/v1/object/") + encoded(bucket) + QLatin1Char('/') + segments.join(QLatin1Char('/')),
         {}, data, {}, context,
         [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); },
         {{"Content-Type", contentType.toUtf8()}, {"x-upsert", "true"}});
}

void BackendClient::invokeFunction(const QString &name, const QByteArray &body,
                                   std::optional<std::chrono::milliseconds> timeout, QObject *context, RawDone done)
{
    send(Verb::Post, QStringLiteral("/functions/v1/") + encoded(name), {}, body, {}, context, std::move(done), {},
         timeout);
}

void BackendClient::send(Verb verb, const QString &resource, const QList<std::pair<QString, QString>> &query,
                         const QByteArray &body, const QByteArray &prefer, QObject *context, RawDone done,
                         const QList<std::pair<QByteArray, QByteArray>> &headers,
                         std::optional<std::chrono::milliseconds> timeout)
{
    const QString table = resource.section(QLatin1Char('/'), -1);
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto fail = [this, guard, hasContext, done](BackendError error) {
        QMetaObject::invokeMethod(this, [guard, hasContext, done, error] {
            if (!hasContext || guard)
                done(std::unexpected(error));
        }, Qt::QueuedConnection);
    };
    if (!isConfigured()) {
        fail(BackendError{BackendError::Kind::NotConfigured, 0, std::nullopt, QStringLiteral("no project URL or public key"), {}, {}});
        return;
    }
    auto session = currentSession();
    if (!session) {
        fail(session.error());
        return;
    }

    QUrl url = m_baseUrl;
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + resource, QUrl::TolerantMode);
    QStringList parts;
    for (const auto &[key, value] : query)
        parts << encoded(key) + QLatin1Char('=') + encoded(value);
    if (!parts.isEmpty())
        url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);

    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_publicKey.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + session->accessToken.toUtf8());
    request.setRawHeader("Accept", "application/json");
    if (!body.isEmpty() || verb == Verb::Post || verb == Verb::Patch)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!prefer.isEmpty())
        request.setRawHeader("Prefer", prefer);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply *reply = m_network->sendCustomRequest(request, verbName(int(verb)), body);
    auto timedOut = std::make_shared<bool>(false);
    TimerHandle timer = Clock::current().schedule(timeout.value_or(m_timeout), reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const QString tableName = table;
    connect(reply, &QNetworkReply::finished, this, [reply, timer, timedOut, guard, hasContext, done, tableName, verb]() mutable {
        timer.cancel();
        reply->deleteLater();
        if (hasContext && !guard)
            return;
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
        const QByteArray payload = reply->isOpen() ? reply->readAll() : QByteArray();
        if (*timedOut) {
            qCWarning(lcBackend).noquote() << verbName(int(verb)) << tableName << "timed out";
            done(std::unexpected(BackendError{BackendError::Kind::Timeout, 0, std::nullopt, QStringLiteral("timed out"), {}, {}}));
            return;
        }
        if (status == 0) {
            qCWarning(lcBackend).noquote() << verbName(int(verb)) << tableName << "failed:" << reply->errorString();
            done(std::unexpected(BackendError{BackendError::Kind::Network, 0, std::nullopt, reply->errorString(), {}, {}}));
            return;
        }
        if (status >= 400) {
            const QJsonDocument document = QJsonDocument::fromJson(payload);
            const QJsonObject object = document.object();
            if (document.isObject() && (object.contains(QLatin1String("code")) || object.contains(QLatin1String("message")))) {
                BackendError error{BackendError::Kind::Rest, status, std::nullopt, object.value(QLatin1String("message")).toString(),
                                   object.value(QLatin1String("details")).toString(), object.value(QLatin1String("hint")).toString()};
                QJsonValue code = object.value(QLatin1String("code"));
                if (code.isUndefined())
                    code = object.value(QLatin1String("statusCode")); // the storage service's spelling
                if (code.isString())
                    error.code = code.toString();
                else if (code.isDouble())
                    error.code = QString::number(code.toInteger());
                // Code and status only: messages and details can quote row values.
                qCWarning(lcBackend).noquote() << verbName(int(verb)) << tableName << "refused with HTTP" << status
                                               << "code" << error.code.value_or(QStringLiteral("(none)"));
                done(std::unexpected(error));
                return;
            }
            qCWarning(lcBackend).noquote() << verbName(int(verb)) << tableName << "failed with HTTP" << status;
            done(std::unexpected(BackendError{BackendError::Kind::Http, status, std::nullopt,
                                              QStringLiteral("HTTP status %1").arg(status), {}, {}}));
            return;
        }
        done(payload);
    });
}

} // namespace Platform
