#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtGui/QColor>
#include <QtGui/QFont>

class QPainter;
class QRectF;

namespace Vostrel {

// The one look of every tooltip of the application, its own help tooltips and the toolkit's
// tooltips alike: a small rounded bubble in the inverted background with a thin border, and
// upper-case monospaced text in the plain background colour.
class TooltipLook
{
public:
    static constexpr qreal cornerRadius = 9;
    static constexpr qreal height = 24;
    static constexpr qreal sidePadding = 8;
    static constexpr qreal borderWidth = 0.5;

    static QFont textFont();
    static QFont shortcutFont();
    static QColor fillColor(ColorScheme scheme);
    static QColor borderColor(ColorScheme scheme);
    static QColor textColor(ColorScheme scheme);
    // The shortcut beside the text, dimmed.
    static QColor shortcutColor(ColorScheme scheme);

    // The bubble filling `bounds` (the tooltip window's rectangle).
    static void paintBubble(QPainter &painter, const QRectF &bounds, ColorScheme scheme);
};

} // namespace Vostrel
