// The thirty diagram-scene builders: which layout items become nodes, edges and labels, so the
// linter sees what is drawn.

#include "ZuvedovIdovev/scene/diagramscene.h"

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/scene/diagramlayoutdispatch.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"
#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/text/diagramnumbers.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

namespace {

using Node = DiagramScene::Node;
using Edge = DiagramScene::Edge;
using Label = DiagramScene::Label;

constexpr double labelFont = 10.5;

double widthOf(const TextMeasure &measure, const QString &text, double fontSize = labelFont)
{
    return measure ? measure(text, fontSize).width() : 0;
}

bool nonEmpty(const std::optional<QString> &text) { return text && !text->isEmpty(); }

// A label of width w and height 14 centred on c.
QRectF centredFrame(const QPointF &c, double w) { return QRectF(c.x() - w / 2, c.y() - 7, w, 14); }

Label centred(const QString &text, const QPointF &c, const TextMeasure &measure,
              std::optional<qint64> anchor = std::nullopt, bool backed = false)
{
    return {text, centredFrame(c, widthOf(measure, text)), anchor, backed};
}

Label leftAt(const QString &text, const QPointF &p, const TextMeasure &measure)
{
    return {text, QRectF(p.x(), p.y() - 7, widthOf(measure, text), 14), std::nullopt, false};
}

// A vertical text's frame: 14 wide, as tall as the text is wide.
Label standing(const QString &text, const QPointF &c, const TextMeasure &measure)
{
    const double w = widthOf(measure, text);
    return {text, QRectF(c.x() - 7, c.y() - w / 2, 14, w), std::nullopt, false};
}

DiagramScene scene(const QString &name, const QSizeF &size)
{
    DiagramScene result;
    result.name = name;
    result.size = size;
    return result;
}

QString number(qint64 value) { return QString::number(value); }

// Width of the longest line in character cells of 7 points.
double fixedWidth(const QString &text)
{
    qsizetype longest = 0;
    for (const QString &line : text.split(u'\n'))
        longest = std::max(longest, DiagramText::characterCount(line));
    return 7.0 * double(std::max<qsizetype>(1, longest));
}

DiagramScene flowchartScene(const FlowchartLayout &layout,
                            const std::function<double(const QString &)> &width)
{
    DiagramScene result = scene(u"flowchart"_qs, layout.size);
    result.nodes.reserve(layout.containers.size() + layout.nodes.size());
    for (const auto &container : layout.containers)
        result.nodes.append({container.label.isEmpty() ? container.id : container.label,
                             container.frame, true, false});
    for (const auto &node : layout.nodes)
        result.nodes.append({node.id, node.frame, false, node.shape == Flowchart::NodeShape::diamond});
    QList<const FlowchartLayout::PlacedEdge *> kept;
    for (const auto &edge : layout.edges) {
        if (edge.invisible)
            continue;
        kept.append(&edge);
        result.edges.append({edge.points, edge.label, edge.backArrow, edge.hasArrow});
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const auto &edge = *kept[i];
        if (!nonEmpty(edge.label))
            continue;
        // Where the render scene draws it: halfway along the route, not between its ends.
        const QPointF c = edge.labelPoint.value_or(pointAlong(edge.points, 0.5));
        result.labels.append({*edge.label, centredFrame(c, width(*edge.label)), i, true});
    }
    const double s = effectiveTextScale();
    for (const auto &container : layout.containers) {
        if (container.label.isEmpty())
            continue;
        const double w = width(container.label);
        const double h = 13 * s;
        const QPointF c(container.frame.center().x(), container.frame.top() + 11 * s - 0.5);
        result.labels.append({container.label, QRectF(c.x() - w / 2, c.y() - h / 2, w, h),
                              std::nullopt, true});
    }
    return result;
}

} // namespace

DiagramScene DiagramScene::fromFlowchartLayout(const FlowchartLayout &layout, const TextMeasure &measure)
{
    return flowchartScene(layout, [&](const QString &text) { return widthOf(measure, text); });
}

DiagramScene DiagramScene::fromFlowchartLayoutFixedWidth(const FlowchartLayout &layout)
{
    return flowchartScene(layout, fixedWidth);
}

