#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/layout/flowchartgridsnap.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
#include "ZuvedovIdovev/layout/coordinateassignment.h"
#include "ZuvedovIdovev/layout/cyclebreaking.h"
#include "ZuvedovIdovev/layout/labelplacement.h"
#include "ZuvedovIdovev/layout/layerassignment.h"
#include "ZuvedovIdovev/layout/layouthelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using G = DiagramGeometry;
using Shape = Flowchart::NodeShape;

namespace {

bool hasText(const std::optional<QString> &label) { return label && !label->isEmpty(); }

bool isElliptic(Shape shape)
{
    return shape == Shape::circle || shape == Shape::doubleCircle || shape == Shape::stateStart
           || shape == Shape::stateEnd;
}

double mainOf(const QPointF &p, bool horizontal) { return horizontal ? p.x() : p.y(); }
double crossOf(const QPointF &p, bool horizontal) { return horizontal ? p.y() : p.x(); }

// The point where an edge meets a node that is not a diamond, on its forward (bottom or right)
// or backward side, at cross coordinate c kept within the side.
QPointF boundaryPort(const QRectF &f, Shape shape, bool forward, bool horizontal, double c)
{
    if (!horizontal) {
        const double x = std::clamp(c, G::minX(f), std::max(G::minX(f), G::maxX(f)));
        double y = forward ? G::maxY(f) : G::minY(f);
        if (isElliptic(shape)) {
            const double a = std::max(0.001, f.width() / 2);
            const double u = (x - G::midX(f)) / a;
            const double h = f.height() / 2 * std::sqrt(std::max(0.0, 1 - u * u));
            y = forward ? G::midY(f) + h : G::midY(f) - h;
        }
        return {x, y};
    }
    const double y = std::clamp(c, G::minY(f), std::max(G::minY(f), G::maxY(f)));
    double x = forward ? G::maxX(f) : G::minX(f);
    if (isElliptic(shape)) {
        const double b = std::max(0.001, f.height() / 2);
        const double v = (y - G::midY(f)) / b;
        const double w = f.width() / 2 * std::sqrt(std::max(0.0, 1 - v * v));
        x = forward ? G::midX(f) + w : G::midX(f) - w;
    }
    return {x, y};
}

// Diamond ends use the vertices: entries the near vertex, exits the side vertex towards the
// other end when it lies well to one side, running straight out to its cross position.
QList<QPointF> diamondPort(bool exit, bool horizontal, const QRectF &f, const QPointF &other)
{
    const double m = other.x();
    const double o = other.y();
    if (!exit) {
        if (!horizontal)
            return {o <= G::midY(f) ? QPointF(G::midX(f), G::minY(f)) : QPointF(G::midX(f), G::maxY(f))};
        return {m <= G::midX(f) ? QPointF(G::minX(f), G::midY(f)) : QPointF(G::maxX(f), G::midY(f))};
    }
    if (!horizontal) {
        const double t = 0.15 * f.width();
        if (m - G::midX(f) < -t) {
            const QPointF vertex(G::minX(f), G::midY(f));
            return m < G::minX(f) - 1 ? QList<QPointF>{vertex, {m, G::midY(f)}} : QList<QPointF>{vertex};
        }
        if (m - G::midX(f) > t) {
            const QPointF vertex(G::maxX(f), G::midY(f));
            return m > G::maxX(f) + 1 ? QList<QPointF>{vertex, {m, G::midY(f)}} : QList<QPointF>{vertex};
        }
        return {o >= G::midY(f) ? QPointF(G::midX(f), G::maxY(f)) : QPointF(G::midX(f), G::minY(f))};
    }
    const double t = 0.15 * f.height();
    if (o - G::midY(f) < -t) {
        const QPointF vertex(G::midX(f), G::minY(f));
        return o < G::minY(f) - 1 ? QList<QPointF>{vertex, {G::midX(f), o}} : QList<QPointF>{vertex};
    }
    if (o - G::midY(f) > t) {
        const QPointF vertex(G::midX(f), G::maxY(f));
        return o > G::maxY(f) + 1 ? QList<QPointF>{vertex, {G::midX(f), o}} : QList<QPointF>{vertex};
    }
    return {m >= G::midX(f) ? QPointF(G::maxX(f), G::midY(f)) : QPointF(G::minX(f), G::midY(f))};
}

QList<QPointF> selfLoopRoute(const QRectF &f, const SelfLoopPath &loop, bool horizontal, bool diamond)
{
    const double e = loop.excursion;
    const double r = loop.reach;
    QPointF start, end;
    if (diamond) {
        const double k = 0.5 / (loop.nest + 1);
        if (!horizontal) {
            start = {G::midX(f) + (G::maxX(f) - G::midX(f)) * k, G::maxY(f) - (G::maxY(f) - G::midY(f)) * k};
            end = {G::midX(f) + (G::maxX(f) - G::midX(f)) * k, G::minY(f) + (G::midY(f) - G::minY(f)) * k};
        } else {
            start = {G::maxX(f) - (G::maxX(f) - G::midX(f)) * k, G::midY(f) + (G::maxY(f) - G::midY(f)) * k};
            end = {G::minX(f) + (G::midX(f) - G::minX(f)) * k, G::midY(f) + (G::maxY(f) - G::midY(f)) * k};
        }
    } else if (!horizontal) {
        const double inset = std::min(0.22 * f.width(), 0.5 * f.width());
        const double x = std::clamp(G::maxX(f) - inset, G::minX(f) + inset, std::max(G::minX(f) + inset, G::maxX(f) - inset));
        start = {x, G::maxY(f)};
        end = {x, G::minY(f)};
    } else {
        const double inset = std::min(0.22 * f.height(), 0.5 * f.height());
        const double y = std::clamp(G::maxY(f) - inset, G::minY(f) + inset, std::max(G::minY(f) + inset, G::maxY(f) - inset));
        start = {G::maxX(f), y};
        end = {G::minX(f), y};
    }
    if (!horizontal)
        return {start, {start.x(), G::maxY(f) + e}, {G::maxX(f) + r, G::maxY(f) + e},
                {G::maxX(f) + r, G::minY(f) - e}, {end.x(), G::minY(f) - e}, end};
    return {start, {G::maxX(f) + e, start.y()}, {G::maxX(f) + e, G::maxY(f) + r},
            {G::minX(f) - e, G::maxY(f) + r}, {G::minX(f) - e, end.y()}, end};
}

} // namespace

