#pragma once

#include "localruntime/failure.h"
#include "localruntime/loopbackserver.h"

#include <QCoro/QCoroTask>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <memory>
#include <optional>

namespace LocalRuntime {

// Where one agent reaches the application's tools: its own URL and its own bearer token.
struct MCPEndpoint
{
    QString url;
    QString token;
    bool operator==(const MCPEndpoint &) const = default;
};

// Serves the application's tools to the local agents over MCP (JSON-RPC 2.0, one message per
// POST, every answer one JSON body) on a loopback server started on the first endpoint request.
// Every agent gets a token of its own, accepted only on its own path, so no agent can call tools
// as another. Main thread.
class ToolServer : public QObject
{
    Q_OBJECT

public:
    struct Tool
    {
        QString name;
        QString description;
        QString inputSchema; // JSON Schema text
    };
    struct Result
    {
        QString text;
        bool endsTurn = false;
    };
    // The server's view of the application's toolbox. A failed call carries the text the agent
    // is shown.
    class Toolbox
    {
    public:
        virtual ~Toolbox() = default;
        virtual QCoro::Task<QList<Tool>> listTools() = 0;
        virtual QCoro::Task<std::expected<Result, QString>> callTool(QString name, QByteArray arguments,
                                                                      std::optional<QString> agentId) = 0;
    };
    // Wraps any toolbox with the same two operations (its tools with name, description and
    // schema; its results with text and ends-turn flag; its errors with a description).
    template<typename T>
    static std::shared_ptr<Toolbox> wrap(std::shared_ptr<T> toolbox);

    explicit ToolServer(std::shared_ptr<Toolbox> toolbox, QObject *parent = nullptr);
    ~ToolServer() override;

    // Starts the server when needed and answers the agent's endpoint. A failed start is retried
    // at the next call.
    QCoro::Task<std::expected<MCPEndpoint, Failure>> endpoint(QString agentId);
    // The MCP handling of one request.
    QCoro::Task<LoopbackServer::Response> respond(LoopbackServer::Request request);
    // The agent no longer needs its endpoint: its token stops working, and with no agent left the
    // server stops listening until the next endpoint request.
    void releaseEndpoint(const QString &agentId);
    // Stops serving; the next endpoint request starts again.
    void stop();
    bool isServing() const;
    LoopbackServer *server() const { return m_server; }

    // The "mcpServers" document for an agent's configuration. The token is never in it: agents
    // expand ${VOSTREL_MCP_TOKEN} from their environment.
    static QString mcpServersJSON(const QString &url, const std::optional<QString> &computerUseExecutable = std::nullopt);

private:
    bool authorize(const QString &path, const QByteArray &presented) const;

    std::shared_ptr<Toolbox> m_toolbox;
    LoopbackServer *m_server = nullptr;
    QUrl m_base;
    // Path segment of the agent (as in its URL) to its token.
    QHash<QString, QString> m_tokens;
};

namespace Detail {

template<typename T>
class WrappedToolbox final : public ToolServer::Toolbox
{
public:
    explicit WrappedToolbox(std::shared_ptr<T> toolbox) : m_toolbox(std::move(toolbox)) {}
    QCoro::Task<QList<ToolServer::Tool>> listTools() override
    {
        std::shared_ptr<T> toolbox = m_toolbox;
        auto task = toolbox->listTools();
        const auto tools = co_await task;
        QList<ToolServer::Tool> converted;
        for (const auto &tool : tools)
            converted.append(ToolServer::Tool{tool.name, tool.description, tool.inputSchema});
        co_return converted;
    }
    QCoro::Task<std::expected<ToolServer::Result, QString>> callTool(QString name, QByteArray arguments,
                                                                      std::optional<QString> agentId) override
    {
        std::shared_ptr<T> toolbox = m_toolbox;
        auto task = toolbox->callTool(std::move(name), std::move(arguments), std::move(agentId));
        const auto result = co_await task;
        if (!result)
            co_return std::unexpected(result.error().description());
        co_return ToolServer::Result{result->text, result->endsTurn};
    }

private:
    std::shared_ptr<T> m_toolbox;
};

} // namespace Detail

template<typename T>
std::shared_ptr<ToolServer::Toolbox> ToolServer::wrap(std::shared_ptr<T> toolbox)
{
    return std::make_shared<Detail::WrappedToolbox<T>>(std::move(toolbox));
}

} // namespace LocalRuntime
