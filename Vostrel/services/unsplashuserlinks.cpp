#include "Vostrel/services/unsplashuserlinks.h"

#include "Vostrel/services/imagesearchjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue UnsplashUserLinks::toJson(const Platform::JsonCoder &) const
{
    return QJsonObject{{QStringLiteral("html"), html}};
}

std::expected<UnsplashUserLinks, Platform::JsonError> UnsplashUserLinks::fromJson(const QJsonValue &value,
                                                                                  const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ImageSearchJson::object(value, u"the photographer's links"));
    QString html = VTRY(ImageSearchJson::string(object, QStringLiteral("html")));
    return UnsplashUserLinks{std::move(html)};
}

} // namespace Vostrel