QHash<QString, QSizeF> flowchartNodeSizes(const QList<Flowchart::Node> &nodes, const TextMeasure &measure)
{
    QHash<QString, QSizeF> sizes;
    for (const auto &node : nodes) {
        const QSizeF text = measure(node.label, nodeFontSize);
        const double w = text.width() + 28;
        const double h = text.height() + 18;
        QSizeF size;
        switch (node.shape) {
        case Shape::rectangle:
        case Shape::rounded:
        case Shape::stadium: size = {w, h}; break;
        case Shape::diamond: size = {w * 1.3, h * 1.5}; break;
        case Shape::circle: size = {std::max(w, h), std::max(w, h)}; break;
        case Shape::cylinder: size = {w, h + 12}; break;
        case Shape::hexagon:
        case Shape::parallelogram:
        case Shape::parallelogramAlt:
        case Shape::trapezoid:
        case Shape::trapezoidAlt: size = {w + h, h}; break;
        case Shape::subroutine: size = {w + 16, h}; break;
        case Shape::stateStart: size = {14, 14}; break;
        case Shape::stateEnd: size = {18, 18}; break;
        case Shape::doubleCircle: size = {std::max(w, h) + 8, std::max(w, h) + 8}; break;
        case Shape::asymmetric: size = {w + 0.5 * h, h}; break;
        }
        if (node.shape != Shape::stateStart && node.shape != Shape::stateEnd)
            size.setWidth(std::max(size.width(), 56.0));
        sizes.insert(node.id, size);
    }
    return sizes;
}

QHash<qsizetype, double> edgeLabelDepths(const QList<Flowchart::Edge> &edges, const TextMeasure &measure,
                                         bool horizontal)
{
    QHash<qsizetype, double> depths;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        if (!hasText(edges[i].label))
            continue;
        const QSizeF s = measure(*edges[i].label, labelFontSize);
        depths.insert(i, (horizontal ? s.width() + 6 : s.height() + 2) + 20);
    }
    return depths;
}

