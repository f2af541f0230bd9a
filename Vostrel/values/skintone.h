#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace Vostrel {

// The tone an emoji is drawn in. Raw values 1 to 6, in the order of the tone swatches.
enum class SkinTone { none = 1, light, mediumLight, medium, mediumDark, dark };

// Every tone in declaration order.
const QList<SkinTone> &allSkinTones();
std::optional<SkinTone> skinToneFromRawValue(int rawValue);
inline int rawValue(SkinTone tone) { return static_cast<int>(tone); }

// The modifier code point inserted for the tone (U+1F3FB to U+1F3FF); none for `none`.
std::optional<char32_t> skinToneModifier(SkinTone tone);
// The swatch colour's name in the colour catalogue ("SkinToneNone", "SkinToneLight", ...).
QString skinToneColorName(SkinTone tone);
// The swatch colour of the tone selector.
QColor color(SkinTone tone);

inline size_t qHash(SkinTone tone, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(tone), seed);
}

} // namespace Vostrel
