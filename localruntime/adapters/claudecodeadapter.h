#pragma once

#include "localruntime/adapters/adapterhost.h"
#include "localruntime/adapters/turnstream.h"
#include "localruntime/jsonvalue.h"
#include "localruntime/failure.h"

#include <QtCore/QHash>

#include <coroutine>

#include "runtime/harnessadapter.h"
#include "runtime/runtimesettings.h"

#include <QtCore/QSet>

#include <chrono>
#include <memory>
#include <optional>

namespace LocalRuntime {

class StreamProcess;

// Drives the Claude Code command line as one long-lived child per agent session, speaking its
// stream-json lines and control channel, and turns its output into the turn's runtime events.
// Main thread.
class ClaudeCodeAdapter : public AgentRuntime::SteeringAdapter
{
    Q_OBJECT
public:
    struct Launch
    {
        QString model;
        AgentRuntime::RuntimeEffort effort;
        bool isFast;
        bool operator==(const Launch &) const = default;
    };

    ClaudeCodeAdapter(AgentRuntime::RuntimeSettings settings, std::optional<QString> sessionId, AdapterHost &host,
                      QObject *parent = nullptr);
    ~ClaudeCodeAdapter() override;

    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> prepare(AgentRuntime::RuntimeTurn turn) override;
    AgentRuntime::RuntimeEventStream send(AgentRuntime::RuntimeTurn turn) override;
    QCoro::Task<void> interrupt() override;
    QCoro::Task<void> shutdown() override;
    QCoro::Task<std::expected<void, AgentRuntime::RuntimeError>> steer(QString text) override;

    std::optional<QString> sessionId() const { return m_sessionId; }
    bool isResumable() const { return m_isResumable; }
    bool hasChild() const { return bool(m_process); }
    QString workingDirectory() const { return m_workspace; }

    // One line as the child wrote it; public so tests can feed lines without a child.
    void handleMessage(const JSONValue &value);

    static constexpr std::chrono::milliseconds initializeTimeout{60'000};
    static constexpr std::chrono::milliseconds settingsTimeout{10'000};
    static constexpr std::chrono::milliseconds interruptTimeout{5'000};
    static constexpr std::chrono::milliseconds interruptGrace{10'000};

private:
    using Result = std::expected<void, AgentRuntime::RuntimeError>;

    QCoro::Task<Result> applyLaunch(QString model, AgentRuntime::RuntimeEffort effort, bool isFast);
    QCoro::Task<Result> startChild(QString model, AgentRuntime::RuntimeEffort effort, bool isFast, bool resume);
    QCoro::Task<void> runTurn(AgentRuntime::RuntimeTurn turn);
    QCoro::Task<void> readMessages(std::shared_ptr<StreamProcess> child);
    QCoro::Task<void> stopChild(std::shared_ptr<StreamProcess> child);

    Result writeUserMessage(const QString &text);
    // The answer to a control request; a plain struct because g++ 12 cannot instantiate a
    // coroutine task of std::expected<JSONValue, ...> (its operator== recurses through ADL).
    struct ControlAnswer
    {
        std::optional<Failure> failure;
        JSONValue value;
        explicit operator bool() const { return !failure; }
        const Failure &error() const { return *failure; }
    };
    // One control request waiting for the child's answer; it ends exactly once.
    struct ControlWait
    {
        std::optional<ControlAnswer> answer;
        std::coroutine_handle<> handle;
        bool await_ready() const noexcept { return answer.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { handle = h; }
        ControlAnswer await_resume() const { return *answer; }
    };
    struct ControlWaitRef
    {
        std::shared_ptr<ControlWait> wait;
        bool await_ready() const noexcept { return wait->await_ready(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { wait->await_suspend(h); }
        ControlAnswer await_resume() const { return wait->await_resume(); }
    };
    void resolveControl(const QString &id, ControlAnswer answer);
    void failAllControls(const Failure &failure);
    QCoro::Task<ControlAnswer> controlRequest(JSONValue::Object request, std::chrono::milliseconds timeout);
    std::expected<void, Failure> writeLine(const JSONValue::Object &line);

    void handleControlResponse(const JSONValue &response);
    void handleControlRequest(const JSONValue &line);
    void answerPermission(const QString &requestId, const JSONValue *request);
    void handleStreamEvent(const JSONValue &line);
    void handleAssistantMessage(const JSONValue &line);
    void handleUserMessage(const JSONValue &line);
    void handleSystemMessage(const JSONValue &line);
    void handleResult(const JSONValue &line);
    void handleCommandLifecycle(const JSONValue &line);
    void finishTurn();
    // Ends the turn's stream; permission requests still open are denied so the child never waits.
    void endStream(std::optional<AgentRuntime::RuntimeError> error);
    QString itemId(qint64 block) const;

    AgentRuntime::RuntimeSettings m_settings;
    AdapterHost &m_host;
    QString m_workspace;
    TurnStream m_channel;
    QHash<QString, std::shared_ptr<ControlWait>> m_replies;
    std::shared_ptr<StreamProcess> m_process;
    std::optional<AdapterEndpoint> m_mcp;
    std::optional<Launch> m_launch;
    std::optional<QString> m_sessionId;
    bool m_isResumable;
    bool m_isNewSession = false;
    qint64 m_nextRequestId = 0;
    QSet<QString> m_pendingMessages;
    bool m_tracksLifecycle = false;
    std::optional<AgentRuntime::RuntimeError> m_turnFailure;
    bool m_hasShownError = false;
    bool m_isInterrupting = false;
    std::optional<QString> m_streamedMessageId;
    qint64 m_streamedBlock = 0;
    QSet<QString> m_openPermissions;
    // Tool uses that yield no item, until their results arrive.
    QSet<QString> m_hiddenToolUses;
};

} // namespace LocalRuntime
