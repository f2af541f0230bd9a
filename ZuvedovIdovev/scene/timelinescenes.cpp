// Render scenes of diagrams laid out along an axis or as branching lines: Gantt charts, user
// journeys, git graphs and mindmaps.

#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"
#include "ZuvedovIdovev/scene/renderscenedrawing.h"

namespace ZuvedovIdovev {

using namespace SceneDrawing;

namespace {

const DiagramColor alarmRed(1.0, 0.23, 0.19, 1.0);
const DiagramColor white(1, 1, 1, 1);

DiagramColor scoreColor(qint64 score)
{
    switch (score) {
    case 1: return alarmRed;
    case 2: return DiagramColor(1.0, 0.58, 0.0, 1.0);
    case 3: return DiagramColor(1.0, 0.8, 0.0, 0.95);
    case 4: return DiagramColor(0.52, 0.72, 0.2, 1.0);
    default: return DiagramColor(0.2, 0.78, 0.35, 1.0);
    }
}

QPointF cubicPoint(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, double t)
{
    const double m = 1 - t;
    return m * m * m * p0 + 3 * m * m * t * p1 + 3 * m * t * t * p2 + t * t * t * p3;
}

QPointF cubicTangent(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, double t)
{
    const double m = 1 - t;
    return 3 * m * m * (p1 - p0) + 6 * m * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

double crossProduct(const QPointF &u, const QPointF &v) { return u.x() * v.y() - u.y() * v.x(); }

} // namespace

// Four quadratic pieces through the cubic's quarter points, each controlled where the tangents
// at its ends meet (the midpoint when they are parallel). The caller moves to p0 first.
QList<RenderScene::PathVerb> cubicAsQuads(const QPointF &p0, const QPointF &p1, const QPointF &p2,
                                          const QPointF &p3)
{
    QList<RenderScene::PathVerb> verbs;
    for (int i = 0; i < 4; ++i) {
        const double t0 = i / 4.0, t1 = (i + 1) / 4.0;
        const QPointF a = cubicPoint(p0, p1, p2, p3, t0), b = cubicPoint(p0, p1, p2, p3, t1);
        const QPointF ta = cubicTangent(p0, p1, p2, p3, t0), tb = cubicTangent(p0, p1, p2, p3, t1);
        const double den = crossProduct(ta, tb);
        const QPointF control = std::abs(den) < 1e-6 ? (a + b) / 2 : a + (crossProduct(b - a, tb) / den) * ta;
        verbs.append(quadTo(b, control));
    }
    return verbs;
}

RenderScene buildGanttScene(const GanttLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    using Status = GanttChart::Status;
    const double s = effectiveTextScale();
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    for (const auto &section : layout.sections)
        elements.append(roundedRect(section.frame, 0, theme.paletteColor(section.colorIndex).withAlpha(0.1)));
    for (const auto &tick : layout.ticks) {
        elements.append(polyline({{tick.x, tick.top}, {tick.x, tick.bottom}}, stroke(theme.hairline, 1)));
        if (!tick.label.isEmpty())
            elements.append(text(tick.label, {tick.x, tick.bottom + 9 * s}, 9, Weight::regular, theme.tertiaryText));
    }
    for (const auto &bar : layout.bars) {
        if (!bar.label.isEmpty())
            elements.append(text(bar.label,
                                 {bar.labelPoint.x() - measuredWidth(measure, bar.label, 10.5) / 2, bar.labelPoint.y()},
                                 10.5, Weight::regular, theme.secondaryText));
        DiagramColor color;
        switch (bar.status) {
        case Status::normal: color = theme.accent.withAlpha(0.55); break;
        case Status::active: color = theme.accent; break;
        case Status::done: color = theme.ink.withAlpha(0.28); break;
        case Status::critical: color = alarmRed.withAlpha(0.85); break;
        }
        const QRectF f = bar.frame;
        if (bar.isMilestone) {
            elements.append(polygon({{f.center().x(), f.top()}, {f.right(), f.center().y()},
                                     {f.center().x(), f.bottom()}, {f.left(), f.center().y()}},
                                    color));
            continue;
        }
        elements.append(roundedRect(f, 3, color));
        if (bar.status == Status::critical)
            elements.append(roundedRect(insetRect(f, 0.75), 3, std::nullopt, stroke(alarmRed, 1.5)));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildJourneyScene(const JourneyLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    appendTitle(elements, layout.title, layout.size, theme);
    appendSectionBands(elements, layout.sections, theme, measure);
    const double d = layout.scoreDiameter;
    for (const auto &task : layout.tasks) {
        elements.append(ellipse(QRectF(task.scoreCenter - QPointF(d / 2, d / 2), QSizeF(d, d)), scoreColor(task.score)));
        elements.append(text(QString::number(task.score), task.scoreCenter, 11, Weight::semibold, white));
        if (!task.label.isEmpty())
            elements.append(text(task.label,
                                 {task.labelPoint.x() + measuredWidth(measure, task.label, 10.5) / 2, task.labelPoint.y()},
                                 10.5, Weight::regular, theme.ink));
        if (!task.actors.isEmpty())
            elements.append(text(task.actors,
                                 {task.actorsPoint.x() + measuredWidth(measure, task.actors, 10.5) / 2,
                                  task.actorsPoint.y()},
                                 10.5, Weight::regular, theme.tertiaryText));
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildGitGraphScene(const GitGraphLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    Elements elements;
    for (const auto &edge : layout.edges) {
        const auto line = stroke(theme.paletteColor(edge.colorIndex).withAlpha(0.8), 2.5);
        if (std::abs(edge.from.y() - edge.to.y()) < 0.5) {
            elements.append(polyline({edge.from, edge.to}, line));
            continue;
        }
        const double mx = edge.from.x() + (edge.to.x() - edge.from.x()) / 2;
        QList<RenderScene::PathVerb> verbs{moveTo(edge.from)};
        verbs.append(cubicAsQuads(edge.from, {mx, edge.from.y()}, {mx, edge.to.y()}, edge.to));
        elements.append(path(verbs, std::nullopt, line));
    }
    for (const auto &lane : layout.laneLabels)
        elements.append(text(lane.name, {lane.point.x() + measuredWidth(measure, lane.name, 10.5) / 2, lane.point.y()},
                             10.5, Weight::semibold, theme.paletteColor(lane.colorIndex)));
    for (const auto &commit : layout.commits) {
        const double r = commit.isMerge ? 5.5 : 6.5;
        elements.append(ellipse(QRectF(commit.center - QPointF(r, r), QSizeF(2 * r, 2 * r)),
                                theme.paletteColor(commit.colorIndex)));
        if (commit.isMerge)
            elements.append(ellipse(QRectF(commit.center - QPointF(2.5, 2.5), QSizeF(5, 5)), theme.canvas));
        if (commit.label && commit.labelCenter)
            elements.append(text(*commit.label, *commit.labelCenter, 8.5, Weight::regular, theme.secondaryText));
        if (commit.tag) {
            const double w = measuredWidth(measure, *commit.tag, 8.5);
            const QRectF pill(commit.center.x() - w / 2 - 4, commit.center.y() - 21 * s, w + 8, 13 * s);
            elements.append(roundedRect(pill, 3, theme.accent.withAlpha(0.16)));
            elements.append(text(*commit.tag, pill.center(), 8.5, Weight::medium, theme.ink));
        }
    }
    return finish(elements, layout.size, theme, measure);
}

RenderScene buildMindmapScene(const MindmapLayout &layout, const RenderTheme &theme, const TextMeasure &measure)
{
    Elements elements;
    for (const auto &edge : layout.edges) {
        const double l = std::max((edge.to.x() - edge.from.x()) / 2, 8.0);
        QList<RenderScene::PathVerb> verbs{moveTo(edge.from)};
        verbs.append(cubicAsQuads(edge.from, {edge.from.x() + l, edge.from.y()}, {edge.to.x() - l, edge.to.y()},
                                  edge.to));
        elements.append(path(verbs, std::nullopt, stroke(theme.paletteColor(edge.colorIndex).withAlpha(0.55), 2)));
    }
    for (const auto &node : layout.nodes) {
        const bool root = node.depth == 0;
        if (root) {
            elements.append(roundedRect(node.frame, 8, theme.accent));
        } else {
            const DiagramColor c = theme.paletteColor(node.colorIndex);
            elements.append(roundedRect(node.frame, 7, c.withAlpha(0.16)));
            elements.append(roundedRect(insetRect(node.frame, 0.5), 7, std::nullopt, stroke(c.withAlpha(0.5), 1)));
        }
        // A wrapped label is drawn line by line, the lines centred on the box together.
        const QList<QString> lines = node.lines.isEmpty() ? QList<QString>{node.label} : node.lines;
        const QPointF c = node.frame.center();
        for (qsizetype k = 0; k < lines.size(); ++k)
            elements.append(text(lines[k], {c.x(), c.y() + (double(k) - double(lines.size() - 1) / 2) * layout.linePitch},
                                 10.5, root ? Weight::semibold : Weight::regular, root ? white : theme.ink));
    }
    return finish(elements, layout.size, theme, measure);
}

} // namespace ZuvedovIdovev
