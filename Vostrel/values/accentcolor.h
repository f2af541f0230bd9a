#pragma once

#include "Vostrel/values/colorscheme.h"
#include "platform/jsoncoder.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <expected>
#include <optional>

namespace Vostrel {

// The user's choice of the application's accent colour; `system` follows the desktop's.
enum class AccentColor { blue, purple, teal, pink, orange, red, green, system };

const QList<AccentColor> &allAccentColors();
QString toString(AccentColor accent);
std::optional<AccentColor> accentColorFromString(QStringView text);

// The colour in the application's current appearance.
QColor color(AccentColor accent);
QColor color(AccentColor accent, ColorScheme scheme);

QJsonValue accentColorToJson(AccentColor accent);
std::expected<AccentColor, Platform::JsonError> accentColorFromJson(const QJsonValue &value);

inline size_t qHash(AccentColor accent, size_t seed = 0) noexcept
{
    return ::qHash(toString(accent), seed);
}

} // namespace Vostrel
