#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include <optional>

class QPainter;

namespace Vostrel {

// How much an icon button stands out.
struct GlyphImportance
{
    enum class Kind { quiet, primary, secondary };
    Kind kind = Kind::quiet;
    bool isActive = false; // quiet only: the glyph takes the accent colour

    static GlyphImportance quiet(bool isActive = false) { return {Kind::quiet, isActive}; }
    static GlyphImportance primary() { return {Kind::primary, false}; }
    static GlyphImportance secondary() { return {Kind::secondary, false}; }
    bool operator==(const GlyphImportance &) const = default;
};

// The glyph of an icon button: a symbol of the app's set, sized and coloured by importance.
class ButtonGlyph
{
public:
    // 12 × scale bold for primary, 13.5 × scale semibold otherwise.
    static qreal pointSize(GlyphImportance importance, qreal scale = 1.0);
    static QFont::Weight weight(GlyphImportance importance);
    static QColor defaultColor(GlyphImportance importance, ColorScheme scheme, const QColor &accent);

    // Draws `symbol` centred in `rect`, turned by `rotationDegrees` about the centre. An unknown
    // symbol is drawn as text (so a label may be a short word).
    static void paint(QPainter &painter, const QRectF &rect, const QString &symbol, qreal pointSize,
                      const QColor &color, qreal rotationDegrees = 0);
    // A symbol picture, rendered once per name, pixel size and tint and then kept (painting
    // rendered the SVG on every frame).
    static std::optional<QImage> symbolImage(int catalogue, const QString &name, int pixels, const QColor &tint);
    // The square a symbol of `pointSize` takes.
    static QSizeF symbolSize(const QString &symbol, qreal pointSize, QFont::Weight weight);
};

} // namespace Vostrel
