#pragma once

#include "localruntime/adapters/adapterhost.h"
#include "localruntime/adapters/rpcanswer.h"
#include "localruntime/adapters/turnstream.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/rpcconnection.h"

#include "runtime/harnessadapter.h"
#include "runtime/runtimesettings.h"

#include <QtCore/QHash>

#include <memory>
#include <optional>

namespace LocalRuntime {

// Drives "cursor-agent acp" (the Agent Client Protocol, JSON-RPC 2.0 lines) for one agent
// session. It takes no steering: a prompt typed during a turn waits. Main thread.
class CursorAdapter : public AgentRuntime::HarnessAdapter
{
    Q_OBJECT
public:
    CursorAdapter(AgentRuntime::RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host,
                  QObject *parent = nullptr);
    ~CursorAdapter() override;

    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> prepare(AgentRuntime::RuntimeTurn turn) override;
    AgentRuntime::RuntimeEventStream send(AgentRuntime::RuntimeTurn turn) override;
    QCoro::Task<void> interrupt() override;
    QCoro::Task<void> shutdown() override;

    std::optional<QString> sessionId() const { return m_sessionId; }
    bool hasConnection() const { return bool(m_connection); }

    static AgentRuntime::RuntimeItem toolItem(const JSONValue::Object &call);
    static JSONValue::Object permissionResult(const QString &method, const JSONValue &params, bool allow);
    // The offered effort value closest to the wanted one without going over it (else the lowest).
    static std::optional<QString> chooseEffort(const QStringList &offered, AgentRuntime::RuntimeEffort wanted);

    static constexpr std::chrono::milliseconds initializeTimeout{30'000};
    static constexpr std::chrono::milliseconds interruptGrace{5'000};

private:
    using Result = std::expected<void, AgentRuntime::RuntimeError>;
    using Answer = RpcAnswer;

    QCoro::Task<Result> launch();
    QCoro::Task<Result> openSession();
    QCoro::Task<Result> applyTurnOptions(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<Answer> setConfigOption(QString id, QString value);
    QCoro::Task<Result> prepareAll(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<void> runTurn(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<Answer> ask(QString method, JSONValue::Object params, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<void> dropConnection(std::shared_ptr<RPCConnection> connection);
    std::optional<QString> currentValue(const QString &id) const;
    void takeConfigOptions(const JSONValue &result);
    JSONValue::Object sessionParameters() const;

    void handleClose(const std::optional<QString> &diagnostic, RPCConnection *closing);
    void handleNotification(const QString &method, const JSONValue &params);
    void handleRequest(const RPCConnection::Request &request);
    void reply(const JSONValue &id, const JSONValue::Object &result);
    // Ends the turn's stream; permission requests still open are rejected so the agent never waits.
    void endStream(std::optional<AgentRuntime::RuntimeError> error);

    struct OpenApproval
    {
        JSONValue id;
        JSONValue params;
    };

    AgentRuntime::RuntimeSettings m_settings;
    AdapterHost &m_host;
    QString m_workspace;
    TurnStream m_channel;
    std::shared_ptr<RPCConnection> m_connection;
    std::optional<AdapterEndpoint> m_mcp;
    std::optional<QString> m_sessionId;
    bool m_isSessionLoaded = false;
    bool m_isNewSession = false;
    bool m_isReplaying = false;
    bool m_isInterrupting = false;
    JSONValue::Array m_configOptions;
    QHash<QString, JSONValue::Object> m_toolCalls;
    qint64 m_textSegment = 0;
    quint64 m_nextApproval = 0;
    QHash<quint64, OpenApproval> m_openApprovals;
};

} // namespace LocalRuntime
