#pragma once

#include "localruntime/adapters/adapterhost.h"
#include "localruntime/adapters/turnstream.h"
#include "localruntime/cancellation.h"
#include "localruntime/jsonvalue.h"

#include "runtime/harnessadapter.h"
#include "runtime/runtimeeffort.h"
#include "runtime/runtimesettings.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <expected>
#include <memory>
#include <optional>

namespace LocalRuntime {

class LoopbackServer;
class OpenCodeEventStream;
class OpenCodeServer;
struct OpenCodeError;

// Runs the application's own harness on a local OpenCode server: starts the agent's local tools
// (a loopback model gateway of its own, the MCP endpoint, skills, configuration and the server),
// creates or resumes the OpenCode session, sends each prompt over REST and turns the server's
// event stream into runtime events. Writes no log of its own. Main thread.
class OpenCodeAdapter : public AgentRuntime::SteeringAdapter
{
    Q_OBJECT
public:
    OpenCodeAdapter(AgentRuntime::RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host,
                    QObject *parent = nullptr);
    ~OpenCodeAdapter() override;

    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> prepare(AgentRuntime::RuntimeTurn turn) override;
    AgentRuntime::RuntimeEventStream send(AgentRuntime::RuntimeTurn turn) override;
    QCoro::Task<void> interrupt() override;
    QCoro::Task<void> shutdown() override;
    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> steer(QString text) override;

    std::optional<QString> sessionId() const { return m_sessionId; }
    OpenCodeServer *server() const { return m_server.get(); }
    LoopbackServer *gateway() const { return m_gateway.get(); }
    int openApprovals() const { return int(m_openApprovals.size()); }

    static QString statusItemId() { return QStringLiteral("opencode.status"); }
    static QString idAlphabet();
    static bool isValidSessionId(const QString &id);
    // A prompt's message id for the time `milliseconds` since 1970: ordered by time and, within
    // one millisecond, by a counter.
    QString makeMessageId(quint64 milliseconds);

    // One event of the server's stream: true when the turn has ended.
    std::expected<bool, AgentRuntime::RuntimeError> handleEvent(const JSONValue &event, const QString &sessionId);
    std::optional<AgentRuntime::RuntimeEvent> handleToolEvent(const QString &type, const JSONValue &data,
                                                              const std::optional<QString> &parent);
    AgentRuntime::RuntimeItem toolItem(const QString &key, const QString &tool, const JSONValue &input,
                                       const std::optional<JSONValue> &result) const;
    static QString strippingSubagentTags(const QString &text);
    static QString partId(const JSONValue &data, const QString &kind);
    static QString toolOutput(const JSONValue &result);
    static QString approvalTitle(const JSONValue &data);
    static JSONValue::Object permissionBody(bool allow);

    // Tests drive the translation directly: a fresh turn state and an open stream, as a turn has.
    AgentRuntime::RuntimeEventStream beginTurnForTest();
    void setPromptId(const QString &id) { m_state.promptId = id; }
    void setHasEndpoint(bool present);

private:
    using Result = std::expected<void, AgentRuntime::RuntimeError>;

    struct Call
    {
        QString tool;
        JSONValue input;
    };
    struct TurnState
    {
        QString promptId;
        bool isAnswering = false;
        QHash<QString, Call> calls;
    };

    QCoro::Task<Result> startLocalTools(CancellationToken cancellation);
    QCoro::Task<Result> ensureSession(CancellationToken cancellation);
    QCoro::Task<Result> prepareAll(CancellationToken cancellation);
    QCoro::Task<void> runTurn(AgentRuntime::RuntimeTurn turn, CancellationToken cancellation);
    QCoro::Task<Result> sendPrompt(QString text, CancellationToken cancellation);
    QCoro::Task<Result> readEvents(std::shared_ptr<OpenCodeEventStream> stream, QString sessionId);
    QCoro::Task<void> interruptSession();
    QCoro::Task<void> stopServer(std::shared_ptr<OpenCodeServer> server);
    QCoro::Task<void> replyToPermission(JSONValue data, bool allow);
    void deliver(AgentRuntime::RuntimeEvent event);
    // Ends the turn's stream; permission requests still open are denied so the server never waits.
    void endStream(std::optional<AgentRuntime::RuntimeError> error = std::nullopt);
    void requestApproval(const JSONValue &data);
    AgentRuntime::RuntimeItem statusItem(std::optional<QString> subject) const;

    AgentRuntime::RuntimeSettings m_settings;
    AdapterHost &m_host;
    QString m_workspace;
    TurnStream m_channel;
    std::optional<QString> m_sessionId;
    std::shared_ptr<OpenCodeServer> m_server;
    std::unique_ptr<LoopbackServer> m_gateway;
    std::optional<AdapterEndpoint> m_mcp;
    AgentRuntime::RuntimeEffort m_effort = AgentRuntime::RuntimeEffort::low;
    bool m_isFast = true;
    bool m_isNewSession = false;
    bool m_isStarting = false;
    std::optional<QString> m_model;
    TurnState m_state;
    QHash<QString, QString> m_childSessions;
    std::unique_ptr<CancellationSource> m_turn;
    quint64 m_lastIdTime = 0;
    quint64 m_idCounter = 0;
    quint64 m_nextApproval = 0;
    QHash<quint64, JSONValue> m_openApprovals;
};

} // namespace LocalRuntime
