#pragma once

#include "Vostrel/services/unsplashimage.h"

namespace Vostrel {

// One page of the image-search service's photo search.
struct UnsplashResponse
{
    QList<UnsplashImage> results;

    bool operator==(const UnsplashResponse &) const = default;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    // "results" is required (an empty array gives no photos).
    static std::expected<UnsplashResponse, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                         const Platform::JsonCoder &coder = {});

    // The photo search's answer: a JSON object with snake_case keys.
    static std::expected<UnsplashResponse, ImageSearchError> fromServiceAnswer(const QByteArray &answer);
};

} // namespace Vostrel