DiagramScene DiagramScene::fromStateLayout(const StateLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"state"_qs, layout.size);
    for (const auto &node : layout.nodes)
        result.nodes.append({node.id, node.frame, false, node.kind == StateLayout::NodeKind::choice});
    for (const auto &container : layout.containers)
        result.nodes.append({container.label, container.frame, true, false});
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points.size() >= 2 ? edge.points : QList<QPointF>{edge.start, edge.end},
                             edge.label});
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (!nonEmpty(edge.label))
            continue;
        const QPointF c = edge.labelAnchor.value_or(pointAlong(result.edges[i].polyline, 0.5));
        result.labels.append(centred(*edge.label, c, measure, i, true));
    }
    for (const auto &container : layout.containers)
        if (!container.label.isEmpty())
            result.labels.append(centred(container.label,
                                         {container.frame.center().x(),
                                          container.frame.top() + container.titleHeight / 2},
                                         measure));
    return result;
}

DiagramScene DiagramScene::fromClassLayout(const ClassLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"class"_qs, layout.size);
    for (const auto &box : layout.boxes)
        result.nodes.append({box.name, box.frame, false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, edge.label});
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (nonEmpty(edge.label))
            result.labels.append(centred(*edge.label, edge.labelAnchor.value_or(pointAlong(edge.points)),
                                         measure, i, true));
    }
    return result;
}

DiagramScene DiagramScene::fromERLayout(const ERLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"er"_qs, layout.size);
    for (const auto &box : layout.boxes)
        result.nodes.append({box.name, box.frame, false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, edge.label.isEmpty() ? std::nullopt
                                                                : std::optional<QString>(edge.label)});
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (!edge.label.isEmpty())
            result.labels.append(centred(edge.label, edge.labelAnchor.value_or(pointAlong(edge.points)),
                                         measure, i, true));
    }
    return result;
}

DiagramScene DiagramScene::fromBlockLayout(const BlockLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"block"_qs, layout.size);
    for (const auto &node : layout.nodes)
        result.nodes.append({node.label, node.frame, false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, edge.label});
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (nonEmpty(edge.label) && edge.points.size() >= 2)
            result.labels.append(centred(*edge.label, pointAlong(edge.points), measure, i, true));
    }
    return result;
}

DiagramScene DiagramScene::fromArchitectureLayout(const ArchitectureLayout &layout,
                                                  const TextMeasure &measure)
{
    DiagramScene result = scene(u"architecture"_qs, layout.size);
    for (qsizetype g = 0; g < layout.groups.size(); ++g) {
        const auto &group = layout.groups[g];
        result.nodes.append({group.label.isEmpty() ? u"group#"_qs + number(g) : group.label,
                             group.frame, true, false});
    }
    for (qsizetype v = 0; v < layout.services.size(); ++v) {
        const auto &service = layout.services[v];
        QString id = service.isJunction ? u"junction#"_qs + number(v)
                   : service.label.isEmpty() ? u"service#"_qs + number(v)
                                             : service.label;
        result.nodes.append({id, service.frame, false, false});
    }
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, std::nullopt});
    for (const auto &group : layout.groups) {
        if (group.label.isEmpty())
            continue;
        const double d = group.icon.isEmpty() ? 0 : 14;
        result.labels.append({group.label,
                              QRectF(group.titleOrigin.x() + d, group.titleOrigin.y() - 7,
                                     widthOf(measure, group.label), 14),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromC4Layout(const C4Layout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"c4"_qs, layout.size);
    for (qsizetype b = 0; b < layout.boxes.size(); ++b) {
        const auto &box = layout.boxes[b];
        QString id = box.titleLines.join(u' ');
        if (id.isEmpty())
            id = box.stereotype + u" #" + number(b);
        result.nodes.append({id, box.frame, false, false});
    }
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, edge.label});
    const double W = layout.size.width();
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (!nonEmpty(edge.label))
            continue;
        const double w = widthOf(measure, *edge.label);
        const double hw = w / 2;
        double x = edge.labelPoint.x();
        if (x <= hw + 1)
            x = hw + 1;
        x = std::min(x, W - hw - 1);
        result.labels.append({*edge.label, QRectF(x - hw, edge.labelPoint.y() - 7, w, 14), i, true});
    }
    return result;
}