std::map<qsizetype, SelfLoopPath> selfLoopPaths(const QList<Flowchart::Edge> &edges,
                                                const QHash<QString, QSizeF> &sizes, bool horizontal,
                                                const TextMeasure &measure)
{
    std::map<qsizetype, SelfLoopPath> loops;
    QHash<QString, qsizetype> lastLoop;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const auto &edge = edges[i];
        if (edge.from != edge.to || edge.invisible || !sizes.contains(edge.from))
            continue;
        const QSizeF size = sizes.value(edge.from);
        const double nodeAlong = horizontal ? size.width() : size.height();
        double along = 0;
        double across = 0;
        if (hasText(edge.label)) {
            const QSizeF s = measure(*edge.label, labelFontSize);
            along = horizontal ? s.width() + 6 : s.height() + 2;
            across = horizontal ? s.height() + 2 : s.width() + 6;
        }
        SelfLoopPath path;
        path.node = edge.from;
        path.excursion = std::max(12.0, (along + 28 - nodeAlong) * 0.5);
        const auto earlier = lastLoop.constFind(edge.from);
        if (earlier != lastLoop.constEnd()) {
            SelfLoopPath &before = loops[*earlier];
            path.excursion = std::max(path.excursion, before.excursion + 10);
            path.nest = before.nest + 1;
            path.reach = before.clearance + 24;
            before.isOutermost = false;
        } else {
            path.reach = 24;
        }
        path.clearance = path.reach + 12 + (across > 0 ? across + 6 : 0);
        loops[i] = path;
        lastLoop.insert(edge.from, i);
    }
    return loops;
}

EdgeEndGroups edgeEndGroups(const QList<Flowchart::Edge> &edges, const QList<QList<QString>> &chains)
{
    EdgeEndGroups groups;
    for (qsizetype i = 0; i < edges.size() && i < chains.size(); ++i) {
        const auto &chain = chains[i];
        if (edges[i].invisible || chain.size() < 2 || chain.first() == chain.last())
            continue;
        groups.byLast[chain.last()].append(i);
        groups.byFirst[chain.first()].append(i);
    }
    return groups;
}

PlacedLayers placeLayers(const Layers &layers, const QHash<QString, QSizeF> &sizes,
                         const QHash<QString, double> &cross, bool horizontal,
                         const QList<double> &gaps, double topExtra, double bottomExtra)
{
    PlacedLayers out;
    if (layers.isEmpty()) {
        out.mainExtent = topExtra + 12 + bottomExtra + 12;
        return out;
    }
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    for (const auto &layer : layers)
        for (const auto &id : layer) {
            const double c = cross.value(id, 0);
            const QSizeF s = sizes.value(id);
            const double half = (horizontal ? s.height() : s.width()) / 2;
            low = std::min(low, c - half);
            high = std::max(high, c + half);
        }
    const double shift = std::isfinite(low) && low < std::numeric_limits<double>::max() ? 12 - low : 12;
    out.crossExtent = low < high ? high - low : 0;
    double p = topExtra + 12;
    for (qsizetype k = 0; k < layers.size(); ++k) {
        double thickness = 0;
        for (const auto &id : layers[k]) {
            const QSizeF s = sizes.value(id);
            thickness = std::max(thickness, horizontal ? s.width() : s.height());
        }
        out.bands.append({p, p + thickness});
        for (const auto &id : layers[k]) {
            const QSizeF s = sizes.value(id);
            const double c = cross.value(id, 0) + shift;
            out.frames.insert(id, horizontal ? QRectF(p + (thickness - s.width()) / 2, c - s.height() / 2,
                                                      s.width(), s.height())
                                             : QRectF(c - s.width() / 2, p + (thickness - s.height()) / 2,
                                                      s.width(), s.height()));
        }
        if (k + 1 < layers.size()) {
            const double g = k < gaps.size() ? gaps[k] : (gaps.isEmpty() ? 0 : gaps.last());
            p += thickness + g;
        }
    }
    out.mainExtent = out.bands.last().second + bottomExtra + 12;
    return out;
}

QList<QPointF> chainCenters(const QList<QString> &chain, const QHash<QString, QRectF> &frames)
{
    QList<QPointF> out;
    for (qsizetype i = 1; i + 1 < chain.size(); ++i) {
        const auto it = frames.constFind(chain[i]);
        if (it != frames.constEnd())
            out.append(G::center(*it));
    }
    return out;
}

