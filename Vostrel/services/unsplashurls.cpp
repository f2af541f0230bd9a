#include "Vostrel/services/unsplashurls.h"

#include "Vostrel/services/imagesearchjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue UnsplashURLS::toJson(const Platform::JsonCoder &) const
{
    return QJsonObject{{QStringLiteral("thumb"), thumb}, {QStringLiteral("raw"), raw}};
}

std::expected<UnsplashURLS, Platform::JsonError> UnsplashURLS::fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ImageSearchJson::object(value, u"the photo's addresses"));
    UnsplashURLS urls;
    urls.thumb = VTRY(ImageSearchJson::string(object, QStringLiteral("thumb")));
    urls.raw = VTRY(ImageSearchJson::string(object, QStringLiteral("raw")));
    return urls;
}

} // namespace Vostrel
