#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>

#include <optional>

class QPainter;

namespace Vostrel {

// The sheet card's look: a rounded card (radius 23 unless overridden) whose fill and 3-point
// stroke follow the scheme, drawn 3 points outside the content, under a large soft shadow.
class CustomSheetBackground
{
public:
    static constexpr qreal defaultCornerRadius = 23;
    static constexpr qreal outset = 3;

    static qreal cornerRadius(std::optional<qreal> cornerRadiusOverride)
    {
        return cornerRadiusOverride.value_or(defaultCornerRadius);
    }
    // The opaque colour the content sits on.
    static QColor fill(ColorScheme scheme);
    static QColor stroke(ColorScheme scheme);
    static QColor shadowColor(ColorScheme scheme);
    static qreal shadowRadius(ColorScheme scheme);
    // The dimming over the window behind a sheet.
    static QColor backdrop(ColorScheme scheme);
    // Draws the card (not the shadow) behind content occupying `content`.
    static void paint(QPainter &painter, const QRectF &content, ColorScheme scheme,
                      std::optional<qreal> cornerRadiusOverride = std::nullopt);
};

} // namespace Vostrel
