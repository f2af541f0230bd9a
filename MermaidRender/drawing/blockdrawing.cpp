// The block diagram drawn from its layout: tinted blocks in their shapes, arrows with solid
// heads over them, then the arrow labels at the middle of each route.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/blocklayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscene.h"

namespace MermaidRender {

using ZuvedovIdovev::BlockDiagram;
using ZuvedovIdovev::BlockLayout;
using namespace kit;

void DiagramRenderer::drawBlockDiagram(const BlockLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    QList<QPainterPath> borders;
    for (const auto &node : layout.nodes) {
        if (node.shape == BlockDiagram::Shape::space)
            continue;
        const QRectF &f = node.frame;
        const QColor tint = theme.categoricalColor(node.colorIndex);
        const QColor fillColour = withAlpha(tint, theme.prefersDark() ? 0.22 : 0.13);
        const QColor outline = withAlpha(tint, 0.6);
        switch (node.shape) {
        case BlockDiagram::Shape::rectangle:
            borders.append(rectPath(f, 6));
            fillAndStroke(painter, borders.last(), fillColour, outline, 1);
            break;
        case BlockDiagram::Shape::rounded:
            borders.append(rectPath(f, std::min(16.0, f.height() / 2)));
            fillAndStroke(painter, borders.last(), fillColour, outline, 1);
            break;
        case BlockDiagram::Shape::circle: {
            const double d = std::min(f.width(), f.height());
            const QRectF circle(f.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
            fill(painter, ellipsePath(circle), fillColour);
            borders.append(ellipsePath(circle.adjusted(0.5, 0.5, -0.5, -0.5)));
            stroke(painter, borders.last(), outline, 1);
            break;
        }
        case BlockDiagram::Shape::space:
            break;
        }
        drawText(node.label, theme.ink(), painter, f.center().x(), f.center().y(), 12, medium);
    }

    const QColor lineColour = withAlpha(theme.ink(), 0.55);
    for (const auto &edge : layout.edges) {
        if (edge.points.size() < 2)
            continue;
        QPainterPath route;
        addRoundedPolyline(edge.points, route);
        painter.save();
        QPen pen(sRGBColor(lineColour), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(route);
        painter.restore();
        const QPointF tip = edge.points.last(), from = edge.points[edge.points.size() - 2];
        const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
        fill(painter,
             polyline({tip, tip - 8.5 * QPointF(std::cos(a - 0.4), std::sin(a - 0.4)),
                       tip - 8.5 * QPointF(std::cos(a + 0.4), std::sin(a + 0.4))},
                      true),
             withAlpha(theme.ink(), 1));
    }

    for (const auto &edge : layout.edges) {
        if (!edge.label || edge.label->isEmpty() || edge.points.size() < 2)
            continue;
        const QPointF centre = ZuvedovIdovev::pointAlong(edge.points, 0.5);
        const QSizeF size = measure(*edge.label, 10.5 * t, regular);
        // Labels cover arrows and blocks, never a block's border.
        fill(painter,
             labelPlate(QRectF(centre - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders),
             theme.canvas());
        drawText(*edge.label, theme.secondaryTextColor(), painter, centre.x(), centre.y(), 10.5, regular);
    }
}

} // namespace MermaidRender
