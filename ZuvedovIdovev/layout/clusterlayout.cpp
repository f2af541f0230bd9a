#include "ZuvedovIdovev/layout/clusterlayout.h"

#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/layout/layouthelpers.h"
#include "ZuvedovIdovev/layout/overlapseparation.h"
#include "ZuvedovIdovev/layout/placementgrid.h"
#include "ZuvedovIdovev/layout/scopereduction.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

constexpr double boxSidePadding = 12;
constexpr double boxBottomPadding = 12;
constexpr double tolerance = 0.5;

QPointF moved(const QPointF &p, double dx, double dy) { return {p.x() + dx, p.y() + dy}; }

ScopeResult layoutScope(const ClusterContext &context, const std::optional<QString> &scope,
                        Flowchart::Direction inherited, int depth, const TextMeasure &measure,
                        const DiagramSpacing &spacing, QSet<QString> &laidOut, const ScopeReductions *kept)
{
    Flowchart::Direction direction = inherited;
    if (scope) {
        laidOut.insert(*scope);
        const auto sub = context.subByID.constFind(*scope);
        if (sub != context.subByID.constEnd() && sub->direction)
            direction = *sub->direction;
    }
    std::optional<ReducedScope> found = kept ? kept->find(scope, direction) : std::nullopt;
    const ReducedScope reduced = found ? std::move(*found) : reduceScope(context, scope, direction);
    const double band = titleBandHeight();

    QHash<QString, ScopeResult> nested;
    QHash<QString, QSizeF> fixed;
    for (const auto &box : reduced.boxes) {
        ScopeResult inner;
        if (!laidOut.contains(box))
            inner = layoutScope(context, box, direction, depth + reduced.nesting.value(box, 0) + 1, measure,
                                spacing, laidOut, kept);
        const auto sub = context.subByID.constFind(box);
        const double title = sub == context.subByID.constEnd() ? 0 : measure(sub->label, nodeFontSize).width() + 16;
        fixed.insert(boxNodeID(box, context), QSizeF(std::max(inner.size.width() + 2 * boxSidePadding, title),
                                 inner.size.height() + band + boxBottomPadding));
        nested.insert(box, inner);
    }
    for (const auto &id : reduced.standIns)
        fixed.insert(id, QSizeF(1, 1));

    const FlowchartLayout flat = layoutFlowchartScope(direction, reduced.chart.nodes, reduced.chart.edges, {},
                                                      measure, spacing, fixed, reduced.blocks, reduced.clips,
                                                      reduced.loops);
    ScopeResult result;
    result.size = flat.size;
    result.edges = flat.edges;
    for (auto container : flat.containers) {
        container.depth = reduced.nesting.value(container.id, 0) + depth;
        result.containers.append(container);
    }
    QList<FlowchartLayout::PlacedEdge> nestedEdges;
    QHash<QString, QString> boxes; // box node -> box
    for (const auto &box : reduced.boxes)
        boxes.insert(boxNodeID(box, context), box);
    for (const auto &node : flat.nodes) {
        if (reduced.standIns.contains(node.id))
            continue;
        if (!boxes.contains(node.id)) {
            result.nodes.append(node);
            continue;
        }
        const QString box = boxes.take(node.id); // a box is copied in once
        const auto sub = context.subByID.constFind(box);
        result.containers.append({box, sub == context.subByID.constEnd() ? QString() : sub->label, node.frame,
                                  reduced.nesting.value(box, 0) + depth});
        const ScopeResult inner = nested.value(box);
        const double dx = node.frame.left() + boxSidePadding;
        const double dy = node.frame.top() + band;
        for (auto n : inner.nodes) {
            n.frame.translate(dx, dy);
            result.nodes.append(n);
        }
        for (auto e : inner.edges) {
            e.start = moved(e.start, dx, dy);
            e.end = moved(e.end, dx, dy);
            for (auto &p : e.points)
                p = moved(p, dx, dy);
            if (e.labelPoint)
                e.labelPoint = moved(*e.labelPoint, dx, dy);
            nestedEdges.append(e);
        }
        for (auto c : inner.containers) {
            c.frame.translate(dx, dy);
            result.containers.append(c);
        }
    }
    result.edges.append(nestedEdges);
    return result;
}

bool near(double a, double b) { return std::abs(a - b) < tolerance; }

bool onBorder(const QRectF &frame, const QPointF &p)
{
    return near(p.x(), frame.left()) || near(p.x(), frame.right()) || near(p.y(), frame.top())
           || near(p.y(), frame.bottom());
}

bool holds(const QRectF &frame, const QPointF &p)
{
    return p.x() >= frame.left() - tolerance && p.x() <= frame.right() + tolerance
           && p.y() >= frame.top() - tolerance && p.y() <= frame.bottom() + tolerance;
}

bool horizontalSegment(const QPointF &p, const QPointF &q)
{
    return std::abs(p.x() - q.x()) > std::abs(p.y() - q.y());
}

} // namespace

