#pragma once

#include <chrono>
#include <coroutine>

class QObject;

namespace LocalRuntime {

// Suspends the awaiting coroutine for `delay` on the current injectable clock; tests move a
// manual clock instead of sleeping.
struct ClockSleep
{
    std::chrono::milliseconds delay;
    bool await_ready() const noexcept { return delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

inline ClockSleep sleepOnClock(std::chrono::milliseconds delay)
{
    return ClockSleep{delay};
}

} // namespace LocalRuntime
