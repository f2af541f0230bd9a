#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

namespace Vostrel {

// A photo's links at the image-search service.
struct UnsplashLinks
{
    QString downloadLocation; // to be notified when the photo is used

    bool operator==(const UnsplashLinks &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<UnsplashLinks, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &coder = {});
};

inline size_t qHash(const UnsplashLinks &links, size_t seed = 0) noexcept
{
    return qHashMulti(seed, links.downloadLocation);
}

} // namespace Vostrel
