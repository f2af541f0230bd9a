#pragma once

#include <QtCore/QTimer>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace LocalRuntime {

// One answer that any number of callers await: the first caller starts the work, later ones
// wait for the same result. Waiters resume on the next turn of the event loop.
template<typename Result>
class SharedJob
{
public:
    void finish(Result result)
    {
        m_result = std::move(result);
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto handle : waiters)
            QTimer::singleShot(0, [handle]() { handle.resume(); });
    }
    bool isFinished() const { return m_result.has_value(); }

    struct Awaiter
    {
        std::shared_ptr<SharedJob> job;
        bool await_ready() const noexcept { return job->isFinished(); }
        void await_suspend(std::coroutine_handle<> handle) { job->m_waiters.push_back(handle); }
        Result await_resume() const { return *job->m_result; }
    };
    static Awaiter wait(std::shared_ptr<SharedJob> job) { return Awaiter{std::move(job)}; }

private:
    std::optional<Result> m_result;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace LocalRuntime
