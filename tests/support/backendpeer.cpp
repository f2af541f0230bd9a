#include "backendpeer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtHttpServer/QHttpServerRequest>
#include <QtNetwork/QHostAddress>

namespace {

using Status = QHttpServerResponder::StatusCode;

QStringList listValues(QString text)
{
    // "(a,b,\"c,d\")"
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2);
    QStringList values;
    QString current;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text.at(++i);
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == QLatin1Char(',')) {
            values << current;
            current.clear();
        } else {
            current += c;
        }
    }
    values << current;
    return values;
}

QString asText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

bool matches(const QJsonObject &row, const QString &column, const QString &filter)
{
    const int dot = filter.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return true;
    const QString op = filter.left(dot);
    const QString operand = filter.mid(dot + 1);
    const QString value = asText(row.value(column));
    if (op == QLatin1String("eq"))
        return value == operand;
    if (op == QLatin1String("neq"))
        return value != operand;
    if (op == QLatin1String("gt"))
        return value > operand;
    if (op == QLatin1String("gte"))
        return value >= operand;
    if (op == QLatin1String("lt"))
        return value < operand;
    if (op == QLatin1String("lte"))
        return value <= operand;
    if (op == QLatin1String("in"))
        return listValues(operand).contains(value);
    if (op == QLatin1String("is"))
        return operand == QLatin1String("null") ? row.value(column).isNull() || !row.contains(column) : true;
    return true;
}

void reply(QHttpServerResponder &responder, const QJsonDocument &document, Status status)
{
    responder.write(document, status);
}

} // namespace

BackendPeer::BackendPeer(QString apiKey, QString token) : m_apiKey(std::move(apiKey)), m_token(std::move(token))
{
    const quint16 port = listen(QHostAddress::LocalHost, 0);
    m_url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

BackendPeer::~BackendPeer() = default;

std::optional<QJsonObject> BackendPeer::row(const QString &table, const QString &id) const
{
    const auto rows = m_tables.value(table);
    auto it = rows.constFind(id);
    if (it == rows.cend())
        return std::nullopt;
    return *it;
}

QList<QJsonObject> BackendPeer::rows(const QString &table) const
{
    return m_tables.value(table).values();
}

QString BackendPeer::nextTimestamp()
{
    // Fixed width, so text order is time order.
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    ++m_clock;
    const QDateTime at = base.addMSecs(m_clock);
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("000Z");
}

QJsonObject BackendPeer::putRow(const QString &table, QJsonObject row)
{
    const QString id = row.value(QLatin1String("id")).toString();
    QJsonObject stored = m_tables[table].value(id);
    for (auto it = row.begin(); it != row.end(); ++it)
        stored.insert(it.key(), it.value());
    stored.insert(QStringLiteral("updated_at"), nextTimestamp());
    m_tables[table].insert(id, stored);
    return stored;
}

void BackendPeer::deleteRow(const QString &table, const QString &id)
{
    m_tables[table].remove(id);
}

void BackendPeer::failNext(int status, int count)
{
    m_failStatus = status;
    m_failCount = count;
}

void BackendPeer::hangNext(int count)
{
    m_hangCount = count;
}

void BackendPeer::refuse(const QString &table, const QString &id, const QString &code, int status, const QString &message)
{
    m_refusals.insert(table + QLatin1Char('/') + id, Refusal{code, status, message});
}

QList<BackendPeer::Request> BackendPeer::writeRequests() const
{
    QList<Request> writes;
    for (const Request &request : m_requests) {
        if (request.method != "GET")
            writes << request;
    }
    return writes;
}

QList<QJsonObject> BackendPeer::matching(const QString &table, const QUrlQuery &query) const
{
    QList<QJsonObject> result;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const QJsonObject &row : m_tables.value(table)) {
        bool ok = true;
        for (const auto &[key, value] : items) {
            if (key == QLatin1String("select") || key == QLatin1String("order") || key == QLatin1String("on_conflict"))
                continue;
            if (!matches(row, key, value)) {
                ok = false;
                break;
            }
        }
        if (ok)
            result << row;
    }
    return result;
}

void BackendPeer::setFunctionReply(const QString &name, const QByteArray &body, int status)
{
    m_functionReplies.insert(name, FunctionReply{body, status});
}

