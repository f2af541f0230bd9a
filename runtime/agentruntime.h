#pragma once

#include "runtime/harnessadapter.h"
#include "runtime/runtimeharness.h"
#include "runtime/runtimesettings.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

namespace AgentRuntime {

// One running agent engine: a harness adapter with the settings of the agent's session. The only
// object through which the application runs agent turns; lives on the main thread. Dropping it
// does not shut the adapter down: callers call `shutdown` first.
class AgentRuntime : public QObject
{
    Q_OBJECT
public:
    // Posts the computer-use tool's turn-end notice; tests install a recorder.
    using TurnEndPoster = std::function<void(const QString &name)>;

    AgentRuntime(RuntimeHarness harness, RuntimeSettings settings, std::unique_ptr<HarnessAdapter> adapter, QObject *parent = nullptr);
    ~AgentRuntime() override;

    RuntimeHarness harness() const { return m_harness; }
    const RuntimeSettings &settings() const { return m_settings; }
    HarnessAdapter *adapter() const { return m_adapter.get(); }

    bool canSteer() const;
    QCoro::Task<std::expected<void, RuntimeError>> prepare(RuntimeTurn turn);
    RuntimeEventStream send(RuntimeTurn turn);
    QCoro::Task<std::expected<void, RuntimeError>> steer(QString text);
    QCoro::Task<void> interrupt();
    QCoro::Task<void> shutdown();

    static void setTurnEndPoster(TurnEndPoster poster); // empty restores the D-Bus poster

private:
    RuntimeHarness m_harness;
    RuntimeSettings m_settings;
    std::unique_ptr<HarnessAdapter> m_adapter;
};

} // namespace AgentRuntime
