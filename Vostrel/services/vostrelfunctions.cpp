#include "Vostrel/services/vostrelfunctions.h"

#include "platform/backend/backendclient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace Vostrel {

namespace {

QString transportCode(Platform::BackendError::Kind kind)
{
    using Kind = Platform::BackendError::Kind;
    switch (kind) {
    case Kind::NotConfigured: return QStringLiteral("not_configured");
    case Kind::NotSignedIn: return QStringLiteral("not_signed_in");
    case Kind::Network: return QStringLiteral("network");
    case Kind::Timeout: return QStringLiteral("timeout");
    case Kind::Cancelled: return QStringLiteral("cancelled");
    case Kind::Http:
    case Kind::Rest: return QStringLiteral("http");
    case Kind::InvalidReply: return QStringLiteral("invalid_reply");
    }
    return QStringLiteral("unknown");
}

} // namespace

VostrelFunctionFailure::VostrelFunctionFailure(VostrelFunctionError error)
    : cause(error), code(error.code), message(error.message)
{
}

VostrelFunctionFailure::VostrelFunctionFailure(Platform::BackendError error)
    : cause(error), code(transportCode(error.kind)), message(error.description())
{
}

VostrelFunctionFailure::VostrelFunctionFailure(VostrelFunctionCodingError error)
    : cause(error), code(QStringLiteral("invalid_reply")), message(error.message)
{
}

std::expected<QByteArray, VostrelFunctions::Failure> VostrelFunctions::encode(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined())
        return std::unexpected(Failure(VostrelFunctionCodingError{QStringLiteral("The request could not be encoded.")}));
    // A bare value: written inside an array and taken out again.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

std::expected<QJsonValue, VostrelFunctions::Failure> VostrelFunctions::parse(const QByteArray &body, bool allowFragments)
{
    const auto unreadable = [] {
        return std::unexpected(Failure(VostrelFunctionCodingError{QStringLiteral("The reply could not be read.")}));
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        if (document.isObject())
            return QJsonValue(document.object());
        return QJsonValue(document.array());
    }
    if (!allowFragments)
        return unreadable();
    // Qt reads no bare top-level value; wrapped in an array it reads.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        return unreadable();
    return wrapped.array().first();
}

void VostrelFunctions::answerLater(QObject *context, std::function<void()> answer)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [guard, hasContext, answer = std::move(answer)] {
        if (!hasContext || guard)
            answer();
    });
}

VostrelFunctions::Reply VostrelFunctions::readReply(const QByteArray &body)
{
    const auto value = parse(body, false);
    if (!value)
        return std::unexpected(value.error());
    return value->isObject() ? value->toObject() : QJsonObject();
}

VostrelFunctionError VostrelFunctions::readErrorReply(const QByteArray &body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QLatin1String("error")).toObject();
    const QJsonValue code = error.value(QLatin1String("code"));
    const QJsonValue message = error.value(QLatin1String("message"));
    if (!code.isString() || !message.isString())
        return VostrelFunctionError::internal();
    return {code.toString(), message.toString()};
}

void VostrelFunctions::invokeRaw(const QString &name, const QByteArray &body,
                                 std::optional<std::chrono::milliseconds> timeout, Platform::BackendClient &client,
                                 QObject *context, RawDone done)
{
    // There is no attestation service on this platform: the header goes out empty.
    const Platform::BackendClient::Headers headers{{"Content-Type", "application/json"}, {"X-Firebase-AppCheck", ""}};
    client.invokeFunction(name, body, timeout, context,
                          [done = std::move(done)](std::expected<QByteArray, Platform::BackendError> result) {
                              if (result) {
                                  done(*result);
                                  return;
                              }
                              const Platform::BackendError &error = result.error();
                              if (error.kind == Platform::BackendError::Kind::Http || error.kind == Platform::BackendError::Kind::Rest) {
                                  done(std::unexpected(Failure(readErrorReply(error.body))));
                                  return;
                              }
                              done(std::unexpected(Failure(error)));
                          },
                          headers);
}

void VostrelFunctions::invoke(const QString &name, const QJsonObject &body,
                              std::optional<std::chrono::milliseconds> timeout, Platform::BackendClient &client,
                              QObject *context, Done done)
{
    invokeRaw(name, QJsonDocument(body).toJson(QJsonDocument::Compact), timeout, client, context,
              [done = std::move(done)](RawReply reply) {
                  if (!reply) {
                      done(std::unexpected(reply.error()));
                      return;
                  }
                  done(readReply(*reply));
              });
}

} // namespace Vostrel
