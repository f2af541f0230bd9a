#pragma once

#include "Vostrel/agents/agentharness.h"

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"

#include "platform/date.h"

#include <QCoro/QCoroTask>

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace LocalRuntime {
class RuntimeHost;
}

namespace Vostrel {

// The setup of each local harness as the settings show it: installed, signed in, with which
// account, or what went wrong. One operation runs per harness; a new one cancels the old, whose
// result is then dropped. Main thread.
class AgentHarnessSetup : public QObject
{
    Q_OBJECT

public:
    enum class Phase { unchecked, notInstalled, installing, signedOut, signingIn, signingOut, updating, ready, unavailable };

    struct State
    {
        Phase phase = Phase::unchecked;
        std::optional<QString> email;
        std::optional<QString> plan;
        std::optional<QString> error;
        std::optional<QUrl> authorizationURL;

        // The line under the harness: the error when there is one, else a word for the phase.
        std::optional<QString> detail() const;
        bool operator==(const State &) const = default;
    };
    using Work = std::function<QCoro::Task<std::expected<void, LocalRuntime::Failure>>(LocalRuntime::CancellationToken)>;

    explicit AgentHarnessSetup(LocalRuntime::RuntimeHost *host, QObject *parent = nullptr);
    ~AgentHarnessSetup() override;

    State state(AgentHarness harness) const;
    bool isUsable(AgentHarness harness) const;
    bool needsSetup(AgentHarness harness) const;
    bool isRunning(AgentHarness harness) const { return m_operations.contains(harness); }

    // A status check of each local harness that has no operation running.
    void refresh();
    void check(AgentHarness harness);
    // Starts an operation: the new phase shows at once, the work runs, then the status decides.
    void run(AgentHarness harness, std::optional<Phase> phase, Work work);
    void signIn(AgentHarness harness);
    void signOut(AgentHarness harness);
    // Installs a missing harness with its vendor's script, then signs in when it reports signed
    // out. The only way a downloaded script runs: the user's own install or update action.
    void install(AgentHarness harness);
    void update(AgentHarness harness);

    // The newer version on offer, asked at most once an hour while the harness is ready.
    std::optional<QString> availableUpdate(AgentHarness harness) const;

Q_SIGNALS:
    void statesChanged();
    void availableUpdatesChanged();

private:
    struct Operation
    {
        LocalRuntime::CancellationSource cancellation;
    };
    QCoro::Task<void> perform(AgentHarness harness, std::shared_ptr<Operation> operation, Work work);
    void store(AgentHarness harness, State state);
    void setAvailableUpdate(AgentHarness harness, std::optional<QString> version);
    QCoro::Task<std::expected<void, LocalRuntime::Failure>> signInWork(AgentHarness harness,
                                                                       LocalRuntime::CancellationToken cancellation);
    QCoro::Task<void> checkForUpdate(AgentHarness harness);

    QPointer<LocalRuntime::RuntimeHost> m_host;
    QMap<AgentHarness, State> m_states;
    QMap<AgentHarness, std::shared_ptr<Operation>> m_operations;
    QMap<AgentHarness, QString> m_availableUpdates;
    QMap<AgentHarness, Platform::Date> m_nextUpdateChecks;
};

} // namespace Vostrel