ScopeResult layoutClusterScope(const ClusterContext &context, const std::optional<QString> &scope,
                               Flowchart::Direction inherited, int depth, const TextMeasure &measure,
                               const DiagramSpacing &spacing)
{
    QSet<QString> laidOut;
    const ScopeReductions *kept =
        context.reductions && context.reductions->unfolded == context.unfolded ? context.reductions.get() : nullptr;
    return layoutScope(context, scope, inherited, depth, measure, spacing, laidOut, kept);
}

FlowchartLayout::PlacedEdge rebuildReroutedEdge(qsizetype index, const QList<FlowchartLayout::PlacedEdge> &edges,
                                                const QList<QList<QPointF>> &routes,
                                                const QList<QList<QPointF>> &oldRoutes)
{
    const auto &edge = edges[index];
    const QList<QPointF> route = routes.value(index);
    const QList<QPointF> old = oldRoutes.value(index);
    if (route == old || route.isEmpty())
        return edge;
    FlowchartLayout::PlacedEdge out = edge;
    out.start = route.first();
    out.end = route.last();
    out.points = route;
    if (!edge.labelPoint)
        return out;
    const QPointF label = *edge.labelPoint;
    qsizetype found = -1;
    for (qsizetype s = 0; s + 1 < old.size(); ++s) {
        const QRectF box = QRectF(old[s], old[s + 1]).normalized().adjusted(-tolerance, -tolerance, tolerance, tolerance);
        if (label.x() >= box.left() && label.x() <= box.right() && label.y() >= box.top() && label.y() <= box.bottom()) {
            found = s;
            break;
        }
    }
    if (found < 0)
        return out;
    const QPointF p = old[found];
    const bool across = horizontalSegment(p, old[found + 1]);
    const double t = across ? p.y() : p.x();
    const double along = across ? label.x() : label.y();
    std::optional<qsizetype> choice;
    bool choiceCovers = false;
    double choiceOffset = 0;
    for (qsizetype s = 0; s + 1 < route.size(); ++s) {
        const QPointF a = route[s];
        const QPointF b = route[s + 1];
        if (horizontalSegment(a, b) != across)
            continue;
        const double lo = across ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
        const double hi = across ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
        const bool covers = along >= lo - tolerance && along <= hi + tolerance;
        const double offset = std::abs(t - (across ? a.y() : a.x()));
        if (!choice || (covers && !choiceCovers) || (covers == choiceCovers && offset < choiceOffset)) {
            choice = s;
            choiceCovers = covers;
            choiceOffset = offset;
        }
    }
    if (!choice)
        return out;
    const QPointF a = route[*choice];
    const QPointF b = route[*choice + 1];
    if (across)
        out.labelPoint = QPointF(std::clamp(label.x(), std::min(a.x(), b.x()), std::max(a.x(), b.x())),
                                 a.y() + (label.y() - p.y()));
    else
        out.labelPoint = QPointF(a.x() + (label.x() - p.x()),
                                 std::clamp(label.y(), std::min(a.y(), b.y()), std::max(a.y(), b.y())));
    return out;
}

QList<FlowchartLayout::PlacedEdge> rerouteClusteredEdges(const QList<FlowchartLayout::PlacedEdge> &edges,
                                                         const QList<FlowchartLayout::PlacedNode> &nodes,
                                                         const QList<FlowchartLayout::Container> &containers)
{
    QList<QRectF> frames;
    QList<QRectF> diamonds;
    for (const auto &node : nodes) {
        frames.append(node.frame);
        if (node.shape == Flowchart::NodeShape::diamond)
            diamonds.append(node.frame);
    }
    // Only frames near an edge's start can hold both its ends; the grid is asked with a margin
    // to spare, `holds` decides.
    constexpr double margin = tolerance + 1;
    QList<QRectF> reach;
    for (const auto &f : frames)
        reach.append(QRectF(QPointF(f.left() - margin, f.top() - margin),
                            QPointF(f.right() + margin, f.bottom() + margin)));
    const PlacementGrid nearby = PlacementGrid::fromRects(reach);
    QSet<qsizetype> anchored;
    QSet<qsizetype> invisible;
    QList<QList<QPointF>> routes;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const auto &edge = edges[i];
        routes.append(edge.points);
        if (edge.invisible)
            invisible.insert(i);
        const QList<int> near = nearby.candidates(QRectF(edge.start, QSizeF(0, 0)));
        bool tied = std::any_of(near.cbegin(), near.cend(), [&](int f) {
            return holds(frames[f], edge.start) && holds(frames[f], edge.end);
        });
        if (!tied)
            tied = std::any_of(containers.cbegin(), containers.cend(), [&](const FlowchartLayout::Container &c) {
                return holds(c.frame, edge.start) && holds(c.frame, edge.end) && onBorder(c.frame, edge.start)
                       && onBorder(c.frame, edge.end);
            });
        if (tied)
            anchored.insert(i);
    }
    const QList<QList<QPointF>> old = routes;
    separateOverlappingSegments(routes, anchored, invisible, frames, diamonds, 10, 19.5);
    QList<FlowchartLayout::PlacedEdge> out;
    for (qsizetype i = 0; i < edges.size(); ++i)
        out.append(rebuildReroutedEdge(i, edges, routes, old));
    return out;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
