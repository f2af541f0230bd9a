#include "Vostrel/services/unsplashresponse.h"

#include "Vostrel/services/imagesearchjson.h"
#include "platform/try.h"

#include <QtCore/QJsonDocument>

namespace Vostrel {

QJsonValue UnsplashResponse::toJson(const Platform::JsonCoder &coder) const
{
    return QJsonObject{{QStringLiteral("results"), Platform::encodeList(results, coder)}};
}

std::expected<UnsplashResponse, Platform::JsonError> UnsplashResponse::fromJson(const QJsonValue &value,
                                                                                const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ImageSearchJson::object(value, u"a page of photos"));
    const QJsonValue results = object.value(QStringLiteral("results"));
    if (!results.isArray())
        return std::unexpected(Platform::JsonError{QStringLiteral("Missing or invalid member \"results\": expected an array.")});
    auto images = VTRY(Platform::decodeList<UnsplashImage>(results, coder));
    return UnsplashResponse{std::move(images)};
}

std::expected<UnsplashResponse, ImageSearchError> UnsplashResponse::fromServiceAnswer(const QByteArray &answer)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(ImageSearchError{ImageSearchError::Kind::malformedJSON, parseError.errorString()});
    if (!document.isObject())
        return std::unexpected(
            ImageSearchError{ImageSearchError::Kind::unexpectedContent, QStringLiteral("Expected an object with photos.")});
    auto response = fromJson(ImageSearchJson::convertFromSnakeCase(document.object()));
    if (!response)
        return std::unexpected(ImageSearchError{ImageSearchError::Kind::unexpectedContent, response.error().message});
    return *response;
}

} // namespace Vostrel
