#pragma once

#include "Vostrel/services/unsplashuserlinks.h"

namespace Vostrel {

// The photographer of an image-search photo.
struct UnsplashUser
{
    QString name;
    UnsplashUserLinks links;

    bool operator==(const UnsplashUser &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<UnsplashUser, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                     const Platform::JsonCoder &coder = {});
};

inline size_t qHash(const UnsplashUser &user, size_t seed = 0) noexcept
{
    return qHashMulti(seed, user.name, user.links);
}

} // namespace Vostrel
