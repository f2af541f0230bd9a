#pragma once

#include "localruntime/failure.h"
#include "localruntime/jsonvalue.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace LocalRuntime {

class RPCConnection;

// An answer of a JSON-RPC request; a plain struct because g++ 12 cannot keep a std::expected of
// a JSON value as a coroutine's own result.
struct RpcAnswer
{
    std::optional<Failure> failure;
    JSONValue value;
    explicit operator bool() const { return !failure; }
};

// Sends a request on `connection` (none: "not running") and waits for its answer.
QCoro::Task<RpcAnswer> askConnection(std::shared_ptr<RPCConnection> connection, QString method, JSONValue::Object params,
                                     std::optional<std::chrono::milliseconds> timeout, QString notRunning);

} // namespace LocalRuntime
