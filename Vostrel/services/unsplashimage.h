#pragma once

#include "Vostrel/services/imagesearcherror.h"
#include "Vostrel/services/unsplashlinks.h"
#include "Vostrel/services/unsplashurls.h"
#include "Vostrel/services/unsplashuser.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <optional>

namespace Vostrel {

// One photo of the image-search service, as the cover picker shows and takes it.
struct UnsplashImage
{
    QString id;
    std::optional<QString> description;
    UnsplashURLS urls;
    UnsplashLinks links;
    UnsplashUser user;
    double height = 0; // of the full-size photo, in pixels
    double width = 0;
    QString color;    // dominant colour as the service writes it
    QString blurHash; // placeholder

    bool operator==(const UnsplashImage &) const = default;

    // camelCase keys; "description" left out when absent.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    // camelCase keys; every member but "description" (absent or null) is required.
    static std::expected<UnsplashImage, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                      const Platform::JsonCoder &coder = {});

    // The photos of the wallpaper topic's answer: a JSON array with snake_case keys.
    static std::expected<QList<UnsplashImage>, ImageSearchError> listFromServiceAnswer(const QByteArray &answer);
};

inline size_t qHash(const UnsplashImage &image, size_t seed = 0) noexcept
{
    seed = qHashMulti(seed, image.id, image.description.has_value(), image.description.value_or(QString()));
    seed = qHashMulti(seed, image.urls, image.links, image.user);
    return qHashMulti(seed, image.height, image.width, image.color, image.blurHash);
}

} // namespace Vostrel
