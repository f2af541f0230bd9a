// Timelines, treemaps and quadrant charts drawn from their layouts.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"
#include "ZuvedovIdovev/layout/charts/timelinelayout.h"
#include "ZuvedovIdovev/layout/charts/treemaplayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"

namespace MermaidRender {

using ZuvedovIdovev::QuadrantLayout;
using ZuvedovIdovev::TimelineLayout;
using ZuvedovIdovev::TreemapLayout;
using namespace kit;

namespace {

double textScale()
{
    return ZuvedovIdovev::DiagramTextScale::current();
}

void drawLeftAligned(QPainter &painter, const QString &text, const QColor &colour, double x, double y,
                     double size, double weight, double measureWeight)
{
    const double w = DiagramRenderer::measure(text, size * textScale(), measureWeight).width();
    DiagramRenderer::drawText(text, colour, painter, x + w / 2, y, size, weight);
}

} // namespace

// The text the render scene (and so the SVG) shows, for one rounding in every output; a value
// without digits, which the scene leaves blank, keeps its "%.1f" form here.
QString DiagramRenderer::treemapValueText(double value)
{
    if (std::isfinite(value))
        return ZuvedovIdovev::treemapValueText(value);
    return ZuvedovIdovev::DiagramNumbers::fixed(value, 1);
}

void DiagramRenderer::drawTimeline(const TimelineLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = textScale();
    const double m = std::max(t, 1.0);
    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() / 2, 14 * m, 12.5, semibold);
    for (const auto &band : layout.sections) {
        fill(painter, rectPath(band.frame, 6), withAlpha(theme.categoricalColor(band.colorIndex), 0.1));
        drawLeftAligned(painter, band.name, theme.tertiaryTextColor(), band.frame.left() + 8, band.frame.top() + 10 * m,
                        9.5, semibold, semibold);
    }
    if (layout.spineTop < layout.spineBottom)
        stroke(painter, polyline({{layout.spineX, layout.spineTop}, {layout.spineX, layout.spineBottom}}),
               withAlpha(theme.ink(), 0.25), 2);
    for (const auto &period : layout.periods) {
        if (!period.events.isEmpty())
            stroke(painter, polyline({period.dot, {period.events.first().frame.left(), period.dot.y()}}),
                   withAlpha(theme.ink(), 0.18), 1);
        fill(painter, ellipsePath(QRectF(period.dot - QPointF(4, 4), QSizeF(8, 8))), theme.accent());
        // Wrapped texts are drawn line by line, as the layout broke them.
        const QList<QString> labelLines = period.labelLines.isEmpty() ? QList<QString>{period.label}
                                                                      : period.labelLines;
        for (qsizetype k = 0; k < labelLines.size(); ++k) {
            const double w = measure(labelLines[k], 10.5 * t, semibold).width();
            drawText(labelLines[k], theme.secondaryTextColor(), painter, period.labelPoint.x() - w / 2,
                     period.labelPoint.y() + double(k) * layout.linePitch, 10.5, semibold);
        }
        for (const auto &event : period.events) {
            const QColor c = theme.categoricalColor(event.colorIndex);
            fill(painter, rectPath(event.frame, 5), withAlpha(c, 0.16));
            stroke(painter, rectPath(event.frame.adjusted(0.5, 0.5, -0.5, -0.5), 5), withAlpha(c, 0.45), 1);
            const QList<QString> lines = event.lines.isEmpty() ? QList<QString>{event.text} : event.lines;
            const double first = event.frame.center().y() - double(lines.size() - 1) * layout.linePitch / 2;
            for (qsizetype k = 0; k < lines.size(); ++k)
                drawLeftAligned(painter, lines[k], theme.ink(), event.frame.left() + 10,
                                first + double(k) * layout.linePitch, 10.5, regular, regular);
        }
    }
}

void DiagramRenderer::drawTreemap(const TreemapLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = textScale();
    const double m = std::max(t, 1.0);
    for (const auto &cell : layout.cells) {
        const QRectF &f = cell.frame;
        const QColor c = theme.categoricalColor(cell.colorIndex);
        if (cell.isLeaf) {
            const QPainterPath tile = rectPath(f.adjusted(0.5, 0.5, -0.5, -0.5));
            fill(painter, tile, withAlpha(c, 0.3));
            stroke(painter, tile, withAlpha(c, 0.6), 1);
            if (f.width() > 40 && f.height() > 20 * m && measure(cell.label, 10 * t, regular).width() <= f.width() - 8) {
                drawText(cell.label, theme.ink(), painter, f.center().x(), f.center().y() - 5 * m, 10, regular);
                drawText(treemapValueText(cell.value), theme.secondaryTextColor(), painter, f.center().x(),
                         f.center().y() + 9 * m, 9, regular);
            }
        } else {
            stroke(painter, rectPath(f), withAlpha(c, 0.7), cell.depth == 1 ? 1.5 : 1);
            if (f.height() > 44 * m && f.width() > 40 && measure(cell.label, 9.5 * t, regular).width() <= f.width() - 12)
                drawLeftAligned(painter, cell.label, theme.secondaryTextColor(), f.left() + 6, f.top() + 10 * m, 9.5,
                                semibold, semibold);
        }
    }
}

void DiagramRenderer::drawQuadrantChart(const QuadrantLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = textScale();
    const double m = std::max(t, 1.0);
    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() / 2, 14 * m, 12.5, semibold);
    for (qsizetype i = 0; i < layout.quadrantRects.size(); ++i)
        fill(painter, rectPath(layout.quadrantRects[i]), withAlpha(theme.categoricalColor(i), 0.08));
    const QRectF &p = layout.plotRect;
    const QColor frame = withAlpha(theme.ink(), 0.28);
    stroke(painter, rectPath(p), frame, 1);
    QPainterPath cross = polyline({{p.center().x(), p.top()}, {p.center().x(), p.bottom()}});
    cross.addPath(polyline({{p.left(), p.center().y()}, {p.right(), p.center().y()}}));
    stroke(painter, cross, frame, 1);
    for (const auto &label : layout.quadrantLabels)
        drawText(label.text, theme.tertiaryTextColor(), painter, label.center.x(), label.center.y(), 10, semibold);
    for (const auto &label : layout.xAxisLabels)
        drawText(label.text, theme.secondaryTextColor(), painter, label.center.x(), label.center.y(), 9.5, regular);
    for (const auto &label : layout.yAxisLabels) {
        if (label.text.isEmpty())
            continue;
        painter.save();
        painter.translate(label.center);
        painter.rotate(-90);
        drawText(label.text, theme.secondaryTextColor(), painter, 0, 0, 9.5, regular);
        painter.restore();
    }
    for (const auto &point : layout.points) {
        const double r = layout.dotRadius;
        fill(painter, ellipsePath(QRectF(point.position - QPointF(r, r), QSizeF(2 * r, 2 * r))), theme.accent());
        drawLeftAligned(painter, point.label, theme.ink(), point.labelPoint.x(), point.labelPoint.y(), 10.5, regular,
                        regular);
    }
}

} // namespace MermaidRender
