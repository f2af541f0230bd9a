#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

class QWidget;

namespace Vostrel {

// Colour access for the design system: the named colours of the catalogue, the platform's label
// colours, and the scheme and accent a widget draws in. The label colours keep 4.5:1 against
// every background the views put them on (see `textPairs`).
class Theme
{
public:
    enum class Label { primary, secondary, tertiary };

    // The scheme a widget draws in: one set on it or an ancestor (property "colorScheme", for
    // galleries and content forced dark), else the application's appearance.
    static ColorScheme scheme(const QWidget *widget);
    static void setScheme(QWidget *widget, ColorScheme scheme);
    static void clearScheme(QWidget *widget);

    // The accent colour read from the widget's surroundings.
    static QColor accent(const QWidget *widget);

    static QColor named(QStringView name, ColorScheme scheme);
    static QColor label(Label level, ColorScheme scheme);
    static QColor primary(ColorScheme scheme) { return label(Label::primary, scheme); }
    static QColor secondary(ColorScheme scheme) { return label(Label::secondary, scheme); }
    // The platform's opaque window background behind every surface.
    static QColor windowBackground(ColorScheme scheme);
    static QColor systemRed(ColorScheme scheme);
    static QColor systemYellow(ColorScheme scheme);

    // A fill that white text or glyphs sit on: the colour, darkened just enough for 4.5:1.
    static QColor fillUnderWhite(const QColor &fill);

    // `top` drawn over an opaque `bottom`.
    static QColor composite(const QColor &top, const QColor &bottom);
    // WCAG contrast of `foreground` (composited over `background`, itself over the window
    // background of `scheme` when translucent).
    static qreal contrast(const QColor &foreground, const QColor &background, ColorScheme scheme);
    static qreal contrast(const QColor &foreground, const QColor &opaqueBackground);

    // Every text or glyph colour the design-system views draw, on the backgrounds they draw it
    // on; a test holds each to 4.5:1.
    struct TextPair
    {
        QString use;
        QColor foreground;
        QColor background;
    };
    static QList<TextPair> textPairs(ColorScheme scheme, const QColor &accent);
};

} // namespace Vostrel
