#include "platform/backend/backendclient.h"

#include "platform/clock.h"
#include "platform/settings.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrlQuery>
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

BackendError error(BackendError::Kind kind, const QString &message, int status = 0)
{
    return BackendError{kind, status, std::nullopt, message, {}, {}};
}

QString objectPath(const QString &bucket, const QString &path)
{
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << encoded(segment);
    return QStringLiteral("/storage/v1/object/") + encoded(bucket) + QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// A refused request's error: the REST form ("code", "message", "details", "hint"), the
// storage form ("statusCode"), or the authentication service's ("error_code", "msg",
// "error", "error_description"). Anything else is a plain Http error. The body is kept.
BackendError refusal(int status, const QByteArray &payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    const QJsonObject object = document.object();
    auto text = [&object](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    std::optional<QString> message = text("message");
    if (!message)
        message = text("msg");
    if (!message)
        message = text("error_description");
    std::optional<QString> code = text("error_code");
    for (const char *key : {"code", "statusCode"}) {
        if (code)
            break;
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString())
            code = value.toString();
        else if (value.isDouble())
            code = QString::number(value.toInteger());
    }
    if (!code)
        code = text("error");
    if (!document.isObject() || (!message && !code)) {
        BackendError plain = error(BackendError::Kind::Http, QStringLiteral("HTTP status %1").arg(status), status);
        plain.body = payload;
        return plain;
    }
    BackendError rest{BackendError::Kind::Rest, status, code, message.value_or(QString()),
                      object.value(QLatin1String("details")).toString(), object.value(QLatin1String("hint")).toString()};
    rest.body = payload;
    return rest;
}

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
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
    scheduleRefresh();
    Q_EMIT sessionChanged();
}

std::expected<BackendSession, BackendError> BackendClient::currentSession() const
{
    if (!m_session || m_session->accessToken.isEmpty())
        return std::unexpected(error(BackendError::Kind::NotSignedIn, QStringLiteral("not signed in")));
    return *m_session;
}