QList<Flowchart::Node> decisionNodes(const QList<Flowchart::Node> &nodes)
{
    QList<Flowchart::Node> out;
    for (const auto &node : nodes)
        if (node.shape == Shape::diamond)
            out.append(node);
    return out;
}

QList<QRectF> nodeFrames(const QList<Flowchart::Node> &nodes, const QHash<QString, QRectF> &frames)
{
    QList<QRectF> out;
    for (const auto &node : nodes) {
        const auto it = frames.constFind(node.id);
        if (it != frames.constEnd())
            out.append(*it);
    }
    return out;
}

QPointF clipToFrame(const QRectF &frame, const QPointF &point)
{
    const QPointF c = G::center(frame);
    const double dx = point.x() - c.x();
    const double dy = point.y() - c.y();
    if (std::abs(dx) < 0.0001 && std::abs(dy) < 0.0001)
        return {G::maxX(frame), G::midY(frame)};
    double scale = std::numeric_limits<double>::max();
    if (std::abs(dx) >= 0.0001)
        scale = std::min(scale, frame.width() / 2 / std::abs(dx));
    if (std::abs(dy) >= 0.0001)
        scale = std::min(scale, frame.height() / 2 / std::abs(dy));
    return c + QPointF(dx, dy) * scale;
}

RoutedEdges routeFlowchartEdges(const QList<Flowchart::Node> &nodes, const QList<Flowchart::Edge> &edges,
                                const QList<QList<QString>> &chains, const QHash<QString, QRectF> &frames,
                                double crossExtent, bool horizontal, const QSet<qsizetype> &backEdges,
                                const std::map<qsizetype, SelfLoopPath> &selfLoops)
{
    Q_UNUSED(backEdges);
    QHash<QString, Shape> shapes;
    for (const auto &node : nodes)
        shapes.insert(node.id, node.shape);
    auto isDiamond = [&shapes](const QString &id) {
        const auto it = shapes.constFind(id);
        return it != shapes.constEnd() && *it == Shape::diamond;
    };

    QList<Route> routes(edges.size());
    QList<std::optional<SelfLoopPath>> loopOf(edges.size());
    for (qsizetype k = 0; k < edges.size(); ++k) {
        const QList<QString> chain = k < chains.size() ? chains[k] : QList<QString>{};
        if (chain.size() < 2 || !frames.contains(chain.first()) || !frames.contains(chain.last()))
            continue;
        const QRectF from = frames.value(chain.first());
        const QRectF to = frames.value(chain.last());
        const auto loop = selfLoops.find(k);
        if (loop != selfLoops.end() && chain.size() == 2 && chain.first() == chain.last()) {
            loopOf[k] = loop->second;
            continue;
        }
        const QList<QPointF> centres = chainCenters(chain, frames);
        const QPointF firstNext = centres.isEmpty() ? G::center(to) : centres.first();
        const QPointF lastPrev = centres.isEmpty() ? G::center(from) : centres.last();
        const bool exitForward = mainOf(firstNext, horizontal) >= mainOf(G::center(from), horizontal);
        const bool enterForward = mainOf(lastPrev, horizontal) > mainOf(G::center(to), horizontal);
        QList<QPointF> points;
        if (isDiamond(chain.first()))
            points = diamondPort(true, horizontal, from, firstNext);
        else
            points.append(boundaryPort(from, shapes.value(chain.first()), exitForward, horizontal,
                                       crossOf(firstNext, horizontal)));
        points.append(centres);
        if (isDiamond(chain.last())) {
            auto ends = diamondPort(false, horizontal, to, lastPrev);
            std::reverse(ends.begin(), ends.end());
            points.append(ends);
        } else {
            points.append(boundaryPort(to, shapes.value(chain.last()), enterForward, horizontal,
                                       crossOf(lastPrev, horizontal)));
        }
        routes[k] = orthogonalizeRoute(points, horizontal);
    }

    // Invisible edges stay out of the separation and get their routes back afterwards.
    QList<Route> hidden(edges.size());
    for (qsizetype k = 0; k < edges.size(); ++k)
        if (edges[k].invisible)
            std::swap(hidden[k], routes[k]);
    separateParallelSegments(routes, horizontal, nodeFrames(nodes, frames), 20);
    for (qsizetype k = 0; k < edges.size(); ++k)
        if (edges[k].invisible)
            routes[k] = hidden[k];

    for (qsizetype k = 0; k < edges.size(); ++k)
        if (loopOf[k]) {
            const QString &node = chains[k].first();
            routes[k] = selfLoopRoute(frames.value(node), *loopOf[k], horizontal, isDiamond(node));
        }

    RoutedEdges out;
    out.routeExtent = crossExtent + 12;
    for (auto it = frames.constBegin(); it != frames.constEnd(); ++it)
        out.routeExtent = std::max(out.routeExtent, horizontal ? G::maxY(*it) : G::maxX(*it));
    QHash<QString, QRectF> nodeFrame;
    for (const auto &node : nodes)
        if (frames.contains(node.id))
            nodeFrame.insert(node.id, frames.value(node.id));
    for (qsizetype k = 0; k < edges.size(); ++k) {
        const auto &edge = edges[k];
        Route route = routes[k];
        if (route.size() < 2) {
            const auto a = nodeFrame.constFind(edge.from);
            const auto b = nodeFrame.constFind(edge.to);
            if (a != nodeFrame.constEnd() && b != nodeFrame.constEnd())
                route = {clipToFrame(*a, G::center(*b)), clipToFrame(*b, G::center(*a))};
            else if (a != nodeFrame.constEnd())
                route = {G::center(*a), G::center(*a)};
            else if (b != nodeFrame.constEnd())
                route = {G::center(*b), G::center(*b)};
            else
                route = {QPointF(0, 0), QPointF(0, 0)};
        }
        for (const auto &p : route)
            out.routeExtent = std::max(out.routeExtent, crossOf(p, horizontal));
        out.edges.append(FlowchartLayout::PlacedEdge(route.first(), route.last(), route, edge.label,
                                                     edge.dashed, edge.hasArrow, edge.backArrow,
                                                     edge.head, edge.thick, edge.invisible, std::nullopt));
    }
    return out;
}

