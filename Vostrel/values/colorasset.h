#pragma once

#include "Vostrel/values/colorscheme.h"
#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <expected>
#include <optional>

namespace Vostrel {

// The palette users colour lists, statuses, workspaces, agent avatars and mentions from.
// The case name is what the database and the backend store.
enum class ColorAsset {
    primary,
    brightBlue,
    lightSkyBlue,
    vividLimeGreen,
    brightYellow,
    vibrantOrange,
    brightCoral,
    deepPeriwinkle,
    vividPink,
    lightPurple,
    warmTaupe,
    palePink,
};

// Every colour in declaration order, starting with primary.
const QList<ColorAsset> &allColorAssets();

QString toString(ColorAsset asset);
// Exact, case-sensitive match of the case name.
std::optional<ColorAsset> colorAssetFromString(QStringView text);

// The colour in the application's current appearance.
QColor color(ColorAsset asset);
// The colour in the given appearance.
QColor color(ColorAsset asset, ColorScheme scheme);

QJsonValue colorAssetToJson(ColorAsset asset);
std::expected<ColorAsset, Platform::JsonError> colorAssetFromJson(const QJsonValue &value);

inline size_t qHash(ColorAsset asset, size_t seed = 0) noexcept
{
    return ::qHash(toString(asset), seed);
}

} // namespace Vostrel
