#include "Vostrel/values/colorasset.h"

#include "Vostrel/records/valuecoding.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/namedcolors.h"

namespace Vostrel {

namespace {

// The asset-catalogue name of each colour; primary and brightBlue are the system's gray and blue.
QStringView resourceName(ColorAsset asset)
{
    switch (asset) {
    case ColorAsset::primary:
        return u"SystemGray";
    case ColorAsset::brightBlue:
        return u"SystemBlue";
    case ColorAsset::lightSkyBlue:
        return u"LightSkyBlue";
    case ColorAsset::vividLimeGreen:
        return u"VividLimeGreen";
    case ColorAsset::brightYellow:
        return u"BrightYellow";
    case ColorAsset::vibrantOrange:
        return u"VibrantOrange";
    case ColorAsset::brightCoral:
        return u"BrightCoral";
    case ColorAsset::deepPeriwinkle:
        return u"DeepPeriwinkle";
    case ColorAsset::vividPink:
        return u"VividPink";
    case ColorAsset::lightPurple:
        return u"LightPurple";
    case ColorAsset::warmTaupe:
        return u"WarmTaupe";
    case ColorAsset::palePink:
        return u"PalePink";
    }
    return {};
}

} // namespace

const QList<ColorAsset> &allColorAssets()
{
    static const QList<ColorAsset> assets{
        ColorAsset::primary,       ColorAsset::brightBlue,     ColorAsset::lightSkyBlue,
        ColorAsset::vividLimeGreen, ColorAsset::brightYellow,  ColorAsset::vibrantOrange,
        ColorAsset::brightCoral,   ColorAsset::deepPeriwinkle, ColorAsset::vividPink,
        ColorAsset::lightPurple,   ColorAsset::warmTaupe,      ColorAsset::palePink,
    };
    return assets;
}

QString toString(ColorAsset asset)
{
    switch (asset) {
    case ColorAsset::primary:
        return QStringLiteral("primary");
    case ColorAsset::brightBlue:
        return QStringLiteral("brightBlue");
    case ColorAsset::lightSkyBlue:
        return QStringLiteral("lightSkyBlue");
    case ColorAsset::vividLimeGreen:
        return QStringLiteral("vividLimeGreen");
    case ColorAsset::brightYellow:
        return QStringLiteral("brightYellow");
    case ColorAsset::vibrantOrange:
        return QStringLiteral("vibrantOrange");
    case ColorAsset::brightCoral:
        return QStringLiteral("brightCoral");
    case ColorAsset::deepPeriwinkle:
        return QStringLiteral("deepPeriwinkle");
    case ColorAsset::vividPink:
        return QStringLiteral("vividPink");
    case ColorAsset::lightPurple:
        return QStringLiteral("lightPurple");
    case ColorAsset::warmTaupe:
        return QStringLiteral("warmTaupe");
    case ColorAsset::palePink:
        return QStringLiteral("palePink");
    }
    return {};
}

std::optional<ColorAsset> colorAssetFromString(QStringView text)
{
    for (ColorAsset asset : allColorAssets()) {
        if (toString(asset) == text)
            return asset;
    }
    return std::nullopt;
}

QColor color(ColorAsset asset)
{
    return color(asset, Appearance::shared().colorScheme());
}

QColor color(ColorAsset asset, ColorScheme scheme)
{
    return NamedColors::color(resourceName(asset), scheme);
}

QJsonValue colorAssetToJson(ColorAsset asset)
{
    return toString(asset);
}

std::expected<ColorAsset, Platform::JsonError> colorAssetFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<ColorAsset>(value, u"ColorAsset", colorAssetFromString);
}

} // namespace Vostrel
