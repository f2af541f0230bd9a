#include "Vostrel/services/unsplashlinks.h"

#include "Vostrel/services/imagesearchjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue UnsplashLinks::toJson(const Platform::JsonCoder &) const
{
    return QJsonObject{{QStringLiteral("downloadLocation"), downloadLocation}};
}

std::expected<UnsplashLinks, Platform::JsonError> UnsplashLinks::fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ImageSearchJson::object(value, u"the photo's links"));
    QString downloadLocation = VTRY(ImageSearchJson::string(object, QStringLiteral("downloadLocation")));
    return UnsplashLinks{std::move(downloadLocation)};
}

} // namespace Vostrel
