#include "localruntime/adapters/rpcanswer.h"

#include "localruntime/rpcconnection.h"

namespace LocalRuntime {

QCoro::Task<RpcAnswer> askConnection(std::shared_ptr<RPCConnection> connection, QString method, JSONValue::Object params,
                                     std::optional<std::chrono::milliseconds> timeout, QString notRunning)
{
    if (!connection)
        co_return RpcAnswer{Failure::message(notRunning), {}};
    // A named task awaited as an lvalue: g++ 12 cannot await this result type as a temporary.
    auto task = connection->request(method, params, timeout);
    PendingReplies::Result result = co_await task;
    if (!result)
        co_return RpcAnswer{result.error(), {}};
    co_return RpcAnswer{std::nullopt, *result};
}

} // namespace LocalRuntime
