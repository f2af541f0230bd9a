#include "Vostrel/services/unsplashuser.h"

#include "Vostrel/services/imagesearchjson.h"
#include "platform/try.h"

namespace Vostrel {

QJsonValue UnsplashUser::toJson(const Platform::JsonCoder &coder) const
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("links"), links.toJson(coder)}};
}

std::expected<UnsplashUser, Platform::JsonError> UnsplashUser::fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ImageSearchJson::object(value, u"the photographer"));
    UnsplashUser user;
    user.name = VTRY(ImageSearchJson::string(object, QStringLiteral("name")));
    const QJsonValue links = VTRY(ImageSearchJson::member(object, QStringLiteral("links")));
    user.links = VTRY(UnsplashUserLinks::fromJson(links, coder));
    return user;
}

} // namespace Vostrel