void BackendPeer::answerFunction(QHttpServerResponder &responder, const QString &name)
{
    const FunctionReply reply = m_functionReplies.value(name, FunctionReply{QByteArrayLiteral("{}"), 200});
    responder.write(reply.body, "application/json", Status(reply.status));
}

int BackendPeer::releaseHeldFunctionReplies()
{
    auto held = std::exchange(m_heldFunctions, {});
    for (auto &[responder, name] : held)
        answerFunction(responder, name);
    return int(held.size());
}

QList<BackendPeer::Request> BackendPeer::functionRequests(const QString &name) const
{
    QList<Request> calls;
    for (const Request &request : m_requests) {
        if (request.method == "POST" && request.table == name && m_functionNames.contains(name))
            calls << request;
    }
    return calls;
}

void BackendPeer::acceptIdToken(const QString &provider, const QString &idToken, const User &user,
                                std::optional<QString> nonce)
{
    m_idTokens.insert(provider + QLatin1Char('/') + idToken, IdToken{user, std::move(nonce)});
    m_users.insert(user.email, user);
}

QUrl BackendPeer::callbackFor(const SignInLink &link)
{
    return QUrl(QStringLiteral("vostrel://auth-callback?code=") + link.code);
}

QJsonObject BackendPeer::issueSession(const User &user)
{
    ++m_issued;
    const QString access = QStringLiteral("access-%1").arg(m_issued);
    const QString refresh = QStringLiteral("refresh-%1").arg(m_issued);
    m_validTokens.insert(access, user);
    m_refreshTokens.insert(refresh, user);
    return QJsonObject{{QStringLiteral("access_token"), access},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                       {QStringLiteral("expires_in"), m_tokenLifetime},
                       {QStringLiteral("refresh_token"), refresh},
                       {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), user.id}, {QStringLiteral("email"), user.email}}}};
}

QList<BackendPeer::Request> BackendPeer::requestsTo(const QString &prefix) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (QString::fromUtf8(request.path).startsWith(prefix))
            found << request;
    }
    return found;
}

bool BackendPeer::isValidBearer(const QByteArray &authorization) const
{
    if (!authorization.startsWith("Bearer "))
        return false;
    const QString token = QString::fromUtf8(authorization.mid(7));
    return token == m_token || m_validTokens.contains(token);
}

