// XY charts and ZenUML sequences drawn from their layouts.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/xychartlayout.h"
#include "ZuvedovIdovev/layout/charts/zenumllayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <numbers>

namespace MermaidRender {

using ZuvedovIdovev::XYChartLayout;
using ZuvedovIdovev::ZenUMLLayout;
using namespace kit;

namespace {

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

void drawTurned(QPainter &painter, const QString &text, const QColor &colour, const QPointF &centre, double size,
                double weight)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(-90);
    DiagramRenderer::drawText(text, colour, painter, 0, 0, size, weight);
    painter.restore();
}

} // namespace

void DiagramRenderer::drawXYChart(const XYChartLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double m = std::max(t, 1.0);
    const QRectF &p = layout.plotRect;
    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() / 2, 14 * m, 12.5, semibold);
    for (const auto &label : layout.yLabels) {
        stroke(painter, polyline({{p.left(), label.center.y()}, {p.right(), label.center.y()}}), theme.hairline(), 1);
        const double w = measure(label.text, 9 * t, regular).width();
        drawText(label.text, theme.tertiaryTextColor(), painter, label.center.x() - w / 2, label.center.y(), 9, regular);
    }
    stroke(painter, polyline({p.topLeft(), p.bottomLeft(), p.bottomRight()}), withAlpha(theme.ink(), 0.35), 1);
    for (const auto &bar : layout.bars)
        fill(painter, rectPath(bar.frame, 2), withAlpha(theme.categoricalColor(bar.colorIndex), 0.75));
    for (const auto &line : layout.lines) {
        const QColor c = theme.categoricalColor(line.colorIndex);
        if (!line.points.isEmpty()) {
            QPainterPath path;
            path.moveTo(line.points.first());
            for (qsizetype i = 1; i < line.points.size(); ++i)
                path.lineTo(line.points[i]);
            strokeRoundJoined(painter, path, c, 2);
        }
        for (const QPointF &point : line.points)
            fill(painter, ellipsePath(QRectF(point - QPointF(2.5, 2.5), QSizeF(5, 5))), c);
    }
    for (const auto &label : layout.xLabels)
        drawText(label.text, theme.secondaryTextColor(), painter, label.center.x(), label.center.y(), 9, regular);
    if (layout.xAxisTitle)
        drawText(layout.xAxisTitle->text, theme.secondaryTextColor(), painter, layout.xAxisTitle->center.x(),
                 layout.xAxisTitle->center.y(), 9.5, medium);
    if (layout.yAxisTitle && !layout.yAxisTitle->text.isEmpty())
        drawTurned(painter, layout.yAxisTitle->text, theme.secondaryTextColor(), layout.yAxisTitle->center, 9.5, medium);
}

void DiagramRenderer::drawZenUML(const ZenUMLLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double m = std::max(t, 1.0);
    const QColor ink55 = withAlpha(theme.ink(), 0.55);
    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() / 2, 14 * m, 12.5, semibold);
    for (const auto &participant : layout.participants)
        strokeDashed(painter,
                     polyline({{participant.centerX, participant.lifelineTop},
                               {participant.centerX, participant.lifelineBottom}}),
                     theme.hairline(), 1, 3, 3);
    const auto pointing = [](double from, double to) { return to >= from ? 0.0 : std::numbers::pi; };
    for (const auto &arrow : layout.arrows) {
        if (arrow.isSelf) {
            const double y2 = arrow.y + arrow.selfHeight;
            strokeRoundJoined(painter,
                              polyline({{arrow.fromX, arrow.y}, {arrow.toX, arrow.y}, {arrow.toX, y2}, {arrow.fromX + 5, y2}}),
                              ink55, 1.3);
            filledHead(painter, QPointF(arrow.fromX, y2), pointing(arrow.toX, arrow.fromX), theme.canvas(), ink55);
            if (!arrow.label.isEmpty()) {
                const double w = measure(arrow.label, 10 * t, regular).width();
                drawText(arrow.label, theme.secondaryTextColor(), painter, arrow.toX + 6 + w / 2, (arrow.y + y2) / 2, 10,
                         regular);
            }
            continue;
        }
        stroke(painter, polyline({{arrow.fromX, arrow.y}, {arrow.toX, arrow.y}}), ink55, 1.3);
        filledHead(painter, QPointF(arrow.toX, arrow.y), pointing(arrow.fromX, arrow.toX), theme.canvas(), ink55);
        if (!arrow.label.isEmpty()) {
            const QPointF c((arrow.fromX + arrow.toX) / 2, arrow.y - 9 * m);
            const QSizeF size = measure(arrow.label, 10.5 * t, regular);
            fill(painter,
                 rectPath(QRectF(c - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                                 QSizeF(size.width() + 6, size.height() + 6))),
                 theme.canvas());
            drawText(arrow.label, theme.secondaryTextColor(), painter, c.x(), c.y(), 10.5, regular);
        }
    }
    for (const auto &participant : layout.participants) {
        const QRectF &f = participant.frame;
        const QColor c = theme.categoricalColor(participant.colorIndex);
        fillAndStroke(painter, rectPath(f, 6), withAlpha(c, 0.14), withAlpha(c, 0.6), 1);
        if (participant.stereotype) {
            drawText(*participant.stereotype, theme.tertiaryTextColor(), painter, f.center().x(), f.top() + 12 * m, 8.5,
                     regular);
            drawText(participant.name, theme.ink(), painter, f.center().x(), f.top() + 25 * m, 12, medium);
        } else {
            drawText(participant.name, theme.ink(), painter, f.center().x(), f.center().y(), 12, medium);
        }
    }
}

} // namespace MermaidRender
