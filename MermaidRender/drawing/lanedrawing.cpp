// Git graphs and user journeys drawn from their layouts: lane connections, branch names, commit
// dots with tags; section bands and score circles on a fixed colour scale.

#include "MermaidRender/drawing/drawingkit.h"

#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"
#include "ZuvedovIdovev/layout/charts/journeylayout.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

namespace MermaidRender {

using ZuvedovIdovev::GitGraphLayout;
using ZuvedovIdovev::JourneyLayout;
using namespace kit;

void DiagramRenderer::drawGitGraph(const GitGraphLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);

    for (const auto &edge : layout.edges) {
        QPainterPath path;
        path.moveTo(edge.from);
        if (std::abs(edge.from.y() - edge.to.y()) < 0.5) {
            path.lineTo(edge.to);
        } else {
            const double h = (edge.to.x() - edge.from.x()) / 2;
            path.cubicTo(QPointF(edge.from.x() + h, edge.from.y()), QPointF(edge.to.x() - h, edge.to.y()), edge.to);
        }
        painter.save();
        QPen pen(sRGBColor(withAlpha(theme.categoricalColor(edge.colorIndex), 0.8)), 2.5, Qt::SolidLine,
                 Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }

    for (const auto &lane : layout.laneLabels) {
        const double w = measure(lane.name, 10.5 * t, semibold).width();
        drawText(lane.name, theme.categoricalColor(lane.colorIndex), painter, lane.point.x() + w / 2, lane.point.y(),
                 10.5, semibold);
    }

    for (const auto &commit : layout.commits) {
        const double r = commit.isMerge ? 5.5 : 6.5;
        fill(painter, ellipsePath(QRectF(commit.center - QPointF(r, r), QSizeF(2 * r, 2 * r))),
             theme.categoricalColor(commit.colorIndex));
        if (commit.isMerge)
            fill(painter, ellipsePath(QRectF(commit.center - QPointF(2.5, 2.5), QSizeF(5, 5))), theme.canvas());
        if (commit.label && commit.labelCenter)
            drawText(*commit.label, theme.secondaryTextColor(), painter, commit.labelCenter->x(),
                     commit.labelCenter->y(), 8.5, regular);
        if (commit.tag) {
            const double w = measure(*commit.tag, 8.5 * t, regular).width();
            const QRectF chip(commit.center.x() - w / 2 - 4, commit.center.y() - 21 * s, w + 8, 13 * s);
            fill(painter, rectPath(chip, 3), withAlpha(theme.accent(), 0.16));
            drawText(*commit.tag, theme.ink(), painter, chip.center().x(), chip.center().y(), 8.5, medium);
        }
    }
}

void DiagramRenderer::drawJourney(const JourneyLayout &layout, const DiagramTheme &theme, QPainter &painter)
{
    const double t = ZuvedovIdovev::DiagramTextScale::current();
    const double s = std::max(t, 1.0);
    const bool dark = theme.prefersDark();

    if (layout.title && !layout.title->isEmpty())
        drawText(*layout.title, theme.ink(), painter, layout.size.width() * 0.5, 14 * s, 12.5, semibold);

    for (const auto &band : layout.sections) {
        fill(painter, rectPath(band.frame, 6), withAlpha(theme.categoricalColor(band.colorIndex), 0.1));
        const double w = measure(band.name, 9.5 * t, semibold).width();
        drawText(band.name, theme.tertiaryTextColor(), painter, band.frame.left() + 8 + w / 2,
                 band.frame.top() + 10 * s, 9.5, semibold);
    }

    for (const auto &task : layout.tasks) {
        QColor colour;
        switch (task.score) {
        case 1: colour = DiagramTheme::systemRedColor(dark); break;
        case 2: colour = DiagramTheme::systemOrangeColor(dark); break;
        case 3: colour = withAlpha(DiagramTheme::systemYellowColor(dark), 0.95); break;
        case 4: colour = QColor::fromRgbF(0.52f, 0.72f, 0.2f); break;
        default: colour = DiagramTheme::systemGreenColor(dark); break;
        }
        const double d = layout.scoreDiameter;
        fill(painter, ellipsePath(QRectF(task.scoreCenter - QPointF(d / 2, d / 2), QSizeF(d, d))), colour);
        drawText(QString::number(task.score), Qt::white, painter, task.scoreCenter.x(), task.scoreCenter.y(), 11,
                 semibold);
        const double w = measure(task.label, 10.5 * t, regular).width();
        drawText(task.label, theme.ink(), painter, task.labelPoint.x() + w / 2, task.labelPoint.y(), 10.5, regular);
        if (!task.actors.isEmpty()) {
            const double wa = measure(task.actors, 10.5 * t, regular).width();
            drawText(task.actors, theme.tertiaryTextColor(), painter, task.actorsPoint.x() + wa / 2,
                     task.actorsPoint.y(), 10.5, regular);
        }
    }
}

} // namespace MermaidRender
