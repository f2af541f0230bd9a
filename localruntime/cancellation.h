#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace LocalRuntime {

// Explicit cancellation: the owner keeps the source and cancels it; the work holds tokens and
// either polls them or registers a callback that runs once, on the cancelling thread.
class CancellationToken
{
public:
    CancellationToken() = default; // never cancelled
    bool isCancelled() const;
    // Runs `handler` at cancellation, or at once when already cancelled. Answers an id for
    // `removeHandler`.
    quint64 onCancel(std::function<void()> handler) const;
    void removeHandler(quint64 id) const;

private:
    friend class CancellationSource;
    struct State
    {
        std::mutex mutex;
        bool cancelled = false;
        quint64 nextId = 0;
        std::vector<std::pair<quint64, std::function<void()>>> handlers;
    };
    std::shared_ptr<State> m_state;
};

class CancellationSource
{
public:
    CancellationSource();
    CancellationToken token() const;
    void cancel();
    bool isCancelled() const;

private:
    CancellationToken m_token;
};

} // namespace LocalRuntime
