#include "localruntime/toolserver.h"

#include "localruntime/jsonvalue.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <cmath>

namespace LocalRuntime {

namespace {

QString freshToken()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
           + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject toolEntry(const ToolServer::Tool &tool)
{
    QJsonValue schema = QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}};
    const QJsonDocument parsed = QJsonDocument::fromJson(tool.inputSchema.toUtf8());
    if (parsed.isObject())
        schema = parsed.object();
    else if (parsed.isArray())
        schema = parsed.array();
    return QJsonObject{{QStringLiteral("name"), tool.name},
                       {QStringLiteral("description"), tool.description},
                       {QStringLiteral("inputSchema"), schema}};
}

const QString mcpPrefix = QStringLiteral("/mcp/");

// The answers are written as text, byte for byte what Qt's compact JSON writer makes of the same
// document (members in key order), at a fraction of the cost of building the document.

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8, and a
// surrogate without its partner as a \u escape.
void appendString(QByteArray &out, QStringView text)
{
    out.append('"');
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at != end) {
        const char16_t c = *at++;
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                out.append(char(c));
                continue;
            }
            out.append('\\');
            switch (c) {
            case u'"': out.append('"'); break;
            case u'\\': out.append('\\'); break;
            case u'\b': out.append('b'); break;
            case u'\f': out.append('f'); break;
            case u'\n': out.append('n'); break;
            case u'\r': out.append('r'); break;
            case u'\t': out.append('t'); break;
            default:
                out.append("u00", 3).append(hexDigit(c >> 4)).append(hexDigit(c & 0xf));
            }
        } else if (c < 0x800) {
            out.append(char(0xc0 | (c >> 6))).append(char(0x80 | (c & 0x3f)));
        } else if (!QChar::isSurrogate(c)) {
            out.append(char(0xe0 | (c >> 12))).append(char(0x80 | ((c >> 6) & 0x3f))).append(char(0x80 | (c & 0x3f)));
        } else if (QChar::isHighSurrogate(c) && at != end && QChar::isLowSurrogate(*at)) {
            const char32_t point = QChar::surrogateToUcs4(c, *at++);
            out.append(char(0xf0 | (point >> 18)))
                .append(char(0x80 | ((point >> 12) & 0x3f)))
                .append(char(0x80 | ((point >> 6) & 0x3f)))
                .append(char(0x80 | (point & 0x3f)));
        } else {
            out.append("\\u", 2)
                .append(hexDigit(c >> 12))
                .append(hexDigit((c >> 8) & 0xf))
                .append(hexDigit((c >> 4) & 0xf))
                .append(hexDigit(c & 0xf));
        }
    }
    out.append('"');
}

// A request's id as it is echoed: strings and whole numbers directly, anything else through
// the JSON writer.
void appendId(QByteArray &out, const JSONValue &id)
{
    if (const std::optional<QString> text = id.string()) {
        appendString(out, *text);
        return;
    }
    constexpr double exact = 9007199254740992.0; // 2^53
    if (const std::optional<double> number = id.number();
        number && *number == std::trunc(*number) && std::abs(*number) <= exact && !(*number == 0 && std::signbit(*number))) {
        out.append(QByteArray::number(qint64(*number)));
        return;
    }
    out.append(id.serialize());
}

// {"id":…,"jsonrpc":"2.0","result":…}
QByteArray resultAnswer(const JSONValue &id, QByteArrayView result)
{
    QByteArray out;
    out.reserve(64 + result.size());
    out.append(R"({"id":)");
    appendId(out, id);
    out.append(R"(,"jsonrpc":"2.0","result":)").append(result).append('}');
    return out;
}

