#include "runtime/agentruntime.h"

#include "runtime/computeruse.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

namespace AgentRuntime {

namespace {

AgentRuntime::TurnEndPoster &installedPoster()
{
    static AgentRuntime::TurnEndPoster poster;
    return poster;
}

// There is no distributed notification centre on Linux: the notice goes out as a session-bus
// signal carrying the notification's name, which a computer-use tool there can listen for.
void postOnSessionBus(const QString &name)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/quellmar/opencomputeruse"),
                                                     QStringLiteral("com.quellmar.opencomputeruse"),
                                                     QStringLiteral("TurnEnded"));
    signal << name;
    bus.send(signal);
}

void postTurnEnded()
{
    const QString name = ComputerUse::turnEndedNotificationName();
    if (installedPoster())
        installedPoster()(name);
    else
        postOnSessionBus(name);
}

QCoro::Task<void> forwardEvents(std::shared_ptr<RuntimeEventStream> inner, RuntimeEventSink outer)
{
    for (;;) {
        StreamNext next = co_await inner->next();
        if (next.event) {
            outer.yield(std::move(*next.event));
            continue;
        }
        outer.finish(std::move(next.error));
        break;
    }
    postTurnEnded();
}

} // namespace

AgentRuntime::AgentRuntime(RuntimeHarness harness, RuntimeSettings settings, std::unique_ptr<HarnessAdapter> adapter, QObject *parent)
    : QObject(parent), m_harness(harness), m_settings(std::move(settings)), m_adapter(std::move(adapter))
{
}

AgentRuntime::~AgentRuntime() = default;

void AgentRuntime::setTurnEndPoster(TurnEndPoster poster)
{
    installedPoster() = std::move(poster);
}

bool AgentRuntime::canSteer() const
{
    return qobject_cast<SteeringAdapter *>(m_adapter.get()) != nullptr;
}

QCoro::Task<std::expected<void, RuntimeError>> AgentRuntime::prepare(RuntimeTurn turn)
{
    co_return co_await m_adapter->prepare(std::move(turn));
}

RuntimeEventStream AgentRuntime::send(RuntimeTurn turn)
{
    RuntimeEventStream inner = m_adapter->send(std::move(turn));
    if (!m_settings.computerUse)
        return inner;
    auto [outer, sink] = RuntimeEventStream::make();
    auto shared = std::make_shared<RuntimeEventStream>(std::move(inner));
    // A consumer that stops listening stops the forwarding; the notice still follows.
    sink.onTermination([weak = std::weak_ptr<RuntimeEventStream>(shared)] {
        if (auto stream = weak.lock())
            stream->terminate();
    });
    forwardEvents(shared, sink);
    return std::move(outer);
}

QCoro::Task<std::expected<void, RuntimeError>> AgentRuntime::steer(QString text)
{
    auto *steering = qobject_cast<SteeringAdapter *>(m_adapter.get());
    if (!steering)
        co_return std::unexpected(RuntimeError(RuntimeFailure::message(
            displayName(m_harness) + QStringLiteral(" can't take a new message while it's working."))));
    co_return co_await steering->steer(std::move(text));
}

QCoro::Task<void> AgentRuntime::interrupt()
{
    co_await m_adapter->interrupt();
}

QCoro::Task<void> AgentRuntime::shutdown()
{
    co_await m_adapter->shutdown();
}

} // namespace AgentRuntime
