#pragma once

#include "localruntime/adapters/rpcadapter.h"

#include <QtCore/QHash>

#include <chrono>
#include <optional>

namespace LocalRuntime {

// Drives "codex app-server" over JSON-RPC lines for one agent session: a thread that survives the
// process, one Codex turn per runtime turn, approvals put to the user. Main thread.
class CodexAdapter : public RPCAdapter<AgentRuntime::SteeringAdapter>
{
    Q_OBJECT
public:
    CodexAdapter(AgentRuntime::RuntimeSettings settings, std::optional<QString> threadId, AdapterHost &host,
                 QObject *parent = nullptr);
    ~CodexAdapter() override;

    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> prepare(AgentRuntime::RuntimeTurn turn) override;
    AgentRuntime::RuntimeEventStream send(AgentRuntime::RuntimeTurn turn) override;
    QCoro::Task<void> interrupt() override;
    QCoro::Task<void> shutdown() override;
    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> steer(QString text) override;

    std::optional<QString> threadId() const { return m_threadId; }

    // A Codex thread item as a runtime item; none for types the conversation does not show.
    static std::optional<AgentRuntime::RuntimeItem> runtimeItem(const JSONValue &item, bool isSubagent);
    // A command line without the shell wrapper Codex puts around it.
    static QString displayCommand(const QString &command);
    // The message inside an error text that is itself JSON, else the text.
    static QString readableError(const QString &text);
    static JSONValue::Object approvalAnswer(const QString &method, const JSONValue &params, bool allowed);

    static constexpr std::chrono::milliseconds interruptTimeout{5'000};
    static constexpr std::chrono::milliseconds turnIdWait{2'000};

private:
    QCoro::Task<Result> openThread(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<void> runTurn(AgentRuntime::RuntimeTurn turn);
    JSONValue::Object threadParameters(const AgentRuntime::RuntimeTurn &turn) const;

    void completeEnvironment(Environment &environment) const override;
    QCoro::Task<std::optional<AgentRuntime::RuntimeError>> greet(std::shared_ptr<RPCConnection> connection) override;
    void connectionDropped() override;
    void handleNotification(const QString &method, const JSONValue &params) override;
    void handleRequest(const RPCConnection::Request &request) override;
    void answerApproval(const JSONValue &id, const QString &method, const JSONValue &params, bool allowed) override;
    void handleItem(const JSONValue &params, bool completed, bool own);
    void handleSubagentActivity(const JSONValue &item, bool completed);
    void finishTurn(const JSONValue &turn);

    std::optional<QString> m_threadId;
    bool m_isThreadLoaded = false;
    bool m_isNewThread = false;
    std::optional<QString> m_turnId;
    std::optional<QString> m_turnError;
    QHash<QString, QString> m_subagentIds;
    QHash<QString, QString> m_subagentReports;
};

} // namespace LocalRuntime
