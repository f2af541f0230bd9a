// Radar charts, requirement diagrams and Sankey diagrams drawn from their layouts.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/radarlayout.h"
#include "ZuvedovIdovev/layout/charts/requirementlayout.h"
#include "ZuvedovIdovev/layout/charts/sankeylayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscene.h"

namespace MermaidRender {

using ZuvedovIdovev::RadarLayout;
using ZuvedovIdovev::RequirementLayout;
using ZuvedovIdovev::SankeyLayout;
using namespace kit;

namespace {

QPainterPath closedPolygon(const QList<QPointF> &points)
{
    QPainterPath path = winding();
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

void strokeRoundJoined(QPainter &painter, const QPainterPath &path, const QColor &colour, double width)
{
    painter.save();
    DiagramRenderer::setStroke(painter, sRGBColor(colour), width);
    QPen pen = painter.pen();
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace

void DiagramRenderer::drawRadarChart(const RadarLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double m = std::max(t, 1.0);
    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() / 2, 14 * m, 12.5, semibold);
    for (const auto &ring : layout.rings)
        stroke(painter, closedPolygon(ring.points), withAlpha(theme.ink(), 0.14), 1);
    for (const auto &spoke : layout.spokes) {
        stroke(painter, polyline({layout.center, spoke.end}), withAlpha(theme.ink(), 0.18), 1);
        drawText(spoke.label, theme.secondaryTextColor(), painter, spoke.labelPoint.x(), spoke.labelPoint.y(), 9.5, regular);
    }
    for (const auto &curve : layout.curves) {
        const QColor c = theme.categoricalColor(curve.colorIndex);
        const QPainterPath shape = closedPolygon(curve.points);
        fill(painter, shape, withAlpha(c, 0.14));
        strokeRoundJoined(painter, shape, withAlpha(c, 0.9), 2);
        for (const QPointF &p : curve.points)
            fill(painter, ellipsePath(QRectF(p - QPointF(2, 2), QSizeF(4, 4))), c);
    }
    for (const auto &entry : layout.legend) {
        fill(painter, ellipsePath(QRectF(entry.swatchCenter - QPointF(4, 4), QSizeF(8, 8))),
             theme.categoricalColor(entry.colorIndex));
        const double w = measure(entry.label, 10 * t, regular).width();
        drawText(entry.label, theme.ink(), painter, entry.labelPoint.x() + w / 2, entry.labelPoint.y(), 10, regular);
    }
}

void DiagramRenderer::drawRequirementDiagram(const RequirementLayout &layout, const DiagramTheme &theme,
                                             QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double m = std::max(t, 1.0);
    const QColor ink42 = withAlpha(theme.ink(), 0.42);
    for (const auto &edge : layout.edges) {
        if (edge.points.isEmpty())
            continue;
        QPainterPath line;
        line.moveTo(edge.points.first());
        for (qsizetype i = 1; i < edge.points.size(); ++i)
            line.lineTo(edge.points[i]);
        strokeRoundJoined(painter, line, ink42, 1);
        const QPointF tip = edge.points.last();
        const QPointF from = edge.points.size() >= 2 ? edge.points[edge.points.size() - 2] : edge.points.first();
        filledHead(painter, tip, std::atan2(tip.y() - from.y(), tip.x() - from.x()), theme.canvas(), ink42);
    }
    QList<QPainterPath> borders;
    for (const auto &box : layout.boxes) {
        const QRectF &f = box.frame;
        const QColor c = theme.categoricalColor(box.colorIndex);
        const QPainterPath outline = rectPath(f, 6);
        borders.append(outline);
        fillAndStroke(painter, outline, withAlpha(c, box.isElement ? 0.1 : 0.14), withAlpha(c, 0.6), 1);
        const double y0 = f.top() + 11;
        drawText(box.stereotype, theme.secondaryTextColor(), painter, f.center().x(), y0 + 7 * m, 9.5, regular);
        drawText(box.name, theme.ink(), painter, f.center().x(), y0 + 14 * m + 10 * m, 12.5, semibold);
        const double ys = y0 + 34 * m + 4;
        stroke(painter, polyline({{f.left() + 11, ys}, {f.right() - 11, ys}}), theme.hairline(), 1);
        for (qsizetype i = 0; i < box.detailLines.size(); ++i) {
            const double w = measure(box.detailLines[i], 10.5 * t, regular).width();
            drawText(box.detailLines[i], theme.secondaryTextColor(), painter, f.left() + 11 + w / 2,
                     y0 + 34 * m + 8 + 7.5 * m + 15 * m * i, 10.5, regular);
        }
    }
    // Labels cover what lies under them but leave box borders showing.
    for (const auto &edge : layout.edges) {
        const QPointF p = edge.labelPoint;
        const QSizeF size = measure(edge.label, 10.5 * t, regular);
        fill(painter,
             labelPlate(QRectF(p - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders),
             theme.canvas());
        drawText(edge.label, theme.secondaryTextColor(), painter, p.x(), p.y(), 10.5, regular);
    }
}

void DiagramRenderer::drawSankey(const SankeyLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double alpha = theme.prefersDark() ? 0.34 : 0.28;
    for (const auto &link : layout.links) {
        const double xm = (link.sourceTop.x() + link.targetTop.x()) / 2;
        QPainterPath ribbon = winding();
        ribbon.moveTo(link.sourceTop);
        ribbon.cubicTo(QPointF(xm, link.sourceTop.y()), QPointF(xm, link.targetTop.y()), link.targetTop);
        ribbon.lineTo(link.targetBottom);
        ribbon.cubicTo(QPointF(xm, link.targetBottom.y()), QPointF(xm, link.sourceBottom.y()), link.sourceBottom);
        ribbon.closeSubpath();
        fill(painter, ribbon, withAlpha(theme.categoricalColor(link.colorIndex), alpha));
    }
    QList<QPainterPath> borders;
    for (const auto &node : layout.nodes) {
        const QColor c = theme.categoricalColor(node.colorIndex);
        const QPainterPath bar = rectPath(node.rect, 2);
        borders.append(bar);
        fillAndStroke(painter, bar, withAlpha(c, 0.9), c, 1);
    }
    for (const auto &node : layout.nodes) {
        if (node.label.isEmpty())
            continue;
        const QSizeF size = measure(node.label, 11 * t, regular);
        fill(painter,
             labelPlate(QRectF(node.labelCenter - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders),
             theme.canvas());
        drawText(node.label, theme.ink(), painter, node.labelCenter.x(), node.labelCenter.y(), 11, regular);
    }
}

} // namespace MermaidRender
