#pragma once

#include "localruntime/adapters/adapterhost.h"
#include "localruntime/adapters/rpcanswer.h"
#include "localruntime/adapters/turnstream.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/rpcconnection.h"

#include "runtime/harnessadapter.h"
#include "runtime/runtimeapproval.h"
#include "runtime/runtimeharness.h"
#include "runtime/runtimesettings.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace LocalRuntime {

// What the adapters of the harnesses spoken to in JSON-RPC lines (Codex, Cursor) share: the
// child, launched on demand in the agent's working folder with the tool server's endpoint; the
// running turn's stream; and the child's approval requests, which wait on the user until the
// turn ends and are declined then. `Interface` is the adapter interface the harness offers
// (with steering or without). Main thread.
template<typename Interface>
class RPCAdapter : public Interface
{
public:
    ~RPCAdapter() override;

    // Ends the session: the turn's stream ends first, then the child is stopped.
    QCoro::Task<void> shutdown() override;

    bool hasConnection() const { return bool(m_connection); }

    static constexpr std::chrono::milliseconds initializeTimeout{30'000};
    static constexpr std::chrono::milliseconds interruptGrace{5'000};

protected:
    using Result = std::expected<void, AgentRuntime::RuntimeError>;
    using Answer = RpcAnswer;

    // The harness's child: its program, its arguments, whether its JSON-RPC messages carry
    // "jsonrpc", and the sentences for a child that is not running and one that stopped.
    struct Child
    {
        AgentRuntime::RuntimeHarness harness;
        QStringList arguments;
        bool includesVersion = false;
        QString notRunningText;
        QString stoppedText;
    };

    RPCAdapter(AgentRuntime::RuntimeSettings settings, AdapterHost &host, Child child, QObject *parent);

    // Starts the child unless it runs and greets it; a child that cannot be greeted is stopped.
    QCoro::Task<Result> launch();
    QCoro::Task<Answer> ask(QString method, JSONValue::Object params, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Answers one of the child's requests.
    void reply(const JSONValue &id, const JSONValue::Object &result);
    static QCoro::Task<void> dropConnection(std::shared_ptr<RPCConnection> connection);
    // Waits for the interrupted turn's stream to end; a child that does not end it within the
    // grace is shut down.
    QCoro::Task<void> awaitInterruption();

    // Keeps the child's approval request open and gives it to the user: the answer goes back
    // once, unless the turn ended first and declined it.
    AgentRuntime::RuntimeApproval holdApproval(const RPCConnection::Request &request, std::optional<QString> itemId,
                                               QString title);
    // Ends the turn's stream; approvals still open are declined so the child never waits for them.
    void endStream(std::optional<AgentRuntime::RuntimeError> error);

    // The variables the harness needs beyond the command-line environment (the endpoint is known).
    virtual void completeEnvironment(Environment &environment) const = 0;
    // The child's greeting on a new connection; a failure, or none when the child is ready.
    virtual QCoro::Task<std::optional<AgentRuntime::RuntimeError>> greet(std::shared_ptr<RPCConnection> connection) = 0;
    // The connection is gone or replaced: what was loaded on it is no longer.
    virtual void connectionDropped() = 0;
    virtual void handleNotification(const QString &method, const JSONValue &params) = 0;
    virtual void handleRequest(const RPCConnection::Request &request) = 0;
    // The answer to an approval request in the harness's form.
    virtual void answerApproval(const JSONValue &id, const QString &method, const JSONValue &params, bool allowed) = 0;

    AgentRuntime::RuntimeSettings m_settings;
    AdapterHost &m_host;
    QString m_workspace;
    TurnStream m_channel;
    std::shared_ptr<RPCConnection> m_connection;
    std::optional<AdapterEndpoint> m_mcp;
    bool m_isInterrupting = false;

private:
    void handleClose(const std::optional<QString> &reason, RPCConnection *closing);

    struct OpenApproval
    {
        JSONValue id;
        QString method;
        JSONValue params;
    };

    Child m_child;
    quint64 m_nextApproval = 0;
    QHash<quint64, OpenApproval> m_openApprovals;
};

extern template class RPCAdapter<AgentRuntime::HarnessAdapter>;
extern template class RPCAdapter<AgentRuntime::SteeringAdapter>;

} // namespace LocalRuntime
