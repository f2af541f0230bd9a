// The pie chart drawn from its layout: title, wedges, canvas spokes between them and the legend
// with rounded percentages.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/pielayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <numbers>

namespace MermaidRender {

using ZuvedovIdovev::PieLayout;
using namespace kit;

namespace {

QString percentText(double fraction)
{
    const double percent = std::round(fraction * 100); // halves away from zero
    if (!std::isfinite(percent) || std::abs(percent) > 1e15)
        return QStringLiteral("?");
    return QString::number(qint64(percent));
}

} // namespace

void DiagramRenderer::drawPie(const PieLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    const QPointF c = layout.center;
    const double r = layout.radius;

    if (layout.title)
        drawText(*layout.title, theme.ink(), painter, c.x(), c.y() - r - 16 * s, 12.5, semibold);

    // Angles grow clockwise on screen (y down); Qt's arcs take degrees counter-clockwise.
    const QRectF disc(c - QPointF(r, r), QSizeF(2 * r, 2 * r));
    const double toDegrees = 180 / std::numbers::pi;
    for (const auto &slice : layout.slices) {
        if (!std::isfinite(slice.startAngle) || !std::isfinite(slice.endAngle))
            continue;
        QPainterPath wedge = winding();
        wedge.moveTo(c);
        wedge.arcTo(disc, -slice.startAngle * toDegrees, -(slice.endAngle - slice.startAngle) * toDegrees);
        wedge.closeSubpath();
        fill(painter, wedge, theme.categoricalColor(slice.colorIndex));
    }

    painter.save();
    QPen gap(sRGBColor(theme.canvas()), 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    gap.setMiterLimit(10);
    painter.setPen(gap);
    for (const auto &slice : layout.slices)
        if (std::isfinite(slice.startAngle))
            painter.drawLine(c, c + r * QPointF(std::cos(slice.startAngle), std::sin(slice.startAngle)));
    painter.restore();

    double y = layout.legendOrigin.y();
    const double x = layout.legendOrigin.x();
    const double row = 20 * s;
    for (const auto &slice : layout.slices) {
        const QRectF swatch(x, y + (row - 10) / 2 - 1, 10, 10);
        fill(painter, rectPath(swatch, 2), theme.categoricalColor(slice.colorIndex));
        const QString text = slice.label + u" ("_qs + percentText(slice.fraction) + u"%)"_qs;
        const double w = measure(text, 10.5 * t, regular).width();
        drawText(text, theme.secondaryTextColor(), painter, swatch.right() + 6 + w / 2,
                 swatch.center().y(), 10.5, regular);
        y += row;
    }
}

} // namespace MermaidRender
