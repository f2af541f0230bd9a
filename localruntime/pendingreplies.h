#pragma once

#include "localruntime/cancellation.h"
#include "localruntime/failure.h"
#include "localruntime/jsonvalue.h"

#include <QCoro/QCoroTask>

#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <coroutine>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace LocalRuntime {

// The callers that wait for an answer, by key. Each wait ends exactly once: by its answer, an
// error, its time-out, its cancellation, a failed send or `failAll`; whoever comes first wins and
// later attempts find nothing. Main thread only.
class PendingReplies : public QObject
{
    Q_OBJECT

public:
    using Result = std::expected<JSONValue, Failure>;
    using Send = std::function<std::expected<void, Failure>()>;

    explicit PendingReplies(QObject *parent = nullptr);
    ~PendingReplies() override;

    // Registers `key`, runs `send`, and answers what resolves the key. The time-out runs on the
    // injectable clock and ends the wait with "The agent took too long to answer.".
    QCoro::Task<Result> wait(QString key, std::optional<std::chrono::milliseconds> timeout, Send send,
                             CancellationToken cancellation = {});
    void resolve(const QString &key, Result result);
    void failAll(const Failure &failure);
    bool isWaiting(const QString &key) const { return m_waiters.contains(key); }
    qsizetype count() const { return m_waiters.size(); }

private:
    struct Waiter
    {
        std::optional<Result> result;
        std::coroutine_handle<> handle;
        bool resumeQueued = false;
    };
    struct Awaiter
    {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return waiter->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { waiter->handle = handle; }
        void await_resume() const noexcept {}
    };
    void resolveWaiter(const QString &key, const std::shared_ptr<Waiter> &only, Result result);

    QHash<QString, std::shared_ptr<Waiter>> m_waiters;
};

} // namespace LocalRuntime
