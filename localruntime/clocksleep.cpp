#include "localruntime/clocksleep.h"

#include "platform/clock.h"

namespace LocalRuntime {

void ClockSleep::await_suspend(std::coroutine_handle<> handle) const
{
    Platform::Clock::current().schedule(delay, nullptr, [handle]() { handle.resume(); });
}

} // namespace LocalRuntime
