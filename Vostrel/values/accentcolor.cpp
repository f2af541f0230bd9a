#include "Vostrel/values/accentcolor.h"

#include "Vostrel/records/valuecoding.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/namedcolors.h"

namespace Vostrel {

namespace {

QStringView resourceName(AccentColor accent)
{
    switch (accent) {
    case AccentColor::blue:
        return u"BlueAccent";
    case AccentColor::purple:
        return u"LightPurpleAccent";
    case AccentColor::teal:
        return u"TealAccent";
    case AccentColor::pink:
        return u"PinkAccent";
    case AccentColor::orange:
        return u"OrangeAccent";
    case AccentColor::red:
        return u"RedAccent";
    case AccentColor::green:
        return u"GreenAccent";
    case AccentColor::system:
        break;
    }
    return {};
}

} // namespace

const QList<AccentColor> &allAccentColors()
{
    static const QList<AccentColor> accents{AccentColor::blue,   AccentColor::purple, AccentColor::teal,
                                            AccentColor::pink,   AccentColor::orange, AccentColor::red,
                                            AccentColor::green,  AccentColor::system};
    return accents;
}

QString toString(AccentColor accent)
{
    switch (accent) {
    case AccentColor::blue:
        return QStringLiteral("blue");
    case AccentColor::purple:
        return QStringLiteral("purple");
    case AccentColor::teal:
        return QStringLiteral("teal");
    case AccentColor::pink:
        return QStringLiteral("pink");
    case AccentColor::orange:
        return QStringLiteral("orange");
    case AccentColor::red:
        return QStringLiteral("red");
    case AccentColor::green:
        return QStringLiteral("green");
    case AccentColor::system:
        return QStringLiteral("system");
    }
    return {};
}

std::optional<AccentColor> accentColorFromString(QStringView text)
{
    for (AccentColor accent : allAccentColors()) {
        if (toString(accent) == text)
            return accent;
    }
    return std::nullopt;
}

QColor color(AccentColor accent)
{
    return color(accent, Appearance::shared().colorScheme());
}

QColor color(AccentColor accent, ColorScheme scheme)
{
    if (accent == AccentColor::system)
        return Appearance::shared().systemAccentColor(scheme);
    return NamedColors::color(resourceName(accent), scheme);
}

QJsonValue accentColorToJson(AccentColor accent)
{
    return toString(accent);
}

std::expected<AccentColor, Platform::JsonError> accentColorFromJson(const QJsonValue &value)
{
    return ValueCoding::rawValue<AccentColor>(value, u"AccentColor", accentColorFromString);
}

} // namespace Vostrel
