#include "Vostrel/agents/agentharnesssetup.h"

#include "localruntime/runtimehost.h"

namespace Vostrel {

namespace {

// The agent runtime lists the same engines in the same order.
AgentRuntime::RuntimeHarness runtimeHarness(AgentHarness harness)
{
    return static_cast<AgentRuntime::RuntimeHarness>(static_cast<int>(harness));
}

} // namespace

std::optional<QString> AgentHarnessSetup::State::detail() const
{
    if (error)
        return error;
    switch (phase) {
    case Phase::installing:
        return QStringLiteral("Downloading\u2026");
    case Phase::signedOut:
        return QStringLiteral("Sign in to continue");
    case Phase::signingIn:
        return QStringLiteral("Signing in\u2026");
    case Phase::signingOut:
        return QStringLiteral("Signing out\u2026");
    case Phase::updating:
        return QStringLiteral("Updating\u2026");
    case Phase::unavailable:
        return QStringLiteral("Couldn't verify setup");
    case Phase::unchecked:
    case Phase::notInstalled:
    case Phase::ready:
        break;
    }
    return std::nullopt;
}

AgentHarnessSetup::AgentHarnessSetup(LocalRuntime::RuntimeHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

AgentHarnessSetup::~AgentHarnessSetup()
{
    for (const auto &operation : std::as_const(m_operations))
        operation->cancellation.cancel();
}

AgentHarnessSetup::State AgentHarnessSetup::state(AgentHarness harness) const
{
    return m_states.value(harness);
}

bool AgentHarnessSetup::isUsable(AgentHarness harness) const
{
    if (harness == AgentHarness::vostrel)
        return true;
    const Phase phase = state(harness).phase;
    return phase == Phase::updating || phase == Phase::ready;
}

bool AgentHarnessSetup::needsSetup(AgentHarness harness) const
{
    const Phase phase = state(harness).phase;
    return phase == Phase::notInstalled || phase == Phase::signedOut;
}

void AgentHarnessSetup::refresh()
{
    for (AgentHarness harness : localAgentHarnesses())
        check(harness);
}

void AgentHarnessSetup::check(AgentHarness harness)
{
    if (harness == AgentHarness::vostrel || m_operations.contains(harness))
        return;
    run(harness, std::nullopt, {});
}

void AgentHarnessSetup::store(AgentHarness harness, State state)
{
    if (m_states.value(harness) == state && m_states.contains(harness))
        return;
    m_states.insert(harness, std::move(state));
    Q_EMIT statesChanged();
}

void AgentHarnessSetup::run(AgentHarness harness, std::optional<Phase> phase, Work work)
{
    if (const auto running = m_operations.take(harness))
        running->cancellation.cancel();
    if (phase)
        store(harness, State{*phase, {}, {}, {}, {}});
    auto operation = std::make_shared<Operation>();
    m_operations.insert(harness, operation);
    perform(harness, operation, std::move(work));
}

void AgentHarnessSetup::signIn(AgentHarness harness)
{
    QPointer<AgentHarnessSetup> self(this);
    run(harness, Phase::signingIn, [self, harness](LocalRuntime::CancellationToken cancellation)
            -> QCoro::Task<std::expected<void, LocalRuntime::Failure>> {
        if (!self)
            co_return std::unexpected(LocalRuntime::Failure::cancelled());
        auto task = self->signInWork(harness, cancellation);
        co_return co_await task;
    });
}

QCoro::Task<std::expected<void, LocalRuntime::Failure>> AgentHarnessSetup::signInWork(AgentHarness harness,
                                                                                      LocalRuntime::CancellationToken cancellation)
{
    QPointer<AgentHarnessSetup> self(this);
    if (!m_host)
        co_return std::unexpected(LocalRuntime::Failure::message(QStringLiteral("Vostrel isn't ready yet. Please try again.")));
    auto task = m_host->signIn(
        runtimeHarness(harness),
        [self, harness](const QUrl &url) {
            // Only a state that exists learns the page; none is created for it.
            if (!self || !self->m_states.contains(harness))
                return;
            State state = self->m_states.value(harness);
            state.authorizationURL = url;
            self->store(harness, state);
        },
        cancellation);
    co_return co_await task;
}

void AgentHarnessSetup::install(AgentHarness harness)
{
    QPointer<AgentHarnessSetup> self(this);
    run(harness, Phase::installing, [self, harness](LocalRuntime::CancellationToken cancellation)
            -> QCoro::Task<std::expected<void, LocalRuntime::Failure>> {
        if (!self || !self->m_host)
            co_return std::unexpected(LocalRuntime::Failure::message(QStringLiteral("Vostrel isn't ready yet. Please try again.")));
        auto installing = self->m_host->install(runtimeHarness(harness));
        const auto installed = co_await installing;
        if (!installed)
            co_return std::unexpected(installed.error());
        if (!self || !self->m_host || cancellation.isCancelled())
            co_return std::unexpected(LocalRuntime::Failure::cancelled());
        auto checking = self->m_host->status(runtimeHarness(harness));
        const auto status = co_await checking;
        if (!status)
            co_return std::unexpected(status.error());
        if (!self || cancellation.isCancelled())
            co_return std::unexpected(LocalRuntime::Failure::cancelled());
        if (status->kind != LocalRuntime::HarnessStatus::Kind::signedOut)
            co_return std::expected<void, LocalRuntime::Failure>();
        self->store(harness, State{Phase::signingIn, {}, {}, {}, {}});
        auto signingIn = self->signInWork(harness, cancellation);
        co_return co_await signingIn;
    });
}

void AgentHarnessSetup::update(AgentHarness harness)
{
    QPointer<AgentHarnessSetup> self(this);
    run(harness, Phase::updating, [self, harness](LocalRuntime::CancellationToken)
            -> QCoro::Task<std::expected<void, LocalRuntime::Failure>> {
        if (!self || !self->m_host)
            co_return std::unexpected(LocalRuntime::Failure::message(QStringLiteral("Vostrel isn't ready yet. Please try again.")));
        auto updating = self->m_host->update(runtimeHarness(harness));
        const auto updated = co_await updating;
        if (!updated)
            co_return std::unexpected(updated.error());
        if (self)
            self->setAvailableUpdate(harness, std::nullopt);
        co_return std::expected<void, LocalRuntime::Failure>();
    });
}

std::optional<QString> AgentHarnessSetup::availableUpdate(AgentHarness harness) const
{
    const auto found = m_availableUpdates.constFind(harness);
    if (found == m_availableUpdates.constEnd())
        return std::nullopt;
    return *found;
}

void AgentHarnessSetup::setAvailableUpdate(AgentHarness harness, std::optional<QString> version)
{
    if (availableUpdate(harness) == version)
        return;
    if (version)
        m_availableUpdates.insert(harness, *version);
    else
        m_availableUpdates.remove(harness);
    Q_EMIT availableUpdatesChanged();
}

QCoro::Task<void> AgentHarnessSetup::checkForUpdate(AgentHarness harness)
{
    const Platform::Date now = Platform::Date::now();
    const auto next = m_nextUpdateChecks.constFind(harness);
    if (!m_host || (next != m_nextUpdateChecks.constEnd() && now < *next))
        co_return;
    m_nextUpdateChecks.insert(harness, now.addingSeconds(3600));
    QPointer<AgentHarnessSetup> self(this);
    auto asking = m_host->availableUpdate(runtimeHarness(harness));
    const auto offer = co_await asking;
    if (!self)
        co_return;
    // A failed query is not shown; it only withdraws the offer.
    self->setAvailableUpdate(harness, offer ? *offer : std::nullopt);
}

void AgentHarnessSetup::signOut(AgentHarness harness)
{
    QPointer<AgentHarnessSetup> self(this);
    run(harness, Phase::signingOut, [self, harness](LocalRuntime::CancellationToken)
            -> QCoro::Task<std::expected<void, LocalRuntime::Failure>> {
        if (!self || !self->m_host)
            co_return std::unexpected(LocalRuntime::Failure::message(QStringLiteral("Vostrel isn't ready yet. Please try again.")));
        auto task = self->m_host->signOut(runtimeHarness(harness));
        co_return co_await task;
    });
}

QCoro::Task<void> AgentHarnessSetup::perform(AgentHarness harness, std::shared_ptr<Operation> operation, Work work)
{
    QPointer<AgentHarnessSetup> self(this);
    const LocalRuntime::CancellationToken cancellation = operation->cancellation.token();
    std::optional<QString> error;
    if (work) {
        auto task = work(cancellation);
        const auto done = co_await task;
        if (!done)
            error = done.error().description();
    }
    if (cancellation.isCancelled() || !self || !self->m_host)
        co_return;

    State next{Phase::unavailable, {}, {}, error, {}};
    auto statusTask = self->m_host->status(runtimeHarness(harness));
    const auto status = co_await statusTask;
    if (status) {
        switch (status->kind) {
        case LocalRuntime::HarnessStatus::Kind::notInstalled:
            next.phase = Phase::notInstalled;
            break;
        case LocalRuntime::HarnessStatus::Kind::signedOut:
            next.phase = Phase::signedOut;
            break;
        case LocalRuntime::HarnessStatus::Kind::signedIn:
            next.phase = Phase::ready;
            next.email = status->email;
            next.plan = status->plan;
            break;
        }
    } else if (!next.error) {
        next.error = status.error().description();
    }
    if (cancellation.isCancelled() || !self)
        co_return;
    self->store(harness, next);
    if (self->m_operations.value(harness) == operation)
        self->m_operations.remove(harness);
    if (next.phase == Phase::ready)
        self->checkForUpdate(harness);
}

} // namespace Vostrel