void BackendClient::upsert(const QString &table, const QJsonArray &rows, QObject *context, Done done)
{
    send({.verb = Verb::Post, .resource = QStringLiteral("/rest/v1/") + table,
          .body = QJsonDocument(rows).toJson(QJsonDocument::Compact), .prefer = "resolution=merge-duplicates,return=minimal"},
         context, [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::update(const QString &table, const QJsonObject &values, const QList<BackendFilter> &filters,
                           QObject *context, Done done)
{
    QList<std::pair<QString, QString>> query;
    for (const BackendFilter &filter : filters)
        query.append({filter.column, filter.queryValue()});
    send({.verb = Verb::Patch, .resource = QStringLiteral("/rest/v1/") + table, .query = query,
          .body = QJsonDocument(values).toJson(QJsonDocument::Compact), .prefer = "return=minimal"},
         context, [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::remove(const QString &table, const QList<BackendFilter> &filters, QObject *context, Done done)
{
    if (filters.isEmpty()) {
        // A delete without a filter would empty the table.
        fail(context, error(BackendError::Kind::Rest, QStringLiteral("refusing a delete without a filter")),
             [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
        return;
    }
    QList<std::pair<QString, QString>> query;
    for (const BackendFilter &filter : filters)
        query.append({filter.column, filter.queryValue()});
    send({.verb = Verb::Delete, .resource = QStringLiteral("/rest/v1/") + table, .query = query, .prefer = "return=minimal"},
         context, [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::select(const QString &table, const QList<BackendFilter> &filters, QObject *context, RowsDone done,
                           const QString &columns, const QString &order)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("select"), columns}};
    for (const BackendFilter &filter : filters)
        query.append({filter.column, filter.queryValue()});
    if (!order.isEmpty())
        query.append({QStringLiteral("order"), order});
    send({.verb = Verb::Get, .resource = QStringLiteral("/rest/v1/") + table, .query = query}, context,
         [done = std::move(done)](std::expected<QByteArray, BackendError> result) {
             if (!result) {
                 done(std::unexpected(result.error()));
                 return;
             }
             QJsonParseError parseError;
             const QJsonDocument document = QJsonDocument::fromJson(*result, &parseError);
             if (!document.isArray()) {
                 done(std::unexpected(error(BackendError::Kind::InvalidReply,
                                            parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                                         : QStringLiteral("expected an array of rows"),
                                            200)));
                 return;
             }
             done(document.array());
         });
}

void BackendClient::uploadObject(const QString &bucket, const QString &path, const QByteArray &data,
                                 const QString &contentType, QObject *context, Done done)
{
    send({.verb = Verb::Post, .resource = objectPath(bucket, path), .body = data,
          .headers = {{"Content-Type", contentType.toUtf8()}, {"x-upsert", "true"}, {"cache-control", "max-age=3600"}}},
         context, [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::downloadObject(const QString &bucket, const QString &path, QObject *context, RawDone done)
{
    send({.verb = Verb::Get, .resource = objectPath(bucket, path), .headers = {{"Accept", "*/*"}}}, context, std::move(done));
}

void BackendClient::invokeFunction(const QString &name, const QByteArray &body,
                                   std::optional<std::chrono::milliseconds> timeout, QObject *context, RawDone done,
                                   const Headers &headers)
{
    send({.verb = Verb::Post, .resource = QStringLiteral("/functions/v1/") + encoded(name), .body = body,
          .headers = headers, .timeout = timeout.value_or(defaultFunctionTimeout)},
         context, std::move(done));
}

// --- authentication

void BackendClient::sendToken(const QString &grantType, const QJsonObject &body, QObject *context, SessionDone done)
{
    send({.verb = Verb::Post, .resource = QStringLiteral("/auth/v1/token"), .query = {{QStringLiteral("grant_type"), grantType}},
          .body = QJsonDocument(body).toJson(QJsonDocument::Compact), .auth = Auth::PublicKey},
         context, [this, done = std::move(done)](std::expected<QByteArray, BackendError> result) {
             if (!result) {
                 done(std::unexpected(result.error()));
                 return;
             }
             auto session = BackendSession::fromTokenReply(QJsonDocument::fromJson(*result).object(), Clock::current().now());
             if (!session) {
                 done(std::unexpected(error(BackendError::Kind::InvalidReply, session.error(), 200)));
                 return;
             }
             setSession(*session);
             done(*session);
         });
}

void BackendClient::signInWithIdToken(const QString &provider, const QString &idToken,
                                      const std::optional<QString> &accessToken, const std::optional<QString> &nonce,
                                      QObject *context, SessionDone done)
{
    QJsonObject body{{QStringLiteral("provider"), provider}, {QStringLiteral("id_token"), idToken}};
    if (accessToken)
        body.insert(QStringLiteral("access_token"), *accessToken);
    if (nonce)
        body.insert(QStringLiteral("nonce"), *nonce);
    sendToken(QStringLiteral("id_token"), body, context, std::move(done));
}

void BackendClient::sendSignInLink(const QString &email, const QString &redirectTo, bool createUser, QObject *context,
                                   Done done)
{
    QByteArray verifier(48, Qt::Uninitialized);
    QRandomGenerator::system()->generate(verifier.begin(), verifier.end());
    const QString codeVerifier = base64Url(verifier);
    const QString challenge = base64Url(QCryptographicHash::hash(codeVerifier.toLatin1(), QCryptographicHash::Sha256));
    const QJsonObject body{{QStringLiteral("email"), email},
                           {QStringLiteral("create_user"), createUser},
                           {QStringLiteral("data"), QJsonObject()},
                           {QStringLiteral("code_challenge"), challenge},
                           {QStringLiteral("code_challenge_method"), QStringLiteral("s256")}};
    send({.verb = Verb::Post, .resource = QStringLiteral("/auth/v1/otp"), .query = {{QStringLiteral("redirect_to"), redirectTo}},
          .body = QJsonDocument(body).toJson(QJsonDocument::Compact), .auth = Auth::PublicKey},
         context, [this, codeVerifier, done = std::move(done)](std::expected<QByteArray, BackendError> result) {
             if (result)
                 m_codeVerifier = codeVerifier;
             done(asVoid(result));
         });
}

void BackendClient::sessionFromURL(const QUrl &url, QObject *context, SessionDone done)
{
    // Form-encoded: "+" is a space (a plus sign comes as "%2B").
    auto form = [](QString text) { return QUrlQuery(text.replace(QLatin1Char('+'), QLatin1String("%20"))); };
    const QUrlQuery query = form(url.query(QUrl::FullyEncoded));
    const QUrlQuery fragment = form(url.fragment(QUrl::FullyEncoded));
    auto item = [&](const QString &name) -> std::optional<QString> {
        for (const QUrlQuery *part : {&query, &fragment}) {
            if (part->hasQueryItem(name))
                return part->queryItemValue(name, QUrl::FullyDecoded);
        }
        return std::nullopt;
    };
    auto failWith = [&](BackendError failure) {
        fail(context, failure, [done](std::expected<QByteArray, BackendError> result) { done(std::unexpected(result.error())); });
    };
    if (const auto description = item(QStringLiteral("error_description")); description || item(QStringLiteral("error"))) {
        BackendError refused = error(BackendError::Kind::Rest, description.value_or(*item(QStringLiteral("error"))));
        refused.code = item(QStringLiteral("error_code")).value_or(item(QStringLiteral("error")).value_or(QString()));
        failWith(refused);
        return;
    }
    if (const auto code = item(QStringLiteral("code"))) {
        if (m_codeVerifier.isEmpty()) {
            BackendError stale = error(BackendError::Kind::Rest, QStringLiteral("This sign-in link was not requested from this app, or it has already been used."));
            stale.code = QStringLiteral("flow_state_not_found");
            failWith(stale);
            return;
        }
        // One try per verifier: a second opening of the same link cannot reuse it.
        const QString verifier = std::exchange(m_codeVerifier, QString());
        sendToken(QStringLiteral("pkce"), {{QStringLiteral("auth_code"), *code}, {QStringLiteral("code_verifier"), verifier}},
                  context, std::move(done));
        return;
    }
    const auto accessToken = item(QStringLiteral("access_token"));
    const auto refreshToken = item(QStringLiteral("refresh_token"));
    if (!accessToken || !refreshToken) {
        BackendError empty = error(BackendError::Kind::InvalidReply, QStringLiteral("The sign-in link holds no session."));
        failWith(empty);
        return;
    }
    QJsonObject reply{{QStringLiteral("access_token"), *accessToken}, {QStringLiteral("refresh_token"), *refreshToken}};
    if (const auto expiresAt = item(QStringLiteral("expires_at")))
        reply.insert(QStringLiteral("expires_at"), expiresAt->toDouble());
    if (const auto expiresIn = item(QStringLiteral("expires_in")))
        reply.insert(QStringLiteral("expires_in"), expiresIn->toDouble());
    send({.verb = Verb::Get, .resource = QStringLiteral("/auth/v1/user"), .bearer = *accessToken}, context,
         [this, reply, done = std::move(done)](std::expected<QByteArray, BackendError> result) mutable {
             if (!result) {
                 done(std::unexpected(result.error()));
                 return;
             }
             reply.insert(QStringLiteral("user"), QJsonDocument::fromJson(*result).object());
             auto session = BackendSession::fromTokenReply(reply, Clock::current().now());
             if (!session) {
                 done(std::unexpected(error(BackendError::Kind::InvalidReply, session.error(), 200)));
                 return;
             }
             setSession(*session);
             done(*session);
         });
}

void BackendClient::refreshSession(QObject *context, SessionDone done)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    m_refreshWaiters.append([guard, hasContext, done = std::move(done)](std::expected<BackendSession, BackendError> result) {
        if (!hasContext || guard)
            done(std::move(result));
    });
    startRefresh();
}

void BackendClient::startRefresh()
{
    if (m_refreshing)
        return;
    if (!m_session || m_session->refreshToken.isEmpty()) {
        for (const SessionDone &waiter : std::exchange(m_refreshWaiters, {}))
            QMetaObject::invokeMethod(this, [waiter] {
                waiter(std::unexpected(error(BackendError::Kind::NotSignedIn, QStringLiteral("not signed in"))));
            }, Qt::QueuedConnection);
        finishRefresh();
        return;
    }
    m_refreshing = true;
    m_refreshTimer.cancel();
    const QString refreshToken = m_session->refreshToken;
    send({.verb = Verb::Post, .resource = QStringLiteral("/auth/v1/token"),
          .query = {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}},
          .body = QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), refreshToken}}).toJson(QJsonDocument::Compact),
          .auth = Auth::PublicKey},
         this, [this, refreshToken](std::expected<QByteArray, BackendError> result) {
             m_refreshing = false;
             std::expected<BackendSession, BackendError> outcome = std::unexpected(error(BackendError::Kind::InvalidReply, QString()));
             if (result) {
                 auto session = BackendSession::fromTokenReply(QJsonDocument::fromJson(*result).object(), Clock::current().now());
                 if (session)
                     outcome = *session;
                 else
                     outcome = std::unexpected(error(BackendError::Kind::InvalidReply, session.error(), 200));
             } else {
                 outcome = std::unexpected(result.error());
             }
             const bool stillSameSession = m_session && m_session->refreshToken == refreshToken;
             if (outcome && stillSameSession) {
                 setSession(*outcome);
             } else if (!outcome && stillSameSession) {
                 const BackendError &failure = outcome.error();
                 const bool refused = (failure.kind == BackendError::Kind::Rest || failure.kind == BackendError::Kind::Http)
                                      && failure.httpStatus >= 400 && failure.httpStatus < 500;
                 if (refused) {
                     qCWarning(lcBackend) << "the session could not be refreshed and has ended";
                     Q_EMIT sessionExpired();
                     setSession(std::nullopt);
                 } else {
                     // Offline for now: the token stays until the backend can be asked again.
                     m_refreshTimer = Clock::current().schedule(refreshRetryDelay, this, [this] { startRefresh(); });
                 }
             }
             for (const SessionDone &waiter : std::exchange(m_refreshWaiters, {}))
                 waiter(outcome);
             finishRefresh();
         });
}

void BackendClient::finishRefresh()
{
    for (const auto &resend : std::exchange(m_waitingForRefresh, {}))
        resend();
}

void BackendClient::scheduleRefresh()
{
    m_refreshTimer.cancel();
    if (!m_session || !m_session->expiresAt || m_session->refreshToken.isEmpty())
        return;
    const double seconds = Clock::current().now().secondsTo(*m_session->expiresAt) - double(refreshMargin.count());
    const auto delay = std::chrono::milliseconds(qint64(std::clamp(seconds, 0.0, 86400.0 * 30) * 1000));
    m_refreshTimer = Clock::current().schedule(delay, this, [this] { startRefresh(); });
}

void BackendClient::signOut(QObject *context, Done done)
{
    const std::optional<BackendSession> session = m_session;
    setSession(std::nullopt);
    m_codeVerifier.clear();
    if (!session) {
        fail(context, error(BackendError::Kind::NotSignedIn, QStringLiteral("not signed in")),
             [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
        return;
    }
    send({.verb = Verb::Post, .resource = QStringLiteral("/auth/v1/logout"), .query = {{QStringLiteral("scope"), QStringLiteral("local")}},
          .bearer = session->accessToken},
         context, [done = std::move(done)](std::expected<QByteArray, BackendError> result) { done(asVoid(result)); });
}

void BackendClient::fetchUser(QObject *context, std::function<void(std::expected<QJsonObject, BackendError>)> done)
{
    send({.verb = Verb::Get, .resource = QStringLiteral("/auth/v1/user")}, context,
         [done = std::move(done)](std::expected<QByteArray, BackendError> result) {
             if (!result) {
                 done(std::unexpected(result.error()));
                 return;
             }
             const QJsonDocument document = QJsonDocument::fromJson(*result);
             if (!document.isObject()) {
                 done(std::unexpected(error(BackendError::Kind::InvalidReply, QStringLiteral("expected a user object"), 200)));
                 return;
             }
             done(document.object());
         });
}

// --- transport

void BackendClient::fail(QObject *context, BackendError failure, RawDone done)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(this, [guard, hasContext, done = std::move(done), failure] {
        if (!hasContext || guard)
            done(std::unexpected(failure));
    }, Qt::QueuedConnection);
}

void BackendClient::send(Call call, QObject *context, RawDone done)
{
    if (!isConfigured()) {
        fail(context, error(BackendError::Kind::NotConfigured, QStringLiteral("no project URL or public key")), std::move(done));
        return;
    }
    QString bearer = m_publicKey;
    if (call.bearer) {
        bearer = *call.bearer;
    } else if (call.auth == Auth::Session) {
        auto session = currentSession();
        if (!session) {
            fail(context, session.error(), std::move(done));
            return;
        }
        // An expired token would only be refused: the request waits for the refresh.
        if (session->expiresAt && !session->refreshToken.isEmpty()
            && Clock::current().now().secondsTo(*session->expiresAt) <= 0) {
            const QPointer<QObject> guard(context);
            const bool hasContext = context != nullptr;
            m_waitingForRefresh.append([this, call, guard, hasContext, done]() mutable {
                if (hasContext && !guard)
                    return;
                if (m_session && m_session->expiresAt && Clock::current().now().secondsTo(*m_session->expiresAt) <= 0) {
                    fail(guard, error(BackendError::Kind::NotSignedIn, QStringLiteral("the session has expired")), std::move(done));
                    return;
                }
                send(std::move(call), hasContext ? guard.data() : nullptr, std::move(done));
            });
            startRefresh();
            return;
        }
        bearer = session->accessToken;
    }

    QUrl url = m_baseUrl;
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + call.resource, QUrl::TolerantMode);
    QStringList parts;
    for (const auto &[key, value] : call.query)
        parts << encoded(key) + QLatin1Char('=') + encoded(value);
    if (!parts.isEmpty())
        url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);

    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_publicKey.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Vostrel-Version", m_appVersion.toUtf8());
    if (!call.body.isEmpty() || call.verb == Verb::Post || call.verb == Verb::Patch)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!call.prefer.isEmpty())
        request.setRawHeader("Prefer", call.prefer);
    for (const auto &[name, value] : call.headers)
        request.setRawHeader(name, value);

    // Logs name the resource's last segment (a table, a function, "token"), never a query or a body.
    const QString what = call.resource.section(QLatin1Char('/'), -1);
    const QByteArray verb = verbName(int(call.verb));
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, call.body);
    auto timedOut = std::make_shared<bool>(false);
    TimerHandle timer = Clock::current().schedule(call.timeout.value_or(m_timeout), reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(reply, &QNetworkReply::finished, this, [reply, timer, timedOut, guard, hasContext, done, what, verb]() mutable {
        timer.cancel();
        reply->deleteLater();
        if (hasContext && !guard)
            return;
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
        const QByteArray payload = reply->isOpen() ? reply->readAll() : QByteArray();
        if (*timedOut) {
            qCWarning(lcBackend).noquote() << verb << what << "timed out";
            done(std::unexpected(error(BackendError::Kind::Timeout, QStringLiteral("timed out"))));
            return;
        }
        if (status == 0) {
            if (reply->error() == QNetworkReply::OperationCanceledError) {
                done(std::unexpected(error(BackendError::Kind::Cancelled, QStringLiteral("cancelled"))));
                return;
            }
            qCWarning(lcBackend).noquote() << verb << what << "failed:" << reply->errorString();
            done(std::unexpected(error(BackendError::Kind::Network, reply->errorString())));
            return;
        }
        if (status >= 400) {
            BackendError refused = refusal(status, payload);
            // Code and status only: messages and details can quote row values.
            qCWarning(lcBackend).noquote() << verb << what << "refused with HTTP" << status << "code"
                                           << refused.code.value_or(QStringLiteral("(none)"));
            done(std::unexpected(refused));
            return;
        }
        done(payload);
    });
}

} // namespace Platform
