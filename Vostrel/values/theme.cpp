#include "Vostrel/values/theme.h"

#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/namedcolors.h"

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <cmath>

namespace Vostrel {

namespace {

constexpr const char *schemeProperty = "colorScheme";

qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor &color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

ColorScheme Theme::scheme(const QWidget *widget)
{
    for (const QObject *object = widget; object; object = object->parent()) {
        const QVariant value = object->property(schemeProperty);
        if (value.isValid())
            return value.toInt() == int(ColorScheme::dark) ? ColorScheme::dark : ColorScheme::light;
    }
    return Appearance::shared().colorScheme();
}

void Theme::setScheme(QWidget *widget, ColorScheme scheme)
{
    if (!widget)
        return;
    widget->setProperty(schemeProperty, int(scheme));
    widget->update();
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->update();
}

void Theme::clearScheme(QWidget *widget)
{
    if (widget)
        widget->setProperty(schemeProperty, QVariant());
}

QColor Theme::accent(const QWidget *widget)
{
    return appAccentColor(widget);
}

QColor Theme::named(QStringView name, ColorScheme scheme)
{
    return NamedColors::color(name, scheme);
}

QColor Theme::label(Label level, ColorScheme scheme)
{
    // The platform's label colours, with the two fainter levels raised until they read at 4.5:1
    // on the translucent fills they are drawn on.
    const bool dark = scheme == ColorScheme::dark;
    switch (level) {
    case Label::primary:
        return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
    case Label::secondary:
        return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 158);
    case Label::tertiary:
        return dark ? QColor(255, 255, 255, 165) : QColor(0, 0, 0, 145);
    }
    return {};
}

QColor Theme::windowBackground(ColorScheme scheme)
{
    return named(u"Background1", scheme);
}

QColor Theme::systemRed(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}

QColor Theme::systemYellow(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(0xFF, 0xD6, 0x0A) : QColor(0xFF, 0xCC, 0x00);
}

QColor Theme::fillUnderWhite(const QColor &fill)
{
    QColor color = fill.toRgb();
    color.setAlpha(255);
    for (int step = 0; step < 40 && contrast(Qt::white, color) < 4.6; ++step)
        color = color.darker(104);
    return color;
}

QColor Theme::composite(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

qreal Theme::contrast(const QColor &foreground, const QColor &opaqueBackground)
{
    const QColor fg = composite(foreground, opaqueBackground);
    const qreal l1 = luminance(fg);
    const qreal l2 = luminance(opaqueBackground);
    return (qMax(l1, l2) + 0.05) / (qMin(l1, l2) + 0.05);
}

qreal Theme::contrast(const QColor &foreground, const QColor &background, ColorScheme scheme)
{
    return contrast(foreground, composite(background, windowBackground(scheme)));
}

QList<Theme::TextPair> Theme::textPairs(ColorScheme scheme, const QColor &accent)
{
    const auto n = [scheme](const char *name) { return named(QString::fromLatin1(name), scheme); };
    const bool dark = scheme == ColorScheme::dark;
    const QColor window = windowBackground(scheme);
    const QColor secondaryBackground = dark ? n("Background4Transparent") : n("Background2Transparent");
    const QColor accentFill = fillUnderWhite(composite(accent, window));
    QList<TextPair> pairs;
    const auto add = [&](const char *use, const QColor &fg, const QColor &bg) {
        pairs.append({QString::fromLatin1(use), fg, composite(bg, window)});
    };
    for (const char *background : {"Background1", "Background2", "Background2Transparent", "Background3Transparent",
                                   "Background4Transparent", "CardBackground"}) {
        add("primary label", primary(scheme), n(background));
        add("secondary label", secondary(scheme), n(background));
        add("tertiary label", label(Label::tertiary, scheme), n(background));
    }
    add("glyph button, primary", Qt::white, accentFill);
    add("glyph button, secondary", dark ? primary(scheme) : secondary(scheme), secondaryBackground);
    add("glyph button, quiet active", accent, window);
    add("main button, primary", Qt::white, accentFill);
    add("add button, dark", dark ? n("ControlLabel") : secondary(scheme), window);
    add("control label on hover", n("ControlLabel"), n("Background4Transparent"));
    add("avatar initial", Qt::white, fillUnderWhite(n("BlueAccent")));
    add("completed section header", secondary(scheme), n("Background1Transparent"));
    // The tooltip bubble is the inverted background: its text takes the plain background colour.
    add("help tooltip text", n("Background1"), n("Background1Inverted"));
    add("help tooltip shortcut", dark ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 170), n("Background1Inverted"));
    add("toast text", primary(scheme), n("CardBackground"));
    add("toast subtitle", secondary(scheme), n("CardBackground"));
    add("ramble example caption", secondary(scheme), n("Background1"));
    add("modal section header", secondary(scheme), n("Background1"));
    add("island button, light kind", Qt::black, Qt::white);
    add("island button, dark kind", Qt::white, QColor::fromRgbF(0.2, 0.2, 0.2));
    add("island button, end call", Qt::white, fillUnderWhite(systemRed(scheme)));
    return pairs;
}

} // namespace Vostrel
