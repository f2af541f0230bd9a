#pragma once

#include "localruntime/adapters/rpcadapter.h"

#include "runtime/runtimeeffort.h"

#include <QtCore/QHash>

#include <chrono>
#include <optional>

namespace LocalRuntime {

// Drives "cursor-agent acp" (the Agent Client Protocol, JSON-RPC 2.0 lines) for one agent
// session. It takes no steering: a prompt typed during a turn waits. Main thread.
class CursorAdapter : public RPCAdapter<AgentRuntime::HarnessAdapter>
{
    Q_OBJECT
public:
    CursorAdapter(AgentRuntime::RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host,
                  QObject *parent = nullptr);
    ~CursorAdapter() override;

    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> prepare(AgentRuntime::RuntimeTurn turn) override;
    AgentRuntime::RuntimeEventStream send(AgentRuntime::RuntimeTurn turn) override;
    QCoro::Task<void> interrupt() override;

    std::optional<QString> sessionId() const { return m_sessionId; }

    static AgentRuntime::RuntimeItem toolItem(const JSONValue::Object &call);
    static JSONValue::Object permissionResult(const QString &method, const JSONValue &params, bool allow);
    // The offered effort value closest to the wanted one without going over it (else the lowest).
    static std::optional<QString> chooseEffort(const QStringList &offered, AgentRuntime::RuntimeEffort wanted);

private:
    QCoro::Task<Result> openSession();
    QCoro::Task<Result> applyTurnOptions(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<Answer> setConfigOption(QString id, QString value);
    QCoro::Task<Result> prepareAll(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<void> runTurn(AgentRuntime::RuntimeTurn turn);
    std::optional<QString> currentValue(const QString &id) const;
    void takeConfigOptions(const JSONValue &result);
    JSONValue::Object sessionParameters() const;

    void completeEnvironment(Environment &environment) const override;
    QCoro::Task<std::optional<AgentRuntime::RuntimeError>> greet(std::shared_ptr<RPCConnection> connection) override;
    void connectionDropped() override;
    void handleNotification(const QString &method, const JSONValue &params) override;
    void handleRequest(const RPCConnection::Request &request) override;
    void answerApproval(const JSONValue &id, const QString &method, const JSONValue &params, bool allowed) override;

    std::optional<QString> m_sessionId;
    bool m_isSessionLoaded = false;
    bool m_isNewSession = false;
    bool m_isReplaying = false;
    JSONValue::Array m_configOptions;
    QHash<QString, JSONValue::Object> m_toolCalls;
    qint64 m_textSegment = 0;
};

} // namespace LocalRuntime
