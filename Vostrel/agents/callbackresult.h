#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Vostrel {

// Awaits the one answer of a callback-style call: hand resolver() to the call, then co_await
// the object. The coroutine stays suspended when the answer never comes (the call's context
// went away first); a second answer is ignored.
template<typename T>
struct CallbackResult
{
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    std::function<void(T)> resolver() const
    {
        return [state = state](T value) {
            if (state->value)
                return;
            state->value = std::move(value);
            if (auto waiter = std::exchange(state->waiter, nullptr))
                waiter.resume();
        };
    }
    bool await_ready() const noexcept { return state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { state->waiter = handle; }
    T await_resume() const { return *state->value; }
};

} // namespace Vostrel
