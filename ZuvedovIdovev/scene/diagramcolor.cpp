#include "ZuvedovIdovev/scene/diagramcolor.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonValue>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

namespace {
double clampUnit(double value)
{
    if (!(value > 0)) // NaN too
        return 0;
    return value > 1 ? 1 : value;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int channel(double component) { return int(std::round(clampUnit(component) * 255)); }

double hashable(double value) { return value == 0 ? 0.0 : value; }
} // namespace

DiagramColor::DiagramColor(double red, double green, double blue, double alpha)
    : red(clampUnit(red)), green(clampUnit(green)), blue(clampUnit(blue)), alpha(clampUnit(alpha))
{
}

DiagramColor DiagramColor::fromRGB(quint32 rgb, double alpha)
{
    return DiagramColor(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

DiagramColor DiagramColor::withAlpha(double newAlpha) const
{
    return DiagramColor(red, green, blue, newAlpha);
}

QString DiagramColor::hexString() const
{
    QString text;
    for (double component : {red, green, blue, alpha})
        text += QStringLiteral("%1").arg(channel(component), 2, 16, QChar(u'0'));
    return text.toUpper();
}

std::optional<DiagramColor> DiagramColor::parseHex(QStringView text)
{
    if (text.startsWith(u'#'))
        text = text.sliced(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    if (text.size() == 6)
        return fromRGB(value, 1.0);
    return DiagramColor(((value >> 24) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0,
                        ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0);
}

QJsonObject DiagramColor::toJson() const
{
    return QJsonObject{{u"red"_qs, red}, {u"green"_qs, green}, {u"blue"_qs, blue},
                       {u"alpha"_qs, alpha}};
}

std::expected<DiagramColor, QString> DiagramColor::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("colour: expected an object"));
    const QJsonObject object = value.toObject();
    DiagramColor color;
    double *fields[] = {&color.red, &color.green, &color.blue, &color.alpha};
    const char16_t *keys[] = {u"red", u"green", u"blue", u"alpha"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue entry = object.value(QString::fromUtf16(keys[i]));
        if (!entry.isDouble())
            return std::unexpected(QStringLiteral("colour: \"%1\" is missing or not a number")
                                       .arg(QString::fromUtf16(keys[i])));
        *fields[i] = entry.toDouble();
    }
    return color;
}

size_t qHash(const DiagramColor &color, size_t seed) noexcept
{
    return qHashMulti(seed, hashable(color.red), hashable(color.green), hashable(color.blue),
                      hashable(color.alpha));
}

} // namespace ZuvedovIdovev
