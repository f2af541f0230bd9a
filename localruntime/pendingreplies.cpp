#include "localruntime/pendingreplies.h"

#include "platform/clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace LocalRuntime {

namespace {

// Resumed from the event loop, never inside the resolver's own call stack, and even when the
// table itself is being destroyed.
void resumeLater(std::coroutine_handle<> handle)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace

PendingReplies::PendingReplies(QObject *parent) : QObject(parent) {}

PendingReplies::~PendingReplies()
{
    // Nobody may stay suspended forever on a table that is gone.
    failAll(Failure::cancelled());
}

QCoro::Task<PendingReplies::Result> PendingReplies::wait(QString key, std::optional<std::chrono::milliseconds> timeout,
                                                         Send send, CancellationToken cancellation)
{
    auto waiter = std::make_shared<Waiter>();
    m_waiters.insert(key, waiter);
    QPointer<PendingReplies> self(this);
    std::weak_ptr<Waiter> weak = waiter;
    if (timeout) {
        Platform::Clock::current().schedule(*timeout, this, [self, key, weak]() {
            if (auto alive = weak.lock(); alive && self)
                self->resolveWaiter(key, alive,
                                    std::unexpected(Failure::message(QStringLiteral("The agent took too long to answer."))));
        });
    }
    quint64 cancelHandler = 0;
    if (cancellation.isCancelled()) {
        resolveWaiter(key, waiter, std::unexpected(Failure::cancelled()));
    } else {
        cancelHandler = cancellation.onCancel([self, key, weak]() {
            // May run on any thread: the table is touched on its own.
            QMetaObject::invokeMethod(
                self.data(),
                [self, key, weak]() {
                    if (auto alive = weak.lock(); alive && self)
                        self->resolveWaiter(key, alive, std::unexpected(Failure::cancelled()));
                },
                Qt::QueuedConnection);
        });
    }
    if (!waiter->result) {
        if (const auto sent = send(); !sent)
            resolveWaiter(key, waiter, std::unexpected(sent.error()));
    }
    // A named awaiter: g++ 12 destroys a braced temporary in co_await twice.
    Awaiter awaiter{waiter};
    co_await awaiter;
    cancellation.removeHandler(cancelHandler);
    co_return std::move(*waiter->result);
}

void PendingReplies::resolve(const QString &key, Result result)
{
    resolveWaiter(key, nullptr, std::move(result));
}

void PendingReplies::resolveWaiter(const QString &key, const std::shared_ptr<Waiter> &only, Result result)
{
    const auto found = m_waiters.find(key);
    if (found == m_waiters.end() || (only && found.value() != only))
        return;
    std::shared_ptr<Waiter> waiter = found.value();
    m_waiters.erase(found);
    waiter->result = std::move(result);
    if (waiter->handle && !waiter->resumeQueued) {
        waiter->resumeQueued = true;
        resumeLater(waiter->handle);
    }
}

void PendingReplies::failAll(const Failure &failure)
{
    const QList<QString> keys = m_waiters.keys();
    for (const QString &key : keys) {
        const auto found = m_waiters.find(key);
        if (found == m_waiters.end())
            continue;
        std::shared_ptr<Waiter> waiter = found.value();
        m_waiters.erase(found);
        waiter->result = std::unexpected(failure);
        if (waiter->handle && !waiter->resumeQueued) {
            waiter->resumeQueued = true;
            resumeLater(waiter->handle);
        }
    }
}

} // namespace LocalRuntime
