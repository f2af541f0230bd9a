#pragma once

#include "Vostrel/services/vostrelfunctionerror.h"

#include <QtCore/QJsonObject>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

class QObject;

namespace Platform {
class BackendClient;
}

namespace Vostrel {

// The caller of the backend's named functions. A call POSTs the body as one JSON object to
// "/functions/v1/<name>" with the signed-in session and hands back the reply's JSON object
// (empty when the reply is valid JSON but no object). Transport errors, error replies and
// bodies that are not JSON are errors. Every call is answered once, on `context`'s thread,
// and not at all when `context` is gone first.
class VostrelFunctions
{
public:
    using Reply = std::expected<QJsonObject, VostrelFunctionError>;
    using Done = std::function<void(Reply)>;

    // With no timeout the client's own applies.
    static void invoke(const QString &name, const QJsonObject &body,
                       std::optional<std::chrono::milliseconds> timeout, Platform::BackendClient &client,
                       QObject *context, Done done);

    // The reply of a function as its body came; public for the readers of stored replies.
    static Reply readReply(const QByteArray &body);
};

} // namespace Vostrel