// {"content":[{"text":…,"type":"text"}],…} with the error flag and, for a result, whether it
// ends the turn.
QByteArray callResult(const QString &text, bool isError, bool endsTurn)
{
    QByteArray out;
    out.reserve(96 + text.size());
    if (!isError)
        out.append(endsTurn ? R"({"_meta":{"claude/endTurn":true},)" : R"({"_meta":{"claude/endTurn":false},)");
    else
        out.append('{');
    out.append(R"("content":[{"text":)");
    appendString(out, text);
    out.append(isError ? R"(,"type":"text"}],"isError":true})" : R"(,"type":"text"}],"isError":false})");
    return out;
}

} // namespace

ToolServer::ToolServer(std::shared_ptr<Toolbox> toolbox, QObject *parent)
    : QObject(parent)
    , m_toolbox(std::move(toolbox))
{
}

ToolServer::~ToolServer()
{
    stop();
}

bool ToolServer::isServing() const
{
    return m_server && m_server->isListening();
}

void ToolServer::stop()
{
    if (m_server) {
        m_server->stop();
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_base = QUrl();
    m_tokens.clear();
}

void ToolServer::releaseEndpoint(const QString &agentId)
{
    m_tokens.remove(QString::fromLatin1(QUrl::toPercentEncoding(agentId)));
    if (m_tokens.isEmpty())
        stop();
}

QCoro::Task<std::expected<MCPEndpoint, Failure>> ToolServer::endpoint(QString agentId)
{
    if (!m_server) {
        QPointer<ToolServer> self(this);
        auto *server = new LoopbackServer(
            [self](LoopbackServer::Request request, CancellationToken) -> QCoro::Task<LoopbackServer::Response> {
                if (!self)
                    co_return LoopbackServer::Response::error(503, QStringLiteral("Vostrel's tools are unavailable."));
                auto task = self->respond(std::move(request));
                co_return co_await task;
            },
            this);
        server->setAuthorizer([self](const QString &path, const QByteArray &presented) {
            return self && self->authorize(path, presented);
        });
        const auto base = server->start();
        if (!base) {
            delete server;
            co_return std::unexpected(base.error());
        }
        m_server = server;
        m_base = *base;
    }
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(agentId));
    auto token = m_tokens.find(segment);
    if (token == m_tokens.end())
        token = m_tokens.insert(segment, freshToken());
    co_return MCPEndpoint{m_base.toString() + mcpPrefix + segment, token.value()};
}

bool ToolServer::authorize(const QString &path, const QByteArray &presented) const
{
    // An agent's token opens only its own path; anything else needs the server's own token, which
    // no agent is given.
    QByteArray expected;
    if (path.startsWith(mcpPrefix) && path.size() > mcpPrefix.size()) {
        const auto token = m_tokens.constFind(path.mid(mcpPrefix.size()));
        if (token == m_tokens.constEnd())
            return false;
        expected = token.value().toUtf8();
    } else if (m_server) {
        expected = m_server->token().toUtf8();
    }
    return !expected.isEmpty() && LoopbackServer::constantTimeEquals(presented, expected);
}

