#include "backendpeer.h"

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
    m_requests << Request{method, table, query, request.body(), request.value("Prefer")};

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
    if (request.value("apikey") != m_apiKey.toUtf8() || request.value("Authorization") != "Bearer " + m_token.toUtf8()) {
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
                picked.insert(column, row.value(column));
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
