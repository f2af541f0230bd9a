#include "Vostrel/services/unsplashimage.h"

#include "Vostrel/services/imagesearchjson.h"
#include "platform/try.h"

#include <QtCore/QJsonDocument>

namespace Vostrel {

QJsonValue UnsplashImage::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("urls"), urls.toJson(coder)},
        {QStringLiteral("links"), links.toJson(coder)},
        {QStringLiteral("user"), user.toJson(coder)},
        {QStringLiteral("height"), height},
        {QStringLiteral("width"), width},
        {QStringLiteral("color"), color},
        {QStringLiteral("blurHash"), blurHash},
    };
    if (description)
        object.insert(QStringLiteral("description"), *description);
    return object;
}

std::expected<UnsplashImage, Platform::JsonError> UnsplashImage::fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ImageSearchJson::object(value, u"a photo"));
    UnsplashImage image;
    image.id = VTRY(ImageSearchJson::string(object, QStringLiteral("id")));

    const QJsonValue description = object.value(QStringLiteral("description"));
    if (description.isString())
        image.description = description.toString();
    else if (!description.isUndefined() && !description.isNull())
        return std::unexpected(Platform::JsonError{QStringLiteral("Invalid member \"description\": expected a text.")});

    const QJsonValue urls = VTRY(ImageSearchJson::member(object, QStringLiteral("urls")));
    image.urls = VTRY(UnsplashURLS::fromJson(urls, coder));
    const QJsonValue links = VTRY(ImageSearchJson::member(object, QStringLiteral("links")));
    image.links = VTRY(UnsplashLinks::fromJson(links, coder));
    const QJsonValue user = VTRY(ImageSearchJson::member(object, QStringLiteral("user")));
    image.user = VTRY(UnsplashUser::fromJson(user, coder));
    image.height = VTRY(ImageSearchJson::number(object, QStringLiteral("height")));
    image.width = VTRY(ImageSearchJson::number(object, QStringLiteral("width")));
    image.color = VTRY(ImageSearchJson::string(object, QStringLiteral("color")));
    image.blurHash = VTRY(ImageSearchJson::string(object, QStringLiteral("blurHash")));
    return image;
}

std::expected<QList<UnsplashImage>, ImageSearchError> UnsplashImage::listFromServiceAnswer(const QByteArray &answer)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(ImageSearchError{ImageSearchError::Kind::malformedJSON, parseError.errorString()});
    if (!document.isArray())
        return std::unexpected(
            ImageSearchError{ImageSearchError::Kind::unexpectedContent, QStringLiteral("Expected an array of photos.")});
    auto images = Platform::decodeList<UnsplashImage>(ImageSearchJson::convertFromSnakeCase(document.array()), {});
    if (!images)
        return std::unexpected(ImageSearchError{ImageSearchError::Kind::unexpectedContent, images.error().message});
    return *images;
}

} // namespace Vostrel
