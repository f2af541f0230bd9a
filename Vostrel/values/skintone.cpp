#include "Vostrel/values/skintone.h"

#include <array>

namespace Vostrel {

namespace {

struct ToneInfo
{
    const char *colorName;
    QRgb swatch;
};

// Swatches: a neutral yellow for the untoned emoji, then the five Fitzpatrick tones.
constexpr std::array<ToneInfo, 6> tones{{
    {"SkinToneNone", 0xFFFFC83D},
    {"SkinToneLight", 0xFFF7DECE},
    {"SkinToneMediumLight", 0xFFF3D2A2},
    {"SkinToneMedium", 0xFFD5AB88},
    {"SkinToneMediumDark", 0xFFAF7E57},
    {"SkinToneDark", 0xFF7C533E},
}};

const ToneInfo &info(SkinTone tone)
{
    return tones.at(static_cast<size_t>(rawValue(tone) - 1));
}

} // namespace

const QList<SkinTone> &allSkinTones()
{
    static const QList<SkinTone> all{SkinTone::none,   SkinTone::light,      SkinTone::mediumLight,
                                     SkinTone::medium, SkinTone::mediumDark, SkinTone::dark};
    return all;
}

std::optional<SkinTone> skinToneFromRawValue(int value)
{
    if (value < rawValue(SkinTone::none) || value > rawValue(SkinTone::dark))
        return std::nullopt;
    return static_cast<SkinTone>(value);
}

std::optional<char32_t> skinToneModifier(SkinTone tone)
{
    if (tone == SkinTone::none)
        return std::nullopt;
    return char32_t(0x1F3FB + (rawValue(tone) - rawValue(SkinTone::light)));
}

QString skinToneColorName(SkinTone tone)
{
    return QString::fromLatin1(info(tone).colorName);
}

QColor color(SkinTone tone)
{
    return QColor::fromRgba(info(tone).swatch);
}

} // namespace Vostrel
