// The architecture diagram drawn from its layout: tinted group boxes with title lines, the
// connections over them, then services (tinted boxes with label and icon name) and junctions.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/architecturelayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::ArchitectureLayout;
using namespace kit;

void DiagramRenderer::drawArchitectureDiagram(const ArchitectureLayout &layout, const DiagramTheme &theme,
                                              QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    const bool dark = theme.prefersDark();

    for (const auto &group : layout.groups) {
        const QColor tint = theme.categoricalColor(group.colorIndex);
        fillAndStroke(painter, rectPath(group.frame, 8), withAlpha(tint, dark ? 0.12 : 0.08), withAlpha(tint, 0.55), 1);
        if (group.label.isEmpty())
            continue;
        double x = group.titleOrigin.x();
        const double y = group.titleOrigin.y();
        if (!group.icon.isEmpty()) {
            const double w = measure(group.icon, 9 * t, regular).width();
            drawText(group.icon, theme.tertiaryTextColor(), painter, x + w / 2, y, 9, regular);
            x += w + 6;
        }
        const double w = measure(group.label, 11 * t, semibold).width();
        drawText(group.label, theme.ink(), painter, x + w / 2, y, 11, semibold);
    }

    const QColor lineColour = withAlpha(theme.ink(), 0.45);
    for (const auto &edge : layout.edges) {
        if (edge.points.size() < 2)
            continue;
        QPainterPath route;
        addRoundedPolyline(edge.points, route);
        painter.save();
        painter.setPen(QPen(lineColour, 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(route);
        painter.restore();
        if (!edge.arrow)
            continue;
        const QPointF tip = edge.points.last(), from = edge.points[edge.points.size() - 2];
        const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
        fill(painter,
             polyline({tip, tip - 8.5 * QPointF(std::cos(a - 0.4), std::sin(a - 0.4)),
                       tip - 8.5 * QPointF(std::cos(a + 0.4), std::sin(a + 0.4))},
                      true),
             withAlpha(theme.ink(), 1));
    }

    for (const auto &service : layout.services) {
        const QRectF &f = service.frame;
        if (service.isJunction) {
            fill(painter, ellipsePath(f), theme.canvas());
            stroke(painter, ellipsePath(f.adjusted(0.75, 0.75, -0.75, -0.75)), withAlpha(theme.ink(), 0.55), 1.25);
            const double dx = 0.32 * f.width(), dy = 0.32 * f.height();
            fill(painter, ellipsePath(f.adjusted(dx, dy, -dx, -dy)), withAlpha(theme.ink(), 0.55));
            continue;
        }
        const QColor tint = theme.categoricalColor(service.colorIndex);
        fillAndStroke(painter, rectPath(f, 6), withAlpha(tint, dark ? 0.22 : 0.14), withAlpha(tint, 0.65), 1);
        if (!service.icon.isEmpty()) {
            drawText(service.label, theme.ink(), painter, f.center().x(), f.center().y() - 5 * s, 11.5, medium);
            drawText(service.icon, theme.tertiaryTextColor(), painter, f.center().x(), f.bottom() - 9 * s, 8.5, regular);
        } else {
            drawText(service.label, theme.ink(), painter, f.center().x(), f.center().y(), 11.5, medium);
        }
    }
}

} // namespace MermaidRender