bool BackendPeer::handleAuth(const QHttpServerRequest &request, QHttpServerResponder &responder, const QString &path,
                             const QByteArray &authorization)
{
    auto refuse = [&](int status, const QString &code, const QString &message) {
        reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("code"), status},
                                                   {QStringLiteral("error_code"), code},
                                                   {QStringLiteral("msg"), message}}),
              Status(status));
        return true;
    };
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QUrlQuery query(request.url());
    if (path == QLatin1String("/auth/v1/token") && request.method() == QHttpServerRequest::Method::Post) {
        const QString grant = query.queryItemValue(QStringLiteral("grant_type"));
        if (grant == QLatin1String("id_token")) {
            const auto it = m_idTokens.constFind(body.value(QLatin1String("provider")).toString() + QLatin1Char('/')
                                                 + body.value(QLatin1String("id_token")).toString());
            if (it == m_idTokens.cend())
                return refuse(400, QStringLiteral("bad_jwt"), QStringLiteral("Bad ID token"));
            if (it->nonce && body.value(QLatin1String("nonce")).toString() != *it->nonce)
                return refuse(400, QStringLiteral("bad_jwt"), QStringLiteral("Nonces mismatch"));
            reply(responder, QJsonDocument(issueSession(it->user)), Status::Ok);
            return true;
        }
        if (grant == QLatin1String("refresh_token")) {
            const QString token = body.value(QLatin1String("refresh_token")).toString();
            if (!m_refreshTokens.contains(token))
                return refuse(400, QStringLiteral("refresh_token_not_found"), QStringLiteral("Invalid Refresh Token"));
            const User user = m_refreshTokens.take(token); // rotated
            reply(responder, QJsonDocument(issueSession(user)), Status::Ok);
            return true;
        }
        if (grant == QLatin1String("pkce")) {
            const QString code = body.value(QLatin1String("auth_code")).toString();
            const QByteArray verifier = body.value(QLatin1String("code_verifier")).toString().toLatin1();
            const auto it = m_codes.constFind(code);
            const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                                              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
            if (it == m_codes.cend() || it->challenge != challenge)
                return refuse(400, QStringLiteral("flow_state_not_found"), QStringLiteral("invalid flow state, no valid flow state found"));
            const User user = m_codes.take(code).user;
            reply(responder, QJsonDocument(issueSession(user)), Status::Ok);
            return true;
        }
        return refuse(400, QStringLiteral("validation_failed"), QStringLiteral("unsupported grant type"));
    }
    if (path == QLatin1String("/auth/v1/otp") && request.method() == QHttpServerRequest::Method::Post) {
        const QString email = body.value(QLatin1String("email")).toString().trimmed().toLower();
        if (email.isEmpty() || !email.contains(QLatin1Char('@')))
            return refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Unable to validate email address: invalid format"));
        if (!m_users.contains(email)) {
            if (!body.value(QLatin1String("create_user")).toBool())
                return refuse(422, QStringLiteral("otp_disabled"), QStringLiteral("Signups not allowed for otp"));
            m_users.insert(email, User{QStringLiteral("00000000-0000-4000-8000-%1").arg(m_users.size() + 1, 12, 10, QLatin1Char('0')), email});
        }
        const QString code = QStringLiteral("code-%1").arg(m_links.size() + 1);
        m_codes.insert(code, PendingCode{m_users.value(email), body.value(QLatin1String("code_challenge")).toString()});
        m_links << SignInLink{email, query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded), code};
        reply(responder, QJsonDocument(QJsonObject()), Status::Ok);
        return true;
    }
    if (!isValidBearer(authorization))
        return refuse(401, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT"));
    const QString token = QString::fromUtf8(authorization.mid(7));
    if (path == QLatin1String("/auth/v1/logout") && request.method() == QHttpServerRequest::Method::Post) {
        ++m_logouts;
        m_validTokens.remove(token);
        responder.write(Status::NoContent);
        return true;
    }
    if (path == QLatin1String("/auth/v1/user/oauth/grants")) {
        if (request.method() == QHttpServerRequest::Method::Get) {
            QJsonArray grants;
            for (const QJsonObject &grant : m_grants)
                grants.append(grant);
            reply(responder, QJsonDocument(grants), Status::Ok);
            return true;
        }
        if (request.method() == QHttpServerRequest::Method::Delete) {
            const QString clientId = query.queryItemValue(QStringLiteral("client_id"), QUrl::FullyDecoded);
            const auto removed = m_grants.removeIf([&](const QJsonObject &grant) {
                return grant.value(QLatin1String("client")).toObject().value(QLatin1String("client_id")).toString()
                           .compare(clientId, Qt::CaseInsensitive) == 0;
            });
            if (removed == 0)
                return refuse(404, QStringLiteral("oauth_client_not_found"), QStringLiteral("no grant for this client"));
            responder.write(Status::NoContent);
            return true;
        }
    }
    static const QString authorizations = QStringLiteral("/auth/v1/oauth/authorizations/");
    if (const QString encoded = request.url().path(QUrl::FullyEncoded); encoded.startsWith(authorizations)) {
        const QStringList segments = encoded.mid(authorizations.size()).split(QLatin1Char('/'));
        const QString id = QUrl::fromPercentEncoding(segments.first().toUtf8());
        if (!m_authorizations.contains(id))
            return refuse(404, QStringLiteral("oauth_authorization_not_found"), QStringLiteral("authorization not found"));
        if (segments.size() == 1 && request.method() == QHttpServerRequest::Method::Get) {
            reply(responder, QJsonDocument(m_authorizations.value(id)), Status::Ok);
            return true;
        }
        if (segments.size() == 2 && segments[1] == QLatin1String("consent") && request.method() == QHttpServerRequest::Method::Post) {
            m_consentAnswers << id + QLatin1Char(' ') + body.value(QLatin1String("action")).toString();
            reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("redirect_url"), m_consentRedirect}}), Status::Ok);
            return true;
        }
    }
    if (path == QLatin1String("/auth/v1/user") && request.method() == QHttpServerRequest::Method::Get) {
        const User user = m_validTokens.value(token);
        reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("id"), user.id}, {QStringLiteral("email"), user.email}}), Status::Ok);
        return true;
    }
    return refuse(404, QStringLiteral("not_found"), QStringLiteral("no such route"));
}

