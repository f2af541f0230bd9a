#include "localruntime/adapters/rpcadapter.h"

#include "localruntime/adapters/workingfolder.h"
#include "localruntime/streamprocess.h"

#include <QtCore/QPointer>

namespace LocalRuntime {

using namespace AgentRuntime;

template<typename Interface>
RPCAdapter<Interface>::RPCAdapter(RuntimeSettings settings, AdapterHost &host, Child child, QObject *parent)
    : Interface(parent),
      m_settings(std::move(settings)),
      m_host(host),
      m_workspace(host.agentDirectory(m_settings.agentId).value_or(QString())),
      m_child(std::move(child))
{
}

template<typename Interface>
RPCAdapter<Interface>::~RPCAdapter() = default;

template<typename Interface>
QCoro::Task<RpcAnswer> RPCAdapter<Interface>::ask(QString method, JSONValue::Object params,
                                                  std::optional<std::chrono::milliseconds> timeout)
{
    co_return co_await askConnection(m_connection, method, params, timeout, m_child.notRunningText);
}

template<typename Interface>
void RPCAdapter<Interface>::reply(const JSONValue &id, const JSONValue::Object &result)
{
    if (!m_connection)
        return;
    JSONValue::Object message;
    message.insert(QStringLiteral("id"), id);
    message.insert(QStringLiteral("result"), result);
    (void)m_connection->send(message);
}

template<typename Interface>
QCoro::Task<void> RPCAdapter<Interface>::dropConnection(std::shared_ptr<RPCConnection> connection)
{
    if (connection)
        co_await connection->close();
}

template<typename Interface>
QCoro::Task<typename RPCAdapter<Interface>::Result> RPCAdapter<Interface>::launch()
{
    QPointer<RPCAdapter> self(this);
    if (m_connection && m_connection->process().isRunning())
        co_return Result{};
    const std::optional<QString> executable = m_host.executablePath(m_child.harness);
    if (!executable)
        co_return std::unexpected(RuntimeError(RuntimeFailure::needsSetup(m_child.harness)));
    if (m_workspace.isEmpty())
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(invalidAgentFolderText())));
    std::optional<AdapterEndpoint> endpoint;
    if (m_host.endpoint)
        endpoint = co_await m_host.endpoint(m_settings.agentId);
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    m_mcp = endpoint;
    if (auto prepared = prepareAgentFolder(m_workspace, endpoint, m_settings.systemPrompt, m_settings.skills); !prepared)
        co_return std::unexpected(toRuntimeError(prepared.error()));
    Environment environment = m_host.cli.environment();
    completeEnvironment(environment);
    auto process = std::make_shared<StreamProcess>(*executable, m_child.arguments, environment, m_workspace, *m_host.reaper);
    auto connection = std::make_shared<RPCConnection>(process, m_child.includesVersion);
    RPCConnection *raw = connection.get();
    connection->onNotification = [self](const QString &method, const JSONValue &params) {
        if (self)
            self->handleNotification(method, params);
    };
    connection->onRequest = [self](const RPCConnection::Request &request) {
        if (self)
            self->handleRequest(request);
    };
    connection->onClose = [self, raw](const std::optional<QString> &reason) {
        if (self)
            self->handleClose(reason, raw);
    };
    if (auto started = connection->start(); !started) {
        co_await process->stop();
        co_return std::unexpected(toRuntimeError(started.error()));
    }
    const std::shared_ptr<RPCConnection> previous = std::exchange(m_connection, connection);
    connectionDropped();
    if (previous)
        dropConnection(previous);

    const std::optional<RuntimeError> failure = co_await greet(connection);
    if (!self)
        co_return std::unexpected(RuntimeError::cancelled());
    if (!failure)
        co_return Result{};
    if (m_connection == connection)
        m_connection.reset();
    co_await dropConnection(connection);
    co_return std::unexpected(*failure);
}

template<typename Interface>
QCoro::Task<void> RPCAdapter<Interface>::shutdown()
{
    const std::shared_ptr<RPCConnection> connection = std::exchange(m_connection, nullptr);
    connectionDropped();
    // The stream ends before the child is waited for: a child that ignores SIGTERM takes seconds.
    endStream(std::nullopt);
    co_await dropConnection(connection);
}

template<typename Interface>
QCoro::Task<void> RPCAdapter<Interface>::awaitInterruption()
{
    QPointer<RPCAdapter> self(this);
    const bool finished = co_await m_channel.waitUntilFinished(interruptGrace);
    if (!self || finished)
        co_return;
    co_await shutdown();
}

template<typename Interface>
void RPCAdapter<Interface>::handleClose(const std::optional<QString> &reason, RPCConnection *closing)
{
    if (closing != m_connection.get())
        return;
    const std::shared_ptr<RPCConnection> gone = std::exchange(m_connection, nullptr);
    connectionDropped();
    endStream(RuntimeError(RuntimeFailure::message(reason.value_or(m_child.stoppedText))));
    // Released later: this runs inside the connection's own close handling.
    QMetaObject::invokeMethod(this, [gone]() {}, Qt::QueuedConnection);
}

template<typename Interface>
RuntimeApproval RPCAdapter<Interface>::holdApproval(const RPCConnection::Request &request, std::optional<QString> itemId,
                                                    QString title)
{
    const quint64 key = ++m_nextApproval;
    m_openApprovals.insert(key, OpenApproval{request.id, request.method, request.params});
    QPointer<RPCAdapter> self(this);
    return RuntimeApproval(std::move(itemId), std::move(title), [self, key](bool allowed) {
        if (!self)
            return;
        // Declined already when its turn ended.
        const auto open = self->m_openApprovals.find(key);
        if (open == self->m_openApprovals.end())
            return;
        const OpenApproval pending = *open;
        self->m_openApprovals.erase(open);
        self->answerApproval(pending.id, pending.method, pending.params, allowed);
    });
}

template<typename Interface>
void RPCAdapter<Interface>::endStream(std::optional<RuntimeError> error)
{
    const auto open = std::exchange(m_openApprovals, {});
    for (const OpenApproval &approval : open)
        answerApproval(approval.id, approval.method, approval.params, false);
    m_channel.finish(std::move(error));
}

template class RPCAdapter<HarnessAdapter>;
template class RPCAdapter<SteeringAdapter>;

} // namespace LocalRuntime