QList<FlowchartLayout::PlacedNode> placedNodes(const QList<Flowchart::Node> &nodes,
                                               const QHash<QString, QRectF> &frames)
{
    QList<FlowchartLayout::PlacedNode> out;
    for (const auto &node : nodes) {
        const auto it = frames.constFind(node.id);
        if (it != frames.constEnd())
            out.append({node.id, node.label, node.shape, *it});
    }
    return out;
}

QList<FlowchartLayout::PlacedEdge> placeFlowchartLabels(const QList<FlowchartLayout::PlacedEdge> &edges,
                                                        const QList<QRectF> &nodeRects,
                                                        const TextMeasure &measure,
                                                        const QList<std::optional<qsizetype>> &preferredSegments)
{
    QList<QList<QPointF>> polylines;
    QList<std::optional<QSizeF>> sizes;
    QList<double> endInsets, startInsets;
    for (const auto &edge : edges) {
        const bool shown = !edge.invisible && hasText(edge.label);
        sizes.append(shown ? std::optional<QSizeF>(measure(*edge.label, labelFontSize)) : std::nullopt);
        endInsets.append(edge.hasArrow ? 11.5 : 0);
        startInsets.append(edge.backArrow ? 11.5 : 0);
        polylines.append(edge.invisible ? QList<QPointF>{} : edge.points);
    }
    const auto points = placeEdgeLabels(polylines, sizes, nodeRects, endInsets, startInsets, preferredSegments);
    QList<FlowchartLayout::PlacedEdge> out = edges;
    for (qsizetype i = 0; i < out.size() && i < points.size(); ++i)
        if (points[i])
            out[i].labelPoint = points[i];
    return out;
}