DiagramScene DiagramScene::fromRequirementLayout(const RequirementLayout &layout,
                                                 const TextMeasure &measure)
{
    DiagramScene result = scene(u"requirement"_qs, layout.size);
    for (const auto &box : layout.boxes)
        result.nodes.append({box.name, box.frame, false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, edge.label.isEmpty() ? std::nullopt
                                                                : std::optional<QString>(edge.label)});
    const double W = layout.size.width();
    const double H = layout.size.height();
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (edge.label.isEmpty())
            continue;
        const QPointF c = edge.labelPoint;
        const double w = widthOf(measure, edge.label);
        const double x = std::max(0.0, std::min(W - w, c.x() - w / 2));
        const double y = std::max(0.0, std::min(H - 14, c.y() - 7));
        result.labels.append({edge.label, QRectF(x, y, w, 14), i, true});
    }
    return result;
}

namespace {

std::optional<Label> sequenceArrowLabel(qint64 k, const SequenceLayout::Arrow &arrow,
                                        const TextMeasure &measure)
{
    if (arrow.text.isEmpty())
        return std::nullopt;
    const QList<QString> lines = DiagramLayoutEngine::labelLines(arrow.text);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, widthOf(measure, line));
    if (lines.isEmpty())
        widest = widthOf(measure, arrow.text);
    if (arrow.isSelfMessage)
        return Label{arrow.text, QRectF(arrow.toX + 8, arrow.y - 1, widest, 14), k, false};
    const auto metrics = DiagramLayoutEngine::sequenceTextMetrics(measure);
    // A text that gives no lines (only spaces or break tags) is sized as one line: the frame
    // never gets a negative height.
    const double e = double(std::max<qsizetype>(lines.size(), 1) - 1) * metrics.lineAdvance;
    const double h = metrics.arrowLift;
    return Label{arrow.text,
                 QRectF((arrow.fromX + arrow.toX) / 2 - widest / 2,
                        arrow.y - metrics.lineGap - e - h / 2, widest, h + e),
                 k, false};
}

QList<Label> sequenceFrameLabels(const SequenceLayout::Frame &frame, const TextMeasure &measure)
{
    if (frame.kind == u"rect")
        return {};
    const double s = effectiveTextScale();
    const double w1 = widthOf(measure, frame.kind);
    const double h = 13 * s;
    const double y = frame.rect.top() + 7.5 * s - h / 2;
    QList<Label> labels{{frame.kind, QRectF(frame.rect.left() + 5, y, w1, h), std::nullopt, false}};
    if (nonEmpty(frame.label)) {
        const QString text = u'[' + *frame.label + u']';
        labels.append({text, QRectF(frame.rect.left() + w1 + 20, y, widthOf(measure, text), h),
                       std::nullopt, false});
    }
    for (const auto &divider : frame.dividers) {
        if (!nonEmpty(divider.label))
            continue;
        const QString text = u'[' + *divider.label + u']';
        const double w = widthOf(measure, text) + 6;
        labels.append({text, QRectF(frame.rect.center().x() - w / 2, divider.y - 7, w, 14),
                       std::nullopt, true});
    }
    return labels;
}

} // namespace

