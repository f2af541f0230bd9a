#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

namespace Vostrel {

// The addresses of one image-search photo.
struct UnsplashURLS
{
    QString thumb; // small thumbnail for the picker's grid
    QString raw;   // full size; takes size and format parameters

    bool operator==(const UnsplashURLS &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<UnsplashURLS, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                     const Platform::JsonCoder &coder = {});
};

inline size_t qHash(const UnsplashURLS &urls, size_t seed = 0) noexcept
{
    return qHashMulti(seed, urls.thumb, urls.raw);
}

} // namespace Vostrel
