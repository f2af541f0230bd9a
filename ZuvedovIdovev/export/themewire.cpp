#include "ZuvedovIdovev/export/themewire.h"

#include "ZuvedovIdovev/scene/rendertheme.h"

#include <QtCore/QJsonArray>

#include <array>

namespace ZuvedovIdovev {

namespace {

QString colorString(const DiagramColor &color) { return u'#' + color.hexString(); }

const std::array<QString, 6> namedKeys{u"ink"_qs,      u"accent"_qs,        u"canvas"_qs,
                                       u"hairline"_qs, u"secondaryText"_qs, u"tertiaryText"_qs};

} // namespace

ThemeWire::ThemeWire(QString ink, QString accent, QString canvas, QString hairline, QString secondaryText,
                     QString tertiaryText, QList<QString> palette, bool prefersDark)
    : ink(std::move(ink)), accent(std::move(accent)), canvas(std::move(canvas)), hairline(std::move(hairline)),
      secondaryText(std::move(secondaryText)), tertiaryText(std::move(tertiaryText)), palette(std::move(palette)),
      prefersDark(prefersDark)
{
}

ThemeWire::ThemeWire(const RenderTheme &theme)
    : ink(colorString(theme.ink)), accent(colorString(theme.accent)), canvas(colorString(theme.canvas)),
      hairline(colorString(theme.hairline)), secondaryText(colorString(theme.secondaryText)),
      tertiaryText(colorString(theme.tertiaryText)), prefersDark(theme.prefersDark)
{
    palette.reserve(theme.palette.size());
    for (const DiagramColor &color : theme.palette)
        palette.append(colorString(color));
}

std::expected<RenderTheme, ThemeWire::DecodeError> ThemeWire::renderTheme() const
{
    const std::array<const QString *, 6> named{&ink, &accent, &canvas, &hairline, &secondaryText, &tertiaryText};
    std::array<DiagramColor, 6> colors;
    for (size_t i = 0; i < named.size(); ++i) {
        const auto color = DiagramColor::parseHex(*named[i]);
        if (!color)
            return std::unexpected(DecodeError{*named[i]});
        colors[i] = *color;
    }
    QList<DiagramColor> swatches;
    swatches.reserve(palette.size());
    for (const QString &entry : palette) {
        const auto color = DiagramColor::parseHex(entry);
        if (!color)
            return std::unexpected(DecodeError{entry});
        swatches.append(*color);
    }
    return RenderTheme(colors[0], colors[1], colors[2], colors[3], colors[4], colors[5], swatches, prefersDark);
}

QJsonObject ThemeWire::toJson() const
{
    QJsonArray swatches;
    for (const QString &entry : palette)
        swatches.append(entry);
    return {{u"ink"_qs, ink},
            {u"accent"_qs, accent},
            {u"canvas"_qs, canvas},
            {u"hairline"_qs, hairline},
            {u"secondaryText"_qs, secondaryText},
            {u"tertiaryText"_qs, tertiaryText},
            {u"palette"_qs, swatches},
            {u"prefersDark"_qs, prefersDark}};
}

WireDecoded<ThemeWire> ThemeWire::fromJson(const QJsonObject &object)
{
    const WireReader r(object, QString());
    std::array<QString, 6> named;
    for (size_t i = 0; i < namedKeys.size(); ++i) {
        const auto text = r.string(namedKeys[i]);
        if (!text)
            return std::unexpected(text.error());
        named[i] = *text;
    }
    const auto array = r.array(u"palette"_qs);
    if (!array)
        return std::unexpected(array.error());
    QList<QString> swatches;
    for (qsizetype i = 0; i < array->size(); ++i) {
        const QJsonValue v = array->at(i);
        if (!v.isString())
            return std::unexpected(
                WireReader::mismatch(u"palette["_qs + QString::number(i) + u']', u"a string"_qs));
        swatches.append(v.toString());
    }
    const auto dark = r.boolean(u"prefersDark"_qs);
    if (!dark)
        return std::unexpected(dark.error());
    return ThemeWire(named[0], named[1], named[2], named[3], named[4], named[5], swatches, *dark);
}

} // namespace ZuvedovIdovev
