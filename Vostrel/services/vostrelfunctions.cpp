#include "Vostrel/services/vostrelfunctions.h"

#include "platform/backend/backendclient.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>

namespace Vostrel {

namespace {

VostrelFunctionError fromBackend(const Platform::BackendError &error)
{
    using Kind = Platform::BackendError::Kind;
    switch (error.kind) {
    case Kind::NotConfigured: return {QStringLiteral("not_configured"), error.description()};
    case Kind::NotSignedIn: return {QStringLiteral("not_signed_in"), error.description()};
    case Kind::Network: return {QStringLiteral("network"), error.description()};
    case Kind::Timeout: return {QStringLiteral("timeout"), error.description()};
    case Kind::Http: return {QStringLiteral("http_%1").arg(error.httpStatus), error.description()};
    case Kind::Rest: return {error.code.value_or(QStringLiteral("http_%1").arg(error.httpStatus)), error.message};
    case Kind::InvalidReply: return {QStringLiteral("invalid_reply"), error.description()};
    }
    return {QStringLiteral("unknown"), error.description()};
}

} // namespace

VostrelFunctions::Reply VostrelFunctions::readReply(const QByteArray &body)
{
    // A bare JSON value is not a document to Qt; wrap it so that "null" or "3" still read.
    QJsonParseError parseError;
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        return std::unexpected(VostrelFunctionError{QStringLiteral("invalid_reply"),
                                                    QStringLiteral("The reply could not be read.")});
    const QJsonValue value = wrapped.array().first();
    return value.isObject() ? value.toObject() : QJsonObject();
}

void VostrelFunctions::invoke(const QString &name, const QJsonObject &body,
                              std::optional<std::chrono::milliseconds> timeout, Platform::BackendClient &client,
                              QObject *context, Done done)
{
    client.invokeFunction(name, QJsonDocument(body).toJson(QJsonDocument::Compact), timeout, context,
                          [done = std::move(done)](std::expected<QByteArray, Platform::BackendError> result) {
                              if (!result) {
                                  done(std::unexpected(fromBackend(result.error())));
                                  return;
                              }
                              done(readReply(*result));
                          });
}

} // namespace Vostrel
