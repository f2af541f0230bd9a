#pragma once

#include "Vostrel/services/vostrelfunctionerror.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <chrono>
#include <concepts>
#include <expected>
#include <functional>
#include <optional>

class QObject;

namespace Platform {
class BackendClient;
}

namespace Vostrel {

// A request record of a typed call, and its reply record.
template<typename T>
concept FunctionRequest = requires(const T &request) {
    { request.toJson() } -> std::convertible_to<QJsonValue>;
};
template<typename T>
concept FunctionReply = requires(const QJsonValue &value) {
    { T::fromJson(value) } -> std::same_as<std::expected<T, QString>>;
};

// The caller of the backend's named functions ("/functions/v1/<name>" of the one backend
// client). Every call POSTs JSON with "Content-Type: application/json" and an empty
// "X-Firebase-AppCheck" (there is no attestation service here) and the signed-in session;
// a call without a time-out may take the client's function default (150 s). Every call is
// answered once, on `context`'s thread, and not at all when `context` is gone first.
class VostrelFunctions
{
public:
    using Failure = VostrelFunctionFailure;
    using Reply = std::expected<QJsonObject, Failure>;
    using Done = std::function<void(Reply)>;
    using RawReply = std::expected<QByteArray, Failure>;
    using RawDone = std::function<void(RawReply)>;

    // The body as JSON text; the reply body as it came.
    static void invokeRaw(const QString &name, const QByteArray &body, std::optional<std::chrono::milliseconds> timeout,
                          Platform::BackendClient &client, QObject *context, RawDone done);

    // A JSON object body; the reply's object (empty for a top-level array). A reply that is
    // not JSON, or a bare value, fails with a coding error.
    static void invoke(const QString &name, const QJsonObject &body,
                       std::optional<std::chrono::milliseconds> timeout, Platform::BackendClient &client,
                       QObject *context, Done done);

    // A request record encoded by its toJson(); the reply decoded by Reply::fromJson.
    template<FunctionRequest Request, FunctionReply ReplyRecord>
    static void invokeDecoding(const QString &name, const Request &request,
                               std::optional<std::chrono::milliseconds> timeout, Platform::BackendClient &client,
                               QObject *context, std::function<void(std::expected<ReplyRecord, Failure>)> done)
    {
        const std::expected<QByteArray, Failure> body = encode(request.toJson());
        if (!body) {
            answerLater(context, [done, error = body.error()] { done(std::unexpected(error)); });
            return;
        }
        invokeRaw(name, *body, timeout, client, context, [done = std::move(done)](RawReply reply) {
            if (!reply) {
                done(std::unexpected(reply.error()));
                return;
            }
            const std::expected<QJsonValue, Failure> value = parse(*reply, true);
            if (!value) {
                done(std::unexpected(value.error()));
                return;
            }
            std::expected<ReplyRecord, QString> decoded = ReplyRecord::fromJson(*value);
            if (!decoded) {
                done(std::unexpected(Failure(VostrelFunctionCodingError{decoded.error()})));
                return;
            }
            done(std::move(*decoded));
        });
    }

    // The reply of a function as its body came; public for the readers of stored replies.
    static Reply readReply(const QByteArray &body);
    // The error a refused call's body says (VostrelFunctionError::internal() when unreadable).
    static VostrelFunctionError readErrorReply(const QByteArray &body);

private:
    static std::expected<QByteArray, Failure> encode(const QJsonValue &value);
    // `allowFragments`: a bare value at the top level is read too.
    static std::expected<QJsonValue, Failure> parse(const QByteArray &body, bool allowFragments);
    static void answerLater(QObject *context, std::function<void()> answer);
};

} // namespace Vostrel