DiagramScene DiagramScene::fromSequenceLayout(const SequenceLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"sequence"_qs, layout.size);
    const double s = effectiveTextScale();
    for (const auto &head : layout.heads) {
        QRectF frame = head.frame;
        if (head.isActor || head.kind != u"participant")
            frame.setHeight(frame.height() + 14 * s);
        result.nodes.append({head.label, frame, false, false});
    }
    for (const auto &note : layout.notes)
        result.nodes.append({u"note: "_qs + note.text, note.frame, false, false});
    for (const auto &frame : layout.frames)
        result.nodes.append({frame.kind + u": " + frame.label.value_or(QString()), frame.rect, true, false});
    for (const auto &band : layout.boxBands)
        result.nodes.append({u"box: "_qs + band.label.value_or(QString()), band.rect, true, false});
    for (qsizetype i = 0; i < layout.bars.size(); ++i) {
        const auto &bar = layout.bars[i];
        result.nodes.append({u"bar#"_qs + number(i),
                             QRectF(bar.x - 4 + 4 * bar.depth, bar.top, 8, std::max(6.0, bar.bottom - bar.top)),
                             false, false});
    }
    for (const auto &arrow : layout.arrows) {
        QList<QPointF> line{{arrow.fromX, arrow.y}, {arrow.toX, arrow.y}};
        if (arrow.isSelfMessage)
            line << QPointF(arrow.toX, arrow.y + 12) << QPointF(arrow.fromX, arrow.y + 12);
        result.edges.append({line, arrow.text.isEmpty() ? std::nullopt : std::optional(arrow.text)});
    }
    for (qsizetype k = 0; k < layout.arrows.size(); ++k)
        if (auto label = sequenceArrowLabel(k, layout.arrows[k], measure))
            result.labels.append(*label);
    for (qsizetype k = 0; k < layout.arrows.size(); ++k) {
        const auto &arrow = layout.arrows[k];
        if (!arrow.number)
            continue;
        const QString text = number(*arrow.number);
        const double w = widthOf(measure, text) + 8;
        const double x = arrow.toX >= arrow.fromX ? arrow.fromX + 4 : arrow.fromX - 4 - w;
        result.labels.append({text, QRectF(x, arrow.y - 17, w, 12), k, true});
    }
    for (const auto &frame : layout.frames)
        result.labels.append(sequenceFrameLabels(frame, measure));
    for (const auto &band : layout.boxBands) {
        if (!nonEmpty(band.label))
            continue;
        const double w = widthOf(measure, *band.label);
        const double h = 14 * s;
        result.labels.append({*band.label,
                              QRectF(band.rect.center().x() - w / 2, band.rect.top() + 9 * s - h / 2, w, h),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromZenUMLLayout(const ZenUMLLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"zenuml"_qs, layout.size);
    for (const auto &participant : layout.participants)
        result.nodes.append({participant.name, participant.frame, false, false});
    for (const auto &arrow : layout.arrows) {
        QList<QPointF> line{{arrow.fromX, arrow.y}, {arrow.toX, arrow.y}};
        if (arrow.isSelf)
            line << QPointF(arrow.toX, arrow.y + arrow.selfHeight)
                 << QPointF(arrow.fromX, arrow.y + arrow.selfHeight);
        result.edges.append({line, arrow.label.isEmpty() ? std::nullopt : std::optional(arrow.label)});
    }
    for (qsizetype k = 0; k < layout.arrows.size(); ++k) {
        const auto &arrow = layout.arrows[k];
        if (arrow.label.isEmpty())
            continue;
        const double w = widthOf(measure, arrow.label);
        const QPointF origin = arrow.isSelf ? QPointF(arrow.toX + 8, arrow.y - 7)
                                            : QPointF((arrow.fromX + arrow.toX) / 2 - w / 2, arrow.y - 9);
        result.labels.append({arrow.label, QRectF(origin, QSizeF(w, 14)), k, false});
    }
    return result;
}

DiagramScene DiagramScene::fromGanttLayout(const GanttLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"gantt"_qs, layout.size);
    for (const auto &section : layout.sections)
        result.nodes.append({u"section:"_qs + section.name, section.frame, true, false});
    for (const auto &bar : layout.bars)
        result.nodes.append({bar.label, bar.frame, false, false});
    for (const auto &tick : layout.ticks) {
        const double w = widthOf(measure, tick.label);
        result.labels.append({tick.label, QRectF(tick.x - w / 2, tick.bottom + 2, w, 14), std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromTimelineLayout(const TimelineLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"timeline"_qs, layout.size);
    for (const auto &section : layout.sections)
        result.nodes.append({u"section: "_qs + section.name, section.frame, true, false});
    for (const auto &period : layout.periods) {
        result.nodes.append({u"\u2022 "_qs + period.label,
                             QRectF(period.dot.x() - 4, period.dot.y() - 4, 8, 8), false, false});
        for (const auto &event : period.events)
            result.nodes.append({event.text, event.frame, false, false});
    }
    for (const auto &section : layout.sections)
        result.labels.append({section.name,
                              QRectF(section.frame.left() + 6, section.frame.top() + 4,
                                     widthOf(measure, section.name), 14),
                              std::nullopt, false});
    // A wrapped label is one text per line, as drawn.
    for (const auto &period : layout.periods) {
        const QList<QString> lines = period.labelLines.isEmpty() ? QList<QString>{period.label}
                                                                 : period.labelLines;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const double w = widthOf(measure, lines[k]);
            const double y = period.labelPoint.y() + double(k) * layout.linePitch;
            result.labels.append({lines[k], QRectF(period.labelPoint.x() - w, y - 7, w, 14), std::nullopt, false});
        }
    }
    return result;
}

DiagramScene DiagramScene::fromJourneyLayout(const JourneyLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"journey"_qs, layout.size);
    for (const auto &section : layout.sections)
        result.nodes.append({section.name, section.frame, true, false});
    const double d = layout.scoreDiameter;
    for (const auto &task : layout.tasks)
        result.nodes.append({task.label,
                             QRectF(task.scoreCenter.x() - d / 2, task.scoreCenter.y() - d / 2, d, d),
                             false, false});
    for (const auto &section : layout.sections)
        result.labels.append({section.name,
                              QRectF(section.frame.left() + 8, section.frame.top() + 4,
                                     widthOf(measure, section.name), 14),
                              std::nullopt, false});
    for (const auto &task : layout.tasks) {
        result.labels.append(leftAt(task.label, task.labelPoint, measure));
        if (!task.actors.isEmpty())
            result.labels.append(leftAt(task.actors, task.actorsPoint, measure));
    }
    return result;
}

DiagramScene DiagramScene::fromGitGraphLayout(const GitGraphLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"gitgraph"_qs, layout.size);
    for (const auto &commit : layout.commits)
        result.nodes.append({commit.id, QRectF(commit.center.x() - 7, commit.center.y() - 7, 14, 14),
                             false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({{edge.from, edge.to}, std::nullopt});
    for (const auto &lane : layout.laneLabels)
        result.labels.append(leftAt(lane.name, lane.point, measure));
    for (const auto &commit : layout.commits)
        if (nonEmpty(commit.label) && commit.labelCenter)
            result.labels.append(centred(*commit.label, *commit.labelCenter, measure));
    const double s = effectiveTextScale();
    for (const auto &commit : layout.commits) {
        if (!nonEmpty(commit.tag))
            continue;
        const double w = widthOf(measure, *commit.tag);
        result.labels.append({*commit.tag,
                              QRectF(commit.center.x() - w / 2, commit.center.y() - 7 - 18 * s, w, 14 * s),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromPieLayout(const PieLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"pie"_qs, layout.size);
    const QPointF c = layout.center;
    const double r = layout.radius;
    result.nodes.append({layout.title.value_or(u"pie"_qs), QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r),
                         true, false});
    const double s = effectiveTextScale();
    if (layout.title) {
        const double w0 = widthOf(measure, *layout.title, 12.5);
        const double estimate = 6.0 * double(std::max<qsizetype>(1, DiagramText::characterCount(*layout.title)));
        const double w = w0 > estimate ? w0 : estimate;
        const double h = 16 * s;
        result.labels.append({*layout.title, QRectF(c.x() - w / 2, c.y() - r - 16 * s - h / 2, w, h),
                              std::nullopt, false});
    }
    const double q = 20 * s;
    const double h = 14 * s;
    for (qsizetype i = 0; i < layout.slices.size(); ++i) {
        const auto &slice = layout.slices[i];
        const auto percent = std::isfinite(slice.fraction) ? DiagramNumbers::rounded(slice.fraction * 100)
                                                            : std::optional<qint64>(0);
        const QString text = slice.label + u" (" + (percent ? number(*percent) : u"?"_qs) + u"%)";
        const double w = widthOf(measure, text);
        const double y = layout.legendOrigin.y() + double(i) * q;
        result.labels.append({text, QRectF(layout.legendOrigin.x(), y + q / 2 - 1 - h / 2, w + 16, h),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromQuadrantLayout(const QuadrantLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"quadrant"_qs, layout.size);
    result.nodes.append({u"plot"_qs, layout.plotRect, true, false});
    for (qsizetype q = 0; q < layout.quadrantRects.size(); ++q)
        result.nodes.append({u"quadrant-"_qs + number(q + 1), layout.quadrantRects[q], true, false});
    const double d = layout.dotRadius;
    for (const auto &point : layout.points)
        result.nodes.append({point.label,
                             QRectF(point.position.x() - d, point.position.y() - d, 2 * d, 2 * d),
                             false, false});
    for (const auto &point : layout.points)
        result.labels.append(leftAt(point.label, point.labelPoint, measure));
    for (const auto &label : layout.quadrantLabels)
        result.labels.append(centred(label.text, label.center, measure));
    for (const auto &label : layout.xAxisLabels)
        result.labels.append(centred(label.text, label.center, measure));
    for (const auto &label : layout.yAxisLabels)
        result.labels.append(standing(label.text, label.center, measure));
    return result;
}

DiagramScene DiagramScene::fromXYChartLayout(const XYChartLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"xychart"_qs, layout.size);
    result.nodes.append({u"plot"_qs, layout.plotRect, true, false});
    for (qsizetype i = 0; i < layout.bars.size(); ++i)
        result.nodes.append({u"bar-s"_qs + number(layout.bars[i].colorIndex) + u'-' + number(i),
                             layout.bars[i].frame, true, false});
    for (const auto &line : layout.lines)
        result.edges.append({line.points, std::nullopt});
    for (const auto &label : layout.xLabels)
        result.labels.append(centred(label.text, label.center, measure));
    for (const auto &label : layout.yLabels)
        result.labels.append(centred(label.text, label.center, measure));
    if (layout.yAxisTitle)
        result.labels.append(standing(layout.yAxisTitle->text, layout.yAxisTitle->center, measure));
    if (layout.xAxisTitle)
        result.labels.append(centred(layout.xAxisTitle->text, layout.xAxisTitle->center, measure));
    return result;
}

namespace {
double radarSceneRadius(const RadarLayout &layout)
{
    double radius = 0;
    auto farthest = [&](const QPointF &p) {
        radius = std::max(radius, std::hypot(p.x() - layout.center.x(), p.y() - layout.center.y()));
    };
    if (!layout.spokes.isEmpty()) {
        for (const auto &spoke : layout.spokes)
            farthest(spoke.end);
    } else if (!layout.rings.isEmpty()) {
        for (const QPointF &p : layout.rings.last().points)
            farthest(p);
    }
    return radius;
}
} // namespace

DiagramScene DiagramScene::fromRadarLayout(const RadarLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"radar"_qs, layout.size);
    const QPointF c = layout.center;
    const double R = radarSceneRadius(layout);
    result.nodes.append({layout.title.value_or(u"radar"_qs), QRectF(c.x() - R, c.y() - R, 2 * R, 2 * R),
                         true, false});
    if (layout.title) {
        const double w = 7.0 * double(std::max<qsizetype>(1, DiagramText::characterCount(*layout.title)));
        result.labels.append({*layout.title, QRectF(c.x() - w / 2, 4, w, 16), std::nullopt, false});
    }
    for (const auto &spoke : layout.spokes)
        result.labels.append(centred(spoke.label, spoke.labelPoint, measure));
    for (const auto &entry : layout.legend) {
        const double w = widthOf(measure, entry.label);
        const double x0 = entry.swatchCenter.x() - 5;
        result.labels.append({entry.label,
                              QRectF(x0, entry.labelPoint.y() - 7, entry.labelPoint.x() + w - x0, 14),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromPacketLayout(const PacketLayout &layout)
{
    DiagramScene result = scene(u"packet"_qs, layout.size);
    for (const auto &segment : layout.segments)
        result.nodes.append({segment.label + u" [" + number(segment.startBit) + u'-'
                                 + number(segment.endBit) + u']',
                             segment.frame, false, false});
    return result;
}

DiagramScene DiagramScene::fromMindmapLayout(const MindmapLayout &layout)
{
    DiagramScene result = scene(u"mindmap"_qs, layout.size);
    for (qsizetype i = 0; i < layout.nodes.size(); ++i)
        result.nodes.append({layout.nodes[i].label + u'#' + number(i), layout.nodes[i].frame, false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({{edge.from, edge.to}, std::nullopt});
    return result;
}

DiagramScene DiagramScene::fromTreeViewLayout(const TreeViewLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"treeView"_qs, layout.size);
    for (qsizetype i = 0; i < layout.rows.size(); ++i) {
        const auto &row = layout.rows[i];
        QRectF frame = row.frame;
        if (row.descriptionOrigin)
            frame.setWidth(row.descriptionOrigin->x() - 8 - row.frame.left());
        result.nodes.append({number(i) + u':' + row.label, frame, false, false});
    }
    for (const auto &connector : layout.connectors)
        result.edges.append({connector, std::nullopt});
    for (const auto &row : layout.rows)
        if (row.description && row.descriptionOrigin)
            result.labels.append(leftAt(*row.description, *row.descriptionOrigin, measure));
    return result;
}

DiagramScene::Node DiagramScene::treemapCellNode(const QString &label, const QRectF &frame, int depth,
                                                 bool isLeaf)
{
    return {label + u"#d" + number(depth) + u'@' + DiagramNumbers::truncatedText(frame.left()) + u','
                + DiagramNumbers::truncatedText(frame.top()),
            frame, !isLeaf, false};
}

DiagramScene DiagramScene::fromTreemapLayout(const TreemapLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"treemap"_qs, layout.size);
    for (const auto &cell : layout.cells)
        result.nodes.append(treemapCellNode(cell.label, cell.frame, cell.depth, cell.isLeaf));
    const double s = effectiveTextScale();
    for (const auto &cell : layout.cells) {
        if (cell.isLeaf || !(cell.frame.height() > 44 * s) || !(cell.frame.width() > 40)
            || !(widthOf(measure, cell.label, 9.5) <= cell.frame.width() - 12))
            continue;
        result.labels.append({cell.label,
                              QRectF(cell.frame.left() + 6, cell.frame.top() + 3,
                                     widthOf(measure, cell.label), 14 * s),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromIshikawaLayout(const IshikawaLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"ishikawa"_qs, layout.size);
    result.nodes.append({layout.problem, layout.headFrame, false, false});
    result.edges.append({{layout.spineStart, layout.spineEnd}, std::nullopt});
    for (const auto &rib : layout.ribs) {
        result.edges.append({{rib.from, rib.to}, rib.label});
        for (const auto &twig : rib.twigs)
            result.edges.append({{twig.from, twig.to}, twig.label});
    }
    for (const auto &rib : layout.ribs) {
        result.labels.append(centred(rib.label, rib.labelCenter, measure, std::nullopt, true));
        for (const auto &twig : rib.twigs)
            result.labels.append(centred(twig.label, twig.labelCenter, measure, std::nullopt, true));
    }
    return result;
}

DiagramScene DiagramScene::fromCynefinLayout(const CynefinLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"cynefin"_qs, layout.size);
    for (const auto &quadrant : layout.quadrants)
        result.nodes.append({quadrant.domain, quadrant.frame, true, false});
    if (layout.center)
        result.nodes.append({layout.center->domain, layout.center->frame, true, false});
    for (const auto &transition : layout.transitions)
        result.edges.append({{transition.from, transition.to}, transition.label});
    for (const auto &quadrant : layout.quadrants) {
        const double w1 = widthOf(measure, quadrant.name);
        const double w2 = widthOf(measure, quadrant.heuristic);
        const double mid = quadrant.frame.center().x();
        result.labels.append({quadrant.name, QRectF(mid - w1 / 2, quadrant.frame.top() + 11, w1, 14),
                              std::nullopt, false});
        result.labels.append({quadrant.heuristic, QRectF(mid - w2 / 2, quadrant.frame.top() + 28, w2, 12),
                              std::nullopt, false});
    }
    QList<const CynefinLayout::Quadrant *> regions;
    for (const auto &quadrant : layout.quadrants)
        regions.append(&quadrant);
    if (layout.center)
        regions.append(&*layout.center);
    for (const auto *region : regions)
        for (const auto &item : region->items)
            result.labels.append(centred(item.text, item.center, measure));
    for (qsizetype i = 0; i < layout.transitions.size(); ++i) {
        const auto &transition = layout.transitions[i];
        if (nonEmpty(transition.label))
            result.labels.append(centred(*transition.label, transition.labelCenter, measure, i, true));
    }
    return result;
}

DiagramScene DiagramScene::fromVennLayout(const VennLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"venn"_qs, layout.size);
    for (const auto &circle : layout.circles) {
        const double r = circle.radius;
        result.nodes.append({circle.id, QRectF(circle.center.x() - r, circle.center.y() - r, 2 * r, 2 * r),
                             true, false});
    }
    for (const auto &circle : layout.circles)
        if (nonEmpty(circle.label))
            result.labels.append(centred(*circle.label, circle.labelCenter, measure, std::nullopt, true));
    for (const auto &region : layout.regionLabels)
        result.labels.append(centred(region.text, region.center, measure, std::nullopt, true));
    return result;
}

DiagramScene DiagramScene::fromWardleyLayout(const WardleyLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"wardley"_qs, layout.size);
    result.nodes.append({u"plot"_qs, layout.plotFrame, true, false});
    for (const auto &node : layout.nodes)
        result.nodes.append({node.name, QRectF(node.center.x() - 5, node.center.y() - 5, 10, 10), false, false});
    for (const auto &link : layout.links)
        result.edges.append({{link.from, link.to}, std::nullopt});
    for (const auto &evolve : layout.evolves)
        result.edges.append({{evolve.from, evolve.to}, std::nullopt});
    for (const auto &node : layout.nodes)
        result.labels.append({node.name, node.labelFrame, std::nullopt, true});
    for (const auto &note : layout.notes)
        result.labels.append(centred(note.text, note.center, measure, std::nullopt, true));
    return result;
}

DiagramScene DiagramScene::fromKanbanLayout(const KanbanLayout &layout)
{
    DiagramScene result = scene(u"kanban"_qs, layout.size);
    for (const auto &column : layout.columns)
        result.nodes.append({column.title, column.headerFrame, true, false});
    for (const auto &card : layout.cards)
        result.nodes.append({card.ticket.value_or(card.lines.join(u' ')), card.frame, false, false});
    return result;
}

DiagramScene DiagramScene::fromSwimlaneLayout(const SwimlaneLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"swimlane"_qs, layout.size);
    for (const auto &lane : layout.lanes)
        result.nodes.append({lane.label, lane.band, true, false});
    for (const auto &node : layout.nodes)
        result.nodes.append({node.id, node.frame, false, false});
    for (const auto &edge : layout.edges)
        result.edges.append({edge.points, edge.label});
    for (qsizetype i = 0; i < layout.edges.size(); ++i) {
        const auto &edge = layout.edges[i];
        if (nonEmpty(edge.label) && edge.labelCenter)
            result.labels.append(centred(*edge.label, *edge.labelCenter, measure, i, true));
    }
    for (const auto &lane : layout.lanes)
        result.labels.append({lane.label,
                              QRectF(lane.band.left() + 4, lane.band.center().y() - 7,
                                     std::min(22.0, widthOf(measure, lane.label)), 14),
                              std::nullopt, false});
    return result;
}

DiagramScene DiagramScene::fromEventModelingLayout(const EventModelingLayout &layout,
                                                   const TextMeasure &measure)
{
    DiagramScene result = scene(u"eventmodeling"_qs, layout.size);
    for (const auto &lane : layout.lanes)
        result.nodes.append({lane.name, lane.band, true, false});
    for (const auto &frame : layout.frames)
        result.nodes.append({frame.entity, frame.frame, false, false});
    for (const auto &connector : layout.connectors)
        result.edges.append({connector, std::nullopt});
    const double s = effectiveTextScale();
    for (const auto &lane : layout.lanes) {
        const double h = 14 * s;
        result.labels.append({lane.name,
                              QRectF(lane.band.left() + 4, lane.band.top() + 10 * s - h / 2,
                                     widthOf(measure, lane.name), h),
                              std::nullopt, false});
    }
    return result;
}

DiagramScene DiagramScene::fromSankeyLayout(const SankeyLayout &layout, const TextMeasure &measure)
{
    DiagramScene result = scene(u"sankey"_qs, layout.size);
    for (const auto &node : layout.nodes)
        result.nodes.append({node.label, node.rect, false, false});
    for (const auto &link : layout.links)
        result.edges.append({link.route, std::nullopt});
    for (const auto &node : layout.nodes)
        result.labels.append(centred(node.label, node.labelCenter, measure, std::nullopt, true));
    return result;
}

} // namespace ZuvedovIdovev
