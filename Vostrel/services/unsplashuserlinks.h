#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

namespace Vostrel {

// The photographer's links at the image-search service.
struct UnsplashUserLinks
{
    QString html; // the photographer's profile page

    bool operator==(const UnsplashUserLinks &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<UnsplashUserLinks, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder = {});
};

inline size_t qHash(const UnsplashUserLinks &links, size_t seed = 0) noexcept
{
    return qHashMulti(seed, links.html);
}

} // namespace Vostrel
