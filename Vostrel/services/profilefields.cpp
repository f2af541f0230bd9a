#include "Vostrel/services/profilefields.h"

namespace Vostrel {

std::expected<ProfileFields, QString> ProfileFields::fromJson(const QJsonObject &row)
{
    ProfileFields fields;
    auto text = [&row](const char *key, std::optional<QString> &into) -> std::expected<void, QString> {
        const QJsonValue value = row.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return {};
        if (!value.isString())
            return std::unexpected(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        into = value.toString();
        return {};
    };
    for (auto [key, slot] : {std::pair{"first_name", &fields.firstName}, std::pair{"last_name", &fields.lastName},
                             std::pair{"email", &fields.email}}) {
        if (auto read = text(key, *slot); !read)
            return std::unexpected(read.error());
    }
    std::optional<QString> photo;
    if (auto read = text("photo_url", photo); !read)
        return std::unexpected(read.error());
    if (photo) {
        const QUrl url(*photo, QUrl::StrictMode);
        if (!url.isValid())
            return std::unexpected(QStringLiteral("\"photo_url\" is not a URL"));
        fields.photoURL = url;
    }
    return fields;
}

} // namespace Vostrel
