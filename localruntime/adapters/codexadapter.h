#pragma once

#include "localruntime/adapters/adapterhost.h"
#include "localruntime/adapters/rpcanswer.h"
#include "localruntime/adapters/turnstream.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/rpcconnection.h"

#include "runtime/harnessadapter.h"
#include "runtime/runtimesettings.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace LocalRuntime {

// Drives "codex app-server" over JSON-RPC lines for one agent session: a thread that survives the
// process, one Codex turn per runtime turn, approvals put to the user. Main thread.
class CodexAdapter : public AgentRuntime::SteeringAdapter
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
    bool hasConnection() const { return bool(m_connection); }

    // A Codex thread item as a runtime item; none for types the conversation does not show.
    static std::optional<AgentRuntime::RuntimeItem> runtimeItem(const JSONValue &item, bool isSubagent);
    // A command line without the shell wrapper Codex puts around it.
    static QString displayCommand(const QString &command);
    // The message inside an error text that is itself JSON, else the text.
    static QString readableError(const QString &text);
    static JSONValue::Object approvalAnswer(const QString &method, const JSONValue &params, bool allowed);

    static constexpr std::chrono::milliseconds initializeTimeout{30'000};
    static constexpr std::chrono::milliseconds interruptTimeout{5'000};
    static constexpr std::chrono::milliseconds turnIdWait{2'000};
    static constexpr std::chrono::milliseconds interruptGrace{5'000};

private:
    using Result = std::expected<void, AgentRuntime::RuntimeError>;
    using Answer = RpcAnswer;

    QCoro::Task<Result> launch();
    QCoro::Task<Result> openThread(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<void> runTurn(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<Answer> ask(QString method, JSONValue::Object params, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<void> dropConnection(std::shared_ptr<RPCConnection> connection);
    JSONValue::Object threadParameters(const AgentRuntime::RuntimeTurn &turn) const;

    void handleClose(const std::optional<QString> &reason, RPCConnection *closing);
    void handleNotification(const QString &method, const JSONValue &params);
    void handleRequest(const RPCConnection::Request &request);
    void handleItem(const JSONValue &params, bool completed, bool own);
    void handleSubagentActivity(const JSONValue &item, bool completed);
    void finishTurn(const JSONValue &turn);
    // Ends the turn's stream; approvals still open are declined so Codex never waits for them.
    void endStream(std::optional<AgentRuntime::RuntimeError> error);
    void answer(const JSONValue &id, const QString &method, const JSONValue &params, bool allowed);

    struct OpenApproval
    {
        JSONValue id;
        QString method;
        JSONValue params;
    };

    AgentRuntime::RuntimeSettings m_settings;
    AdapterHost &m_host;
    QString m_workspace;
    TurnStream m_channel;
    std::shared_ptr<RPCConnection> m_connection;
    std::optional<AdapterEndpoint> m_mcp;
    std::optional<QString> m_threadId;
    bool m_isThreadLoaded = false;
    bool m_isNewThread = false;
    std::optional<QString> m_turnId;
    std::optional<QString> m_turnError;
    bool m_isInterrupting = false;
    QHash<QString, QString> m_subagentIds;
    QHash<QString, QString> m_subagentReports;
    quint64 m_nextApproval = 0;
    QHash<quint64, OpenApproval> m_openApprovals;
};

} // namespace LocalRuntime
