// Kanban boards, event models and fishbone diagrams drawn from their layouts.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"
#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"
#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::EventModelingLayout;
using ZuvedovIdovev::IshikawaLayout;
using ZuvedovIdovev::KanbanLayout;
using namespace kit;

namespace {

void drawLeftAligned(QPainter &painter, const QString &text, const QColor &colour, double x, double y,
                     double size, double weight)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double w = DiagramRenderer::measure(text, size * t, weight).width();
    DiagramRenderer::drawText(text, colour, painter, x + w / 2, y, size, weight);
}

QPainterPath headAt(const QPointF &tip, double a)
{
    return polyline({tip, tip - 8.5 * QPointF(std::cos(a - 0.4), std::sin(a - 0.4)),
                     tip - 8.5 * QPointF(std::cos(a + 0.4), std::sin(a + 0.4))},
                    true);
}

} // namespace

void DiagramRenderer::drawKanbanBoard(const KanbanLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double s = std::max(ZuvedovIdovev::DiagramTextScale::current(), 1.0);
    for (const auto &column : layout.columns) {
        const QRectF &f = column.headerFrame;
        fill(painter, rectPath(f, 6), withAlpha(theme.categoricalColor(column.colorIndex), 0.22));
        drawText(column.title, theme.ink(), painter, f.center().x(), f.center().y() + 1, 11.5, semibold);
    }
    for (const auto &card : layout.cards) {
        const QRectF &f = card.frame;
        fill(painter, rectPath(f, 6), withAlpha(theme.ink(), 0.05));
        fill(painter, rectPath(QRectF(f.left(), f.top() + 4, 3, f.height() - 8)),
             withAlpha(theme.categoricalColor(card.colorIndex), 0.85));
        double y = f.top() + 9 + (15 * s - 1) / 2;
        for (const QString &line : card.lines) {
            drawLeftAligned(painter, line, theme.ink(), f.left() + 12, y, 11, regular);
            y += 15 * s;
        }
        if (card.ticket)
            drawLeftAligned(painter, *card.ticket, theme.tertiaryTextColor(), f.left() + 12,
                            f.bottom() - 9 - (14 * s - 14) / 2, 8.5, medium);
    }
}

void DiagramRenderer::drawEventModeling(const EventModelingLayout &layout, const DiagramTheme &theme,
                                        QPainter &painter)
{
    const double s = std::max(ZuvedovIdovev::DiagramTextScale::current(), 1.0);
    for (qsizetype i = 0; i < layout.lanes.size(); ++i) {
        const auto &lane = layout.lanes[i];
        if (i % 2 == 1)
            fill(painter, rectPath(lane.band), withAlpha(theme.hairline(), 0.05));
        stroke(painter, rectPath(lane.band), theme.hairline(), 1);
        drawLeftAligned(painter, lane.name, theme.tertiaryTextColor(), lane.band.left() + 6, lane.band.top() + 10 * s,
                        9, semibold);
    }
    const QColor line = withAlpha(theme.secondaryTextColor(), 0.6);
    for (const auto &points : layout.connectors) {
        if (points.size() < 2)
            continue;
        QPainterPath path;
        path.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        stroke(painter, path, line, 1.2);
        const QPointF p = points.last(), q = points[points.size() - 2];
        const QPainterPath head = headAt(p, std::atan2(p.y() - q.y(), p.x() - q.x()));
        fill(painter, head, theme.canvas());
        fill(painter, head, line);
    }
    for (const auto &box : layout.frames) {
        const QColor colour = theme.categoricalColor(box.colorIndex);
        fillAndStroke(painter, rectPath(box.frame, 4), withAlpha(colour, 0.22), colour, 1.2);
        drawText(box.entity, theme.ink(), painter, box.frame.center().x(), box.frame.center().y(), 10.5, regular);
    }
}

void DiagramRenderer::drawIshikawa(const IshikawaLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    stroke(painter, polyline({layout.spineStart, layout.spineEnd}), theme.ink(), 2);
    const QPointF e = layout.spineEnd, st = layout.spineStart;
    const QPainterPath head = headAt(e, std::atan2(e.y() - st.y(), e.x() - st.x()));
    fill(painter, head, theme.canvas());
    fill(painter, head, theme.ink());
    const QPainterPath headBox = rectPath(layout.headFrame, 6);
    fillAndStroke(painter, headBox, withAlpha(theme.accent(), 0.16), theme.accent(), 1.4);
    drawText(layout.problem, theme.ink(), painter, layout.headFrame.center().x(), layout.headFrame.center().y(), 12,
             semibold);

    // Halos mask the lines under a label but leave the head box's border showing.
    const QList<QPainterPath> borders{headBox};
    const QColor halo = withAlpha(theme.canvas(), 0.88);
    const auto haloAt = [&](const QString &label, const QPointF &centre, double weight) {
        const QSizeF size = measure(label, 10.5 * t, weight);
        fill(painter,
             labelPlate(QRectF(centre - QPointF(size.width() / 2 + 3, size.height() / 2 + 3),
                               QSizeF(size.width() + 6, size.height() + 6)),
                        borders, 1.4),
             halo);
    };
    for (const auto &rib : layout.ribs) {
        stroke(painter, polyline({rib.from, rib.to}), theme.categoricalColor(rib.colorIndex), 1.6);
        haloAt(rib.label, rib.labelCenter, semibold);
        drawText(rib.label, theme.ink(), painter, rib.labelCenter.x(), rib.labelCenter.y(), 10.5, semibold);
        for (const auto &twig : rib.twigs) {
            stroke(painter, polyline({twig.from, twig.to}), theme.hairline(), 1);
            haloAt(twig.label, twig.labelCenter, regular);
            drawText(twig.label, theme.secondaryTextColor(), painter, twig.labelCenter.x(), twig.labelCenter.y(),
                     10.5, regular);
        }
    }
}

} // namespace MermaidRender
