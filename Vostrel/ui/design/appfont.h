#pragma once

#include <QtGui/QFont>

namespace Vostrel {

// The one way views make fonts. Sizes in the design are points of the original platform, which
// are logical pixels here: a 13-point label is 13 logical pixels tall, whatever the screen's dpi.
// `QFont::setPointSizeF(13)` would draw about 17 px, so nothing calls it with a design size.
class AppFont
{
public:
    // The platform's text styles at their design sizes.
    enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };
    enum class Design { standard, monospaced };

    // The system font of `points` logical pixels (fractions kept).
    static QFont system(qreal points, QFont::Weight weight = QFont::Normal, Design design = Design::standard);
    // A text style, in its own weight unless one is given.
    static QFont style(TextStyle textStyle);
    static QFont style(TextStyle textStyle, QFont::Weight weight);
    static qreal size(TextStyle textStyle);

    // The size a font made here draws at, in logical pixels.
    static qreal logicalPixels(const QFont &font);
};

} // namespace Vostrel