void BackendPeer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
}

bool BackendPeer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    static const QString prefix = QStringLiteral("/rest/v1/");
    QByteArray method;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get: method = "GET"; break;
    case QHttpServerRequest::Method::Post: method = "POST"; break;
    case QHttpServerRequest::Method::Patch: method = "PATCH"; break;
    case QHttpServerRequest::Method::Delete: method = "DELETE"; break;
    default: method = "OTHER"; break;
    }
    const QUrlQuery query(request.url());
    static const QString functions = QStringLiteral("/functions/v1/");
    const bool isFunction = path.startsWith(functions) && method == "POST";
    const QString table = path.startsWith(prefix) ? path.mid(prefix.size())
                          : isFunction           ? path.mid(functions.size())
                                                 : QString();
    if (isFunction)
        m_functionNames.insert(table);
    Request recorded{method, table, query, request.body(), request.value("Prefer"), path.toUtf8()};
    recorded.encodedPath = request.url().path(QUrl::FullyEncoded).toUtf8();
    // By presence, so that a header sent empty is told from one not sent.
    for (const char *name : {"apikey", "Authorization", "X-Vostrel-Version", "Content-Type", "X-Firebase-AppCheck",
                             "x-upsert", "cache-control"}) {
        for (const auto &[key, value] : request.headers()) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                recorded.headers.insert(name, value);
                break;
            }
        }
    }
    m_requests << recorded;

    if (m_hangCount > 0) {
        --m_hangCount;
        m_hanging.push_back(std::move(responder));
        return true;
    }
    if (m_dropCount > 0) {
        --m_dropCount;
        m_hanging.push_back(std::move(responder)); // never written: the connection is gone
        socket->abort();
        return true;
    }
    if (m_failCount > 0) {
        --m_failCount;
        responder.write(QByteArrayLiteral("upstream failure"), "text/plain", Status(m_failStatus));
        return true;
    }
    if (path.startsWith(QLatin1String("/auth/v1/"))) {
        if (request.value("apikey") != m_apiKey.toUtf8()) {
            reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("message"), QStringLiteral("Invalid API key")}}),
                  Status::Unauthorized);
            return true;
        }
        return handleAuth(request, responder, path, request.value("Authorization"));
    }
    if (request.value("apikey") != m_apiKey.toUtf8() || !isValidBearer(request.value("Authorization"))) {
        reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("code"), QStringLiteral("PGRST301")},
                                                   {QStringLiteral("message"), QStringLiteral("JWT invalid")}}),
              Status::Unauthorized);
        return true;
    }
    if (isFunction) {
        if (m_holdFunctions) {
            m_heldFunctions.emplace_back(std::move(responder), table);
            return true;
        }
        answerFunction(responder, table);
        return true;
    }
    static const QString storage = QStringLiteral("/storage/v1/object/");
    if (path.startsWith(storage) && method == "GET") {
        const QString key = path.mid(storage.size());
        if (!m_objects.contains(key)) {
            reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("statusCode"), QStringLiteral("404")},
                                                       {QStringLiteral("error"), QStringLiteral("not_found")},
                                                       {QStringLiteral("message"), QStringLiteral("Object not found")}}),
                  Status::BadRequest);
            return true;
        }
        responder.write(m_objects.value(key), "application/octet-stream", Status::Ok);
        return true;
    }
    if (path.startsWith(storage) && method == "POST") {
        const QString key = path.mid(storage.size());
        for (auto it = m_objectRefusals.cbegin(); it != m_objectRefusals.cend(); ++it) {
            if (key.endsWith(it.key())) {
                reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("statusCode"), QString::number(it->status)},
                                                           {QStringLiteral("error"), QStringLiteral("refused")},
                                                           {QStringLiteral("message"), it->message}}),
                      Status(it->status));
                return true;
            }
        }
        m_objects.insert(key, request.body());
        reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("Key"), key}}), Status::Ok);
        return true;
    }
    if (table.isEmpty() || table.contains(QLatin1Char('/'))) {
        reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("code"), QStringLiteral("PGRST205")},
                                                   {QStringLiteral("message"), QStringLiteral("unknown table")}}),
              Status::NotFound);
        return true;
    }

    // Ids named by the filter count too, so a write of a row the peer lacks can be refused.
    QStringList filterIds;
    const QString idFilter = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    if (idFilter.startsWith(QLatin1String("eq.")))
        filterIds << idFilter.mid(3);
    else if (idFilter.startsWith(QLatin1String("in.")))
        filterIds << listValues(idFilter.mid(3));
    auto refusalFor = [&](QStringList ids) -> std::optional<Refusal> {
        ids << filterIds;
        for (const QString &id : ids) {
            auto it = m_refusals.constFind(table + QLatin1Char('/') + id);
            if (it != m_refusals.cend())
                return *it;
        }
        return std::nullopt;
    };
    auto refuseWith = [&](const Refusal &refusal) {
        reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("code"), refusal.code},
                                                   {QStringLiteral("message"), refusal.message},
                                                   {QStringLiteral("details"), QJsonValue::Null},
                                                   {QStringLiteral("hint"), QJsonValue::Null}}),
              Status(refusal.status));
    };

    if (method == "GET") {
        QList<QJsonObject> found = matching(table, query);
        const QString order = query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded);
        if (!order.isEmpty()) {
            const QString column = order.section(QLatin1Char('.'), 0, 0);
            const bool descending = order.endsWith(QLatin1String(".desc"));
            std::stable_sort(found.begin(), found.end(), [&](const QJsonObject &a, const QJsonObject &b) {
                return descending ? asText(a.value(column)) > asText(b.value(column))
                                  : asText(a.value(column)) < asText(b.value(column));
            });
        }
        const QString select = query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded);
        QJsonArray array;
        for (const QJsonObject &row : found) {
            if (select.isEmpty() || select == QLatin1String("*")) {
                array.append(row);
                continue;
            }
            QJsonObject picked;
            for (const QString &column : select.split(QLatin1Char(',')))
                picked.insert(column.trimmed(), row.value(column.trimmed()));
            array.append(picked);
        }
        reply(responder, QJsonDocument(array), Status::Ok);
        return true;
    }

    const QJsonDocument body = QJsonDocument::fromJson(request.body());
    if (method == "POST") {
        if (!body.isArray() && !body.isObject()) {
            reply(responder, QJsonDocument(QJsonObject{{QStringLiteral("code"), QStringLiteral("PGRST102")},
                                                       {QStringLiteral("message"), QStringLiteral("invalid body")}}),
                  Status::BadRequest);
            return true;
        }
        const QJsonArray rows = body.isArray() ? body.array() : QJsonArray{body.object()};
        QStringList ids;
        for (const QJsonValue &value : rows)
            ids << value.toObject().value(QLatin1String("id")).toString();
        if (auto refusal = refusalFor(ids)) {
            refuseWith(*refusal); // the statement fails as a whole
            return true;
        }
        for (const QJsonValue &value : rows)
            putRow(table, value.toObject());
        responder.write(Status::Created);
        return true;
    }
    if (method == "PATCH") {
        const QList<QJsonObject> targets = matching(table, query);
        QStringList ids;
        for (const QJsonObject &row : targets)
            ids << row.value(QLatin1String("id")).toString();
        if (auto refusal = refusalFor(ids)) {
            refuseWith(*refusal);
            return true;
        }
        for (const QString &id : ids) {
            QJsonObject changes = body.object();
            changes.insert(QStringLiteral("id"), id);
            putRow(table, changes);
        }
        responder.write(Status::NoContent);
        return true;
    }
    if (method == "DELETE") {
        const QList<QJsonObject> targets = matching(table, query);
        QStringList ids;
        for (const QJsonObject &row : targets)
            ids << row.value(QLatin1String("id")).toString();
        if (auto refusal = refusalFor(ids)) {
            refuseWith(*refusal);
            return true;
        }
        for (const QString &id : ids)
            deleteRow(table, id);
        responder.write(Status::NoContent);
        return true;
    }
    responder.write(Status::MethodNotAllowed);
    return true;
}