QCoro::Task<LoopbackServer::Response> ToolServer::respond(LoopbackServer::Request request)
{
    if (request.path != QStringLiteral("/mcp") && !request.path.startsWith(mcpPrefix))
        co_return LoopbackServer::Response::error(404, QStringLiteral("Not found."));
    if (request.method != QStringLiteral("POST"))
        co_return LoopbackServer::Response::error(405, QStringLiteral("Method not allowed."));
    std::optional<QString> agentId;
    if (request.path.startsWith(mcpPrefix))
        agentId = request.path.mid(mcpPrefix.size());

    const auto invalid = []() { return LoopbackServer::Response::error(400, QStringLiteral("Invalid request.")); };
    if (!request.body)
        co_return invalid();
    // Read as JSONValue::parse reads a text (the one element of an array), but only the id and
    // the arguments become JSON values: converting every message whole cost as much as reading it.
    QByteArray wrapped;
    wrapped.reserve(request.body->size() + 2);
    wrapped.append('[').append(*request.body).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        co_return invalid();
    const QJsonValue parsed = document.array().at(0);
    const QJsonValue methodValue = parsed[QLatin1String("method")];
    if (!parsed.isObject() || !methodValue.isString())
        co_return invalid();
    const JSONValue id = JSONValue::fromJson(parsed[QLatin1String("id")]);
    if (id.isNull())
        co_return LoopbackServer::Response::json(202, {});

    const QString method = methodValue.toString();
    const QJsonValue params = parsed[QLatin1String("params")];
    const auto text = [&params](QLatin1String key) -> std::optional<QString> {
        const QJsonValue value = params[key];
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };

    if (method == QStringLiteral("tools/call")) {
        QByteArray arguments = "{}";
        const QJsonValue given = params[QLatin1String("arguments")];
        if (given.isObject() || given.isArray()) {
            const bool empty = given.isObject() ? given.toObject().isEmpty() : given.toArray().isEmpty();
            arguments = !empty ? JSONValue::fromJson(given).serialize() : given.isObject() ? "{}" : "[]";
        }
        const QString name = text(QLatin1String("name")).value_or(QString());
        std::shared_ptr<Toolbox> toolbox = m_toolbox;
        auto task = toolbox->callTool(name, arguments, agentId);
        const auto result = co_await task;
        co_return LoopbackServer::Response::json(200, resultAnswer(id, result ? callResult(result->text, false, result->endsTurn)
                                                                             : callResult(result.error(), true, false)));
    }
    if (method == QStringLiteral("ping"))
        co_return LoopbackServer::Response::json(200, resultAnswer(id, "{}"));
    if (method == QStringLiteral("initialize")) {
        const QString version = text(QLatin1String("protocolVersion")).value_or(QStringLiteral("2025-06-18"));
        QByteArray result = R"({"capabilities":{"tools":{"listChanged":false}},"protocolVersion":)";
        appendString(result, version);
        result.append(R"(,"serverInfo":{"name":"Vostrel","version":"1.0"}})");
        co_return LoopbackServer::Response::json(200, resultAnswer(id, result));
    }
    if (method == QStringLiteral("tools/list")) {
        std::shared_ptr<Toolbox> toolbox = m_toolbox;
        auto task = toolbox->listTools();
        const QList<Tool> tools = co_await task;
        QJsonArray entries;
        for (const Tool &tool : tools)
            entries.append(toolEntry(tool));
        co_return LoopbackServer::Response::json(200, resultAnswer(id, compact(QJsonObject{{QStringLiteral("tools"), entries}})));
    }
    QByteArray answer = R"({"error":{"code":-32601,"message":)";
    appendString(answer, QString(QStringLiteral("Method not found: ") + method));
    answer.append(R"(},"id":)");
    appendId(answer, id);
    answer.append(R"(,"jsonrpc":"2.0"})");
    co_return LoopbackServer::Response::json(200, answer);
}

QString ToolServer::mcpServersJSON(const QString &url, const std::optional<QString> &computerUseExecutable)
{
    QJsonObject servers{{QStringLiteral("vostrel"),
                         QJsonObject{{QStringLiteral("type"), QStringLiteral("http")},
                                     {QStringLiteral("url"), url},
                                     {QStringLiteral("headers"),
                                      QJsonObject{{QStringLiteral("Authorization"), QStringLiteral("Bearer ${VOSTREL_MCP_TOKEN}")}}}}}};
    if (computerUseExecutable) {
        servers.insert(QStringLiteral("open_computer_use"),
                       QJsonObject{{QStringLiteral("type"), QStringLiteral("stdio")},
                                   {QStringLiteral("command"), *computerUseExecutable},
                                   {QStringLiteral("args"), QJsonArray{QStringLiteral("mcp")}},
                                   {QStringLiteral("env"), QJsonObject{{QStringLiteral("OPEN_COMPUTER_USE_DISABLE_APP_AGENT_PROXY"),
                                                                        QStringLiteral("1")}}}});
    }
    return QString::fromUtf8(compact(QJsonObject{{QStringLiteral("mcpServers"), servers}}));
}

} // namespace LocalRuntime
