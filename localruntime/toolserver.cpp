#include "localruntime/toolserver.h"

#include "localruntime/jsonvalue.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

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
    const auto parsed = JSONValue::parse(*request.body);
    if (!parsed || !parsed->isObject() || !(*parsed)[QStringLiteral("method")].isString())
        co_return invalid();
    const JSONValue &message = *parsed;
    const JSONValue id = message[QStringLiteral("id")];
    if (id.isNull())
        co_return LoopbackServer::Response::json(202, {});

    const QString method = *message[QStringLiteral("method")].string();
    const JSONValue params = message[QStringLiteral("params")];
    QJsonObject answer{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id.toJson()}};

    if (method == QStringLiteral("initialize")) {
        const QString version = params[QStringLiteral("protocolVersion")].string().value_or(QStringLiteral("2025-06-18"));
        answer.insert(QStringLiteral("result"),
                      QJsonObject{{QStringLiteral("protocolVersion"), version},
                                  {QStringLiteral("capabilities"),
                                   QJsonObject{{QStringLiteral("tools"), QJsonObject{{QStringLiteral("listChanged"), false}}}}},
                                  {QStringLiteral("serverInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Vostrel")},
                                                                             {QStringLiteral("version"), QStringLiteral("1.0")}}}});
    } else if (method == QStringLiteral("ping")) {
        answer.insert(QStringLiteral("result"), QJsonObject{});
    } else if (method == QStringLiteral("tools/list")) {
        std::shared_ptr<Toolbox> toolbox = m_toolbox;
        auto task = toolbox->listTools();
        const QList<Tool> tools = co_await task;
        QJsonArray entries;
        for (const Tool &tool : tools)
            entries.append(toolEntry(tool));
        answer.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("tools"), entries}});
    } else if (method == QStringLiteral("tools/call")) {
        QByteArray arguments = "{}";
        const JSONValue given = params[QStringLiteral("arguments")];
        if (given.isObject() || given.isArray())
            arguments = given.serialize();
        const QString name = params[QStringLiteral("name")].string().value_or(QString());
        std::shared_ptr<Toolbox> toolbox = m_toolbox;
        auto task = toolbox->callTool(name, arguments, agentId);
        const auto result = co_await task;
        QJsonObject content;
        if (result) {
            content = QJsonObject{
                {QStringLiteral("content"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                                   {QStringLiteral("text"), result->text}}}},
                {QStringLiteral("isError"), false},
                {QStringLiteral("_meta"), QJsonObject{{QStringLiteral("claude/endTurn"), result->endsTurn}}}};
        } else {
            content = QJsonObject{
                {QStringLiteral("content"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                                   {QStringLiteral("text"), result.error()}}}},
                {QStringLiteral("isError"), true}};
        }
        answer.insert(QStringLiteral("result"), content);
    } else {
        answer.insert(QStringLiteral("error"),
                      QJsonObject{{QStringLiteral("code"), -32601},
                                  {QStringLiteral("message"), QString(QStringLiteral("Method not found: ") + method)}});
    }
    co_return LoopbackServer::Response::json(200, compact(answer));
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