FlowchartLayout layoutFlowchartScope(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                     const QList<Flowchart::Edge> &edges,
                                     const QList<Flowchart::Subgraph> &subgraphs,
                                     const TextMeasure &measure, const DiagramSpacing &spacing,
                                     const QHash<QString, QSizeF> &fixedSizes)
{
    Q_UNUSED(subgraphs);
    const bool horizontal = direction == Flowchart::Direction::leftRight
                            || direction == Flowchart::Direction::rightLeft;
    const double margin = spacing.margin().value_or(12 * spacing.scale());
    const double layerGap = spacing.layerGap().value_or(56 * spacing.scale());
    const double nodeGap = spacing.nodeGap().value_or(26 * spacing.scale());
    Q_UNUSED(margin);

    QList<QString> ids;
    QSet<QString> real;
    for (const auto &node : nodes) {
        ids.append(node.id);
        real.insert(node.id);
    }
    QList<IdPair> edgePairs;
    for (const auto &edge : edges)
        edgePairs.append({edge.from, edge.to});
    const QSet<qsizetype> backEdges = findBackEdges(ids, edgePairs);

    // Layering with edge-length placeholders (at most 100 in all).
    QList<QString> layeringIds = ids;
    QList<IdPair> layeringPairs;
    int placeholders = 0;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        if (backEdges.contains(i))
            continue;
        const auto &edge = edges[i];
        const qint64 r = std::min<qint64>(101 - placeholders, edge.length);
        if (r >= 2 && edge.from != edge.to) {
            QString previous = edge.from;
            for (qint64 k = 1; k <= r - 1; ++k) {
                const QString id = QStringLiteral("§len%1.%2").arg(i).arg(k);
                layeringIds.append(id);
                layeringPairs.append({previous, id});
                previous = id;
                ++placeholders;
            }
            layeringPairs.append({previous, edge.to});
        } else {
            layeringPairs.append({edge.from, edge.to});
        }
    }
    const auto layerOf = assignLayers(layeringIds, layeringPairs);
    int lastLayer = 0;
    for (const auto &id : ids)
        lastLayer = std::max(lastLayer, layerOf.value(id, 0));
    const int layerCount = lastLayer + 1;
    Layers layers(layerCount);
    {
        QSet<QString> placed;
        for (const auto &id : ids)
            if (!placed.contains(id)) {
                placed.insert(id);
                layers[layerOf.value(id)].append(id);
            }
    }
    auto layerFor = [&](const QString &id) -> std::optional<int> {
        if (!real.contains(id))
            return std::nullopt;
        return layerOf.value(id);
    };

    QHash<QString, QSizeF> sizes = flowchartNodeSizes(nodes, measure);
    for (auto it = fixedSizes.constBegin(); it != fixedSizes.constEnd(); ++it)
        sizes.insert(it.key(), it.value());

    // Dummy chains.
    QSet<QString> dummies;
    QList<QList<QString>> chains(edges.size());
    QList<IdPair> orderEdges;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const auto &edge = edges[i];
        const auto a = layerFor(edge.from);
        const auto b = layerFor(edge.to);
        if (!a || !b)
            continue;
        const int lo = std::min(*a, *b);
        const int hi = std::max(*a, *b);
        if (hi - lo > 1) {
            QList<QString> inner;
            for (int l = lo + 1; l < hi; ++l) {
                const QString id = QStringLiteral("§%1.%2").arg(i).arg(l);
                layers[l].append(id);
                sizes.insert(id, QSizeF(16, 1));
                dummies.insert(id);
                inner.append(id);
            }
            if (*a > *b)
                std::reverse(inner.begin(), inner.end());
            QList<QString> chain{edge.from};
            chain.append(inner);
            chain.append(edge.to);
            for (qsizetype c = 0; c + 1 < chain.size(); ++c)
                orderEdges.append({chain[c], chain[c + 1]});
            chains[i] = chain;
        } else {
            chains[i] = {edge.from, edge.to};
            if (edge.from != edge.to)
                orderEdges.append({edge.from, edge.to});
        }
    }

    layers = orderLayers(layers, orderEdges, 2);

    // Self-loop slots keep room beside their node.
    const auto selfLoops = selfLoopPaths(edges, sizes, horizontal, measure);
    for (const auto &[index, path] : selfLoops) {
        if (!path.isOutermost || !real.contains(path.node))
            continue;
        for (auto &layer : layers) {
            const qsizetype at = layer.indexOf(path.node);
            if (at < 0)
                continue;
            const double room = std::max(0.0, path.clearance - 12 - nodeGap);
            const QString slot = QStringLiteral("§loop%1").arg(index);
            layer.insert(at + 1, slot);
            sizes.insert(slot, horizontal ? QSizeF(1, room) : QSizeF(room, 1));
            break;
        }
    }

    QHash<QString, double> breadth;
    for (const auto &layer : layers)
        for (const auto &id : layer) {
            const QSizeF s = sizes.value(id);
            breadth.insert(id, horizontal ? s.height() : s.width());
        }
    QHash<QString, double> cross = assignCoordinates(layers, orderEdges, breadth, dummies, nodeGap);
    straightenSingleLinks(layers, orderEdges, breadth, cross, nodeGap);

    // Gap sizing: only ever widened.
    QList<double> gaps(std::max(layerCount, 1), layerGap);
    double topExtra = 0;
    double bottomExtra = 0;
    auto raise = [](double &g, double v) { g = std::max(g, v); };
    auto adjacent = [&](const Flowchart::Edge &e) -> std::optional<int> {
        const auto a = layerFor(e.from);
        const auto b = layerFor(e.to);
        if (!a || !b || std::abs(*a - *b) != 1)
            return std::nullopt;
        return std::min(*a, *b);
    };
    QSet<IdPair> arrowPairs;
    QHash<QString, Shape> shapes;
    for (const auto &node : nodes)
        shapes.insert(node.id, node.shape);
    for (const auto &e : edges)
        if (!e.invisible && hasText(e.label) && e.hasArrow && !e.backArrow && e.from != e.to
            && shapes.value(e.from) != Shape::diamond && shapes.value(e.to) != Shape::diamond)
            arrowPairs.insert({e.from, e.to});
    for (const auto &e : edges) {
        if (e.invisible || !hasText(e.label))
            continue;
        const auto k = adjacent(e);
        if (!k)
            continue;
        const QSizeF s = measure(*e.label, labelFontSize);
        const double depth = horizontal ? s.width() + 6 : s.height() + 2;
        double need = (e.hasArrow ? 11.5 : 0) + (e.backArrow ? 11.5 : 0) + depth + 28;
        if (arrowPairs.contains({e.from, e.to}) && arrowPairs.contains({e.to, e.from}))
            need += 11.5;
        if (e.hasArrow && std::abs(cross.value(e.from, 0) - cross.value(e.to, 0)) > 0.5)
            need += 8;
        if (*k < gaps.size())
            raise(gaps[*k], need);
    }
    {
        struct Stack
        {
            QList<double> along;
            double sum = 0;
            int gap = 0;
        };
        std::map<std::pair<QString, int>, Stack> stacks;
        for (const auto &e : edges) {
            if (e.invisible || e.from == e.to || !hasText(e.label))
                continue;
            const auto k = adjacent(e);
            if (!k)
                continue;
            const QSizeF s = measure(*e.label, labelFontSize);
            const double along = horizontal ? s.width() + 6 : s.height() + 2;
            const double across = (horizontal ? s.height() + 2 : s.width() + 6) + 2;
            for (const QString &end : {e.from, e.to}) {
                Stack &stack = stacks[{end, *k}];
                stack.along.append(along);
                stack.sum += across;
                stack.gap = *k;
            }
        }
        for (const auto &[key, stack] : stacks) {
            if (stack.along.size() < 2 || !breadth.contains(key.first))
                continue;
            if (stack.sum > breadth.value(key.first) && stack.gap < gaps.size()) {
                double total = 0;
                for (double a : stack.along)
                    total += a;
                raise(gaps[stack.gap], total + double(stack.along.size() + 1) * 10 + 19.5 + 11.5);
            }
        }
    }
    QList<double> need(gaps.size(), 0.0);
    {
        const auto groups = edgeEndGroups(edges, chains);
        for (auto it = groups.byLast.constBegin(); it != groups.byLast.constEnd(); ++it) {
            const QString &t = it.key();
            const double fan = double(it->size() - 1) * 0.5 * 10;
            for (qsizetype e : *it) {
                const QString &s = chains[e].first();
                const auto ls = layerFor(s);
                const auto lt = layerFor(t);
                if (!ls || !lt || *ls == *lt)
                    continue;
                const double sourceFan = double(std::max<qsizetype>(groups.byFirst.value(s).size(), 1) - 1) * 0.5 * 10;
                const int a = *ls < *lt ? *ls : *ls - 1;
                const int b = *ls < *lt ? *lt - 1 : *lt;
                if (a < 0 || b < 0 || a >= need.size() || b >= need.size())
                    continue;
                if (a == b) {
                    raise(need[a], sourceFan + fan);
                } else {
                    raise(need[a], sourceFan);
                    raise(need[b], fan);
                }
            }
        }
        for (qsizetype k = 0; k < need.size(); ++k)
            if (need[k] > 0)
                raise(gaps[k], (need[k] + 19.5) * 2);
    }
    for (const auto &[index, path] : selfLoops) {
        const auto y = layerFor(path.node);
        if (!y)
            continue;
        const double x = path.excursion;
        if (*y == 0)
            raise(topExtra, x);
        else if (*y - 1 < gaps.size())
            raise(gaps[*y - 1], (x + 10 + need[*y - 1]) * 2 + 4);
        if (*y < layerCount - 1 && *y < gaps.size())
            raise(gaps[*y], (x + 10 + need[*y]) * 2 + 4);
        else if (*y >= layerCount - 1)
            raise(bottomExtra, x);
    }

    const PlacedLayers placed = placeLayers(layers, sizes, cross, horizontal, gaps, topExtra, bottomExtra);
    const RoutedEdges routed = routeFlowchartEdges(nodes, edges, chains, placed.frames, placed.crossExtent,
                                                   horizontal, backEdges, selfLoops);
    QList<std::optional<qsizetype>> preferred;
    for (qsizetype i = 0; i < edges.size(); ++i)
        preferred.append(selfLoops.count(i) ? std::optional<qsizetype>(2) : std::nullopt);
    const auto labelled = placeFlowchartLabels(routed.edges, nodeFrames(nodes, placed.frames), measure, preferred);

    FlowchartLayout layout;
    layout.nodes = placedNodes(nodes, placed.frames);
    layout.edges = labelled;
    const double crossSize = routed.routeExtent + spacing.margin().value_or(12 * spacing.scale());
    QSizeF size = horizontal ? QSizeF(placed.mainExtent, crossSize) : QSizeF(crossSize, placed.mainExtent);
    const double m = spacing.margin().value_or(12 * spacing.scale());
    for (const auto &edge : labelled) {
        if (!hasText(edge.label) || !edge.labelPoint)
            continue;
        const QSizeF s = measure(*edge.label, labelFontSize);
        size.setWidth(std::max(size.width(), edge.labelPoint->x() + s.width() / 2 + m));
        size.setHeight(std::max(size.height(), edge.labelPoint->y() + s.height() / 2 + m));
    }
    // Routes that pass beyond the last layer (loops, fallbacks) stay inside the drawing too.
    for (const auto &edge : labelled)
        for (const auto &p : edge.points) {
            size.setWidth(std::max(size.width(), p.x() + (horizontal ? 12 : 0)));
            size.setHeight(std::max(size.height(), p.y() + (horizontal ? 0 : 12)));
        }
    layout.size = size;
    return layout;
}

FlowchartLayout layoutFlowchartGraph(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                     const QList<Flowchart::Edge> &edges,
                                     const QList<Flowchart::Subgraph> &subgraphs,
                                     const TextMeasure &measure, const DiagramSpacing &spacing)
{
    return layoutFlowchartScope(direction, nodes, edges, subgraphs, measure, spacing);
}

FlowchartLayout layoutFlowchart(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                const QList<Flowchart::Edge> &edges,
                                const QList<Flowchart::Subgraph> &subgraphs,
                                const TextMeasure &measure, const DiagramSpacing &spacing)
{
    FlowchartLayout routed = withSpacingTextScale(spacing, measure, [&](const TextMeasure &m) {
        return layoutFlowchartGraph(direction, nodes, edges, subgraphs, m, spacing);
    });
    if (const auto unit = spacing.gridSnap(); unit && *unit > 0)
        return FlowchartGridSnap::snapToGrid(routed, *unit);
    return routed;
}

FlowchartLayout layoutFlowchart(const Flowchart &chart, const TextMeasure &measure,
                                const DiagramSpacing &spacing)
{
    return layoutFlowchart(chart.direction, chart.nodes, chart.edges, chart.subgraphs, measure, spacing);
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
