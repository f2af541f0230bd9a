#pragma once

#include "runtime/runtimeeffort.h"
#include "runtime/runtimefailure.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <optional>
#include <utility>

namespace AgentRuntime {

// A complete HTTP request for the hosted model gateway; the caller sends it and relays the reply.
struct GatewayRequest
{
    QUrl url;
    QByteArray method = "POST";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // How long the whole exchange may take; none leaves it to the sender.
    std::optional<std::chrono::milliseconds> timeout = std::nullopt;
};

// The application's way to the hosted model gateway.
class RuntimeGateway
{
public:
    virtual ~RuntimeGateway() = default;
    // Fails with a runtime failure when no user is signed in.
    virtual QCoro::Task<std::expected<GatewayRequest, RuntimeError>> chatCompletionsRequest(QByteArray body, RuntimeEffort effort, bool isFast) = 0;
};

} // namespace AgentRuntime
