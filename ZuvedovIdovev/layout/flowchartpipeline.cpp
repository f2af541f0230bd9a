#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/layout/flowchartgridsnap.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
#include "ZuvedovIdovev/layout/clusterlayout.h"
#include "ZuvedovIdovev/layout/coordinateassignment.h"
#include "ZuvedovIdovev/layout/cyclebreaking.h"
#include "ZuvedovIdovev/layout/labelplacement.h"
#include "ZuvedovIdovev/layout/layerassignment.h"
#include "ZuvedovIdovev/layout/layoutentries.h"
#include "ZuvedovIdovev/layout/layouthelpers.h"
#include "ZuvedovIdovev/layout/routeaxes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using G = DiagramGeometry;
using Shape = Flowchart::NodeShape;

namespace {

bool hasText(const std::optional<QString> &label) { return label && !label->isEmpty(); }


} // namespace

QHash<QString, QSizeF> flowchartNodeSizes(const QList<Flowchart::Node> &nodes, const TextMeasure &measure)
{
    QHash<QString, QSizeF> sizes;
    sizes.reserve(nodes.size());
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
    groups.byLast.reserve(edges.size());
    groups.byFirst.reserve(edges.size());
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
    // Each id's position across and size, looked up once.
    qsizetype total = 0;
    for (const auto &layer : layers)
        total += layer.size();
    std::vector<std::pair<double, QSizeF>> placed;
    placed.reserve(size_t(total));
    for (const auto &layer : layers)
        for (const auto &id : layer)
            placed.push_back({cross.value(id, 0), sizes.value(id)});
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    for (const auto &[c, s] : placed) {
        const double half = (horizontal ? s.height() : s.width()) / 2;
        low = std::min(low, c - half);
        high = std::max(high, c + half);
    }
    const double shift = std::isfinite(low) && low < std::numeric_limits<double>::max() ? 12 - low : 12;
    out.crossExtent = low < high ? high - low : 0;
    out.frames.reserve(total);
    out.bands.reserve(layers.size());
    double p = topExtra + 12;
    size_t first = 0;
    for (qsizetype k = 0; k < layers.size(); ++k) {
        const size_t count = size_t(layers[k].size());
        double thickness = 0;
        for (size_t j = first; j < first + count; ++j) {
            const QSizeF &s = placed[j].second;
            thickness = std::max(thickness, horizontal ? s.width() : s.height());
        }
        out.bands.append({p, p + thickness});
        for (size_t j = 0; j < count; ++j) {
            const QSizeF &s = placed[first + j].second;
            const double c = placed[first + j].first + shift;
            out.frames.insert(layers[k][qsizetype(j)],
                              horizontal ? QRectF(p + (thickness - s.width()) / 2, c - s.height() / 2,
                                                  s.width(), s.height())
                                         : QRectF(c - s.width() / 2, p + (thickness - s.height()) / 2,
                                                  s.width(), s.height()));
        }
        first += count;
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
                                                        const QList<std::optional<qsizetype>> &preferredSegments,
                                                        QList<int> *faults)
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
    const auto points = placeEdgeLabels(polylines, sizes, nodeRects, endInsets, startInsets, preferredSegments, faults);
    QList<FlowchartLayout::PlacedEdge> out = edges;
    for (qsizetype i = 0; i < out.size() && i < points.size(); ++i)
        if (points[i])
            out[i].labelPoint = points[i];
    return out;
}

std::optional<std::pair<double, double>> labelRoomCut(const FlowchartLayout::PlacedEdge &edge,
                                                     const QList<std::pair<double, double>> &channels,
                                                     bool horizontal, const TextMeasure &measure)
{
    // The longest stretch of a run along the main axis that lies in one channel, cut next to
    // its start so that the label gets the opened room with its stubs.
    const QSizeF text = measure(*edge.label, labelFontSize);
    const double depth = horizontal ? text.width() + 6 : std::max(text.height(), 14.0);
    std::optional<std::pair<double, double>> best;
    double bestLength = 0;
    const auto &points = edge.points;
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        if (std::abs(crossOf(points[k], horizontal) - crossOf(points[k + 1], horizontal)) >= 0.5)
            continue;
        const double lo = std::min(mainOf(points[k], horizontal), mainOf(points[k + 1], horizontal));
        const double hi = std::max(mainOf(points[k], horizontal), mainOf(points[k + 1], horizontal));
        for (const auto &[first, second] : channels) {
            const double a = std::max(lo, first);
            const double b = std::min(hi, second);
            if (b - a > bestLength + 0.5) {
                bestLength = b - a;
                best = std::pair{a + std::min(1.0, (b - a) / 2), depth + 2 * 12.5};
            }
        }
    }
    return best;
}

void openMainAxis(double at, double room, bool horizontal, QHash<QString, QRectF> &frames,
                  QList<FlowchartLayout::PlacedEdge> &edges, QList<FlowchartLayout::Container> &containers,
                  QList<std::pair<double, double>> &channels, const std::function<bool(qsizetype)> &isLoop)
{
    const auto movePoint = [&](QPointF &p) {
        if (mainOf(p, horizontal) > at)
            setMain(p, horizontal, mainOf(p, horizontal) + room);
    };
    const auto moveFrame = [&](QRectF &frame) {
        const double lo = horizontal ? frame.left() : frame.top();
        const double hi = horizontal ? frame.right() : frame.bottom();
        if (lo > at)
            frame.translate(horizontal ? room : 0, horizontal ? 0 : room);
        else if (hi > at)
            (horizontal ? frame.setRight(frame.right() + room) : frame.setBottom(frame.bottom() + room));
    };
    for (QRectF &frame : frames)
        moveFrame(frame);
    for (auto &container : containers)
        moveFrame(container.frame);
    for (qsizetype i = 0; i < edges.size(); ++i) {
        auto &edge = edges[i];
        if (isLoop && isLoop(i)) {
            // A loop moves whole with what it hangs on.
            if (mainOf(edge.start, horizontal) > at) {
                const QPointF d = horizontal ? QPointF(room, 0) : QPointF(0, room);
                for (QPointF &p : edge.points)
                    p += d;
                edge.start += d;
                edge.end += d;
            }
            continue;
        }
        for (QPointF &p : edge.points)
            movePoint(p);
        movePoint(edge.start);
        movePoint(edge.end);
    }
    for (auto &[first, second] : channels) {
        if (first > at)
            first += room;
        if (second > at)
            second += room;
    }
}

FlowchartLayout translatedLayout(FlowchartLayout layout, double dx, double dy)
{
    const QPointF d(dx, dy);
    for (auto &node : layout.nodes)
        node.frame.translate(d);
    for (auto &container : layout.containers)
        container.frame.translate(d);
    for (auto &edge : layout.edges) {
        for (QPointF &p : edge.points)
            p += d;
        edge.start += d;
        edge.end += d;
        if (edge.labelPoint)
            *edge.labelPoint += d;
    }
    layout.size += QSizeF(dx, dy);
    return layout;
}

QList<double> blockTitleWidths(const QList<FlowBlock> &blocks, bool horizontal, const TextMeasure &measure)
{
    QList<double> widths;
    for (const auto &block : blocks)
        widths.append(horizontal ? 0.0 : measure(block.label, nodeFontSize).width() + 16);
    return widths;
}

FlowchartLayout layoutFlowchartScope(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                     const QList<Flowchart::Edge> &edges,
                                     const QList<Flowchart::Subgraph> &subgraphs,
                                     const TextMeasure &measure, const DiagramSpacing &spacing,
                                     const QHash<QString, QSizeF> &fixedSizes, const QList<FlowBlock> &blocks,
                                     const QHash<qsizetype, BlockClip> &clips, const QList<BlockLoop> &loops)
{
    Q_UNUSED(subgraphs);
    const bool horizontal = direction == Flowchart::Direction::leftRight
                            || direction == Flowchart::Direction::rightLeft;
    const double margin = spacing.margin().value_or(12 * spacing.scale());
    const double layerGap = spacing.layerGap().value_or(56 * spacing.scale());
    const double nodeGap = spacing.nodeGap().value_or(26 * spacing.scale());

    QList<QString> ids;
    QSet<QString> real;
    ids.reserve(nodes.size());
    real.reserve(nodes.size());
    for (const auto &node : nodes) {
        ids.append(node.id);
        real.insert(node.id);
    }
    QList<IdPair> edgePairs;
    edgePairs.reserve(edges.size());
    for (const auto &edge : edges)
        edgePairs.append({edge.from, edge.to});
    const QSet<qsizetype> backEdges = findBackEdges(ids, edgePairs);

    // Layering with edge-length placeholders (at most 100 in all).
    QList<QString> layeringIds = ids;
    QList<IdPair> layeringPairs;
    layeringPairs.reserve(edges.size());
    int placeholders = 0;
    for (qsizetype i = 0; i < edges.size(); ++i) {
        if (backEdges.contains(i))
            continue;
        const auto &edge = edges[i];
        const qint64 r = std::min<qint64>(101 - placeholders, edge.length);
        if (r >= 2 && edge.from != edge.to) {
            QString previous = edge.from;
            for (qint64 k = 1; k <= r - 1; ++k) {
                const QString id = QStringLiteral("§len") + QString::number(i) + QLatin1Char('.') + QString::number(k);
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
    auto layerOf = assignLayers(layeringIds, layeringPairs);
    int lastLayer = 0;
    for (const auto &id : ids)
        lastLayer = std::max(lastLayer, layerOf.value(id, 0));
    Layers layers(lastLayer + 1);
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
    QHash<QString, qsizetype> dummyOwner;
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
                const QString id = QStringLiteral("§") + QString::number(i) + QLatin1Char('.') + QString::number(l);
                layers[l].append(id);
                sizes.insert(id, QSizeF(16, 1));
                dummies.insert(id);
                dummyOwner.insert(id, i);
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

    const bool withBlocks = !blocks.isEmpty();
    BlockTable table;
    // Gaps, markers and spans count layers as the ordering leaves them, so layers holding nothing
    // are dropped here first and the real nodes renumbered.
    {
        if (std::any_of(layers.cbegin(), layers.cend(), [](const QList<QString> &l) { return l.isEmpty(); })) {
            QList<int> renumbered(layers.size(), 0);
            Layers kept;
            for (qsizetype l = 0; l < layers.size(); ++l) {
                renumbered[l] = int(kept.size());
                if (!layers[l].isEmpty())
                    kept.append(layers[l]);
            }
            for (const auto &id : ids)
                if (const auto it = layerOf.find(id); it != layerOf.end())
                    *it = renumbered.value(*it, 0);
            layers = kept;
        }
    }
    if (withBlocks) {
        QHash<QString, int> realLayers;
        for (const auto &id : ids)
            if (const auto l = layerFor(id))
                realLayers.insert(id, *l);
        table = makeBlockTable(blocks, realLayers);
        auto blockOf = [&table](const QString &id) -> std::optional<int> {
            const auto it = table.blockOfNode.constFind(id);
            return it == table.blockOfNode.constEnd() ? std::nullopt : std::optional<int>(*it);
        };
        for (auto it = dummyOwner.constBegin(); it != dummyOwner.constEnd(); ++it) {
            const auto &edge = edges[it.value()];
            if (const auto b = commonBlock(blockOf(edge.from), blockOf(edge.to), blocks))
                table.blockOfNode.insert(it.key(), *b);
        }
        for (auto it = table.markers.constBegin(); it != table.markers.constEnd(); ++it) {
            const bool leading = it->second;
            sizes.insert(it.key(), !horizontal ? QSizeF(0, 1) : leading ? QSizeF(1, titleBandHeight()) : QSizeF(1, 0));
        }
        layers = orderLayers(layers, orderEdges, table, 2);
    } else {
        layers = orderLayers(layers, orderEdges, 2);
    }
    const int layerCount = int(std::max<qsizetype>(layers.size(), 1));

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
            const QString slot = QStringLiteral("§loop") + QString::number(index);
            layer.insert(at + 1, slot);
            sizes.insert(slot, horizontal ? QSizeF(1, room) : QSizeF(room, 1));
            break;
        }
    }

    QHash<QString, double> breadth;
    breadth.reserve(sizes.size());
    for (const auto &layer : layers)
        for (const auto &id : layer) {
            const QSizeF s = sizes.value(id);
            breadth.insert(id, horizontal ? s.height() : s.width());
        }
    QList<IdPair> coordinateEdges = orderEdges;
    if (withBlocks)
        for (qsizetype b = 0; b < table.spans.size(); ++b) {
            const auto span = table.spans[b];
            if (!span)
                continue;
            for (int l = span->first; l <= span->second; ++l)
                for (bool leading : {true, false}) {
                    dummies.insert(table.marker(int(b), l, leading));
                    if (l < span->second)
                        coordinateEdges.append({table.marker(int(b), l, leading), table.marker(int(b), l + 1, leading)});
                }
        }
    QHash<QString, double> cross = assignCoordinates(layers, coordinateEdges, breadth, dummies, nodeGap);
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
    shapes.reserve(nodes.size());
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

    QList<std::pair<double, double>> blockRooms;
    QList<BlockLoop> blockLoops;
    QList<BlockLoopRun> loopRuns;
    if (withBlocks) {
        for (const auto &loop : loops)
            if (loop.first >= 0 && loop.first < blocks.size())
                blockLoops.append(loop);
        QList<double> loopExtents;
        std::tie(loopRuns, loopExtents) = makeLoopRuns(blockLoops, int(blocks.size()), horizontal, measure);
        blockRooms = blockFlowPadding(table, layers, sizes, horizontal, gaps, topExtra, margin, bottomExtra,
                                      measure, loopExtents);
        QHash<QString, std::pair<int, int>> where; // id -> (layer, position)
        for (qsizetype l = 0; l < layers.size(); ++l)
            for (qsizetype k = 0; k < layers[l].size(); ++k)
                where.insert(layers[l][k], {int(l), int(k)});
        auto inside = [&](const QString &id, int block) {
            const auto it = table.blockOfNode.constFind(id);
            std::optional<int> b = it == table.blockOfNode.constEnd() ? std::nullopt : std::optional<int>(*it);
            // A parent chain that loops is cut after as many steps as there are blocks.
            for (qsizetype steps = 0; b && *b >= 0 && *b < blocks.size() && steps <= blocks.size(); ++steps) {
                if (*b == block)
                    return true;
                b = blocks[*b].parent;
            }
            return false;
        };
        QList<std::tuple<QString, QString, double>> extras;
        QList<qsizetype> clipped = clips.keys();
        std::sort(clipped.begin(), clipped.end());
        for (qsizetype i : clipped) {
            if (i < 0 || i >= edges.size())
                continue;
            const auto &edge = edges[i];
            if (edge.invisible || !hasText(edge.label))
                continue;
            const QSizeF s = measure(*edge.label, labelFontSize);
            const double labelRoom = (edge.backArrow ? 11.5 : 0) + (horizontal ? s.height() + 2 : s.width() + 6) + 28
                                     + (edge.hasArrow ? 11.5 : 0);
            const BlockClip clip = clips.value(i);
            // Each block keeps room from the edge's end outside it: the end at the block itself
            // is its placeholder, always inside.
            for (const auto &[block, n] : {std::pair{clip.to, edge.from}, std::pair{clip.from, edge.to}}) {
                if (!block || *block < 0 || *block >= table.spans.size() || !table.spans[*block])
                    continue;
                const auto [lo, hi] = *table.spans[*block];
                const auto f = layerFor(n);
                if (!f || *f < lo || *f > hi || inside(n, *block))
                    continue;
                const auto at = where.constFind(n);
                const auto border = where.constFind(table.marker(*block, *f, true));
                if (at == where.constEnd() || border == where.constEnd() || at->first != border->first)
                    continue;
                const double d = breadth.value(n) / 2 + labelRoom;
                if (border->second < at->second)
                    extras.append({table.marker(*block, *f, false), n, d});
                else
                    extras.append({n, table.marker(*block, *f, true), d});
            }
        }
        if (!loopRuns.isEmpty()) {
            const auto bands = placeLayers(layers, sizes, cross, horizontal, gaps, topExtra, bottomExtra).bands;
            for (const auto &run : loopRuns) {
                const auto span = table.spans.value(run.block);
                if (!span || span->second >= bands.size())
                    continue;
                const double top = bands[span->first].first - blockRooms.value(run.block).first;
                for (int m = span->first; m <= span->second; ++m) {
                    if (bands[m].first > top + run.far || bands[m].second < top + run.near)
                        continue;
                    const QString border = table.marker(run.block, m, false);
                    const auto at = where.constFind(border);
                    if (at == where.constEnd() || at->second + 1 >= layers[at->first].size())
                        continue;
                    const QString next = layers[at->first][at->second + 1];
                    extras.append({border, next, breadth.value(next) / 2 + run.reach + run.beside + nodeGap});
                }
            }
        }
        separateLayerNodes(cross, layers, breadth, table.spans, table.markers,
                           blockTitleWidths(blocks, horizontal, measure), nodeGap, extras);
    }

    const PlacedLayers placed = placeLayers(layers, sizes, cross, horizontal, gaps, topExtra, bottomExtra);
    QList<FlowchartLayout::Container> containers;
    QHash<int, QRectF> blockFrames;
    if (withBlocks)
        for (int b = 0; b < int(blocks.size()); ++b) {
            const auto span = table.spans.value(b);
            if (!span || span->second >= placed.bands.size())
                continue;
            const auto lead = placed.frames.constFind(table.marker(b, span->first, true));
            const auto trail = placed.frames.constFind(table.marker(b, span->first, false));
            if (lead == placed.frames.constEnd() || trail == placed.frames.constEnd())
                continue;
            const auto [before, after] = blockRooms.value(b);
            const double start = placed.bands[span->first].first - before;
            const double end = placed.bands[span->second].second + after;
            const QRectF box = horizontal ? QRectF(start, lead->top(), end - start, trail->bottom() - lead->top())
                                          : QRectF(lead->left(), start, trail->right() - lead->left(), end - start);
            blockFrames.insert(b, box);
            containers.append({blocks[b].id, blocks[b].label, box, table.depths.value(b)});
        }
    QList<std::pair<double, double>> channels;
    for (qsizetype k = 0; k + 1 < placed.bands.size(); ++k)
        channels.append({placed.bands[k].second, placed.bands[k + 1].first});
    const RoutedEdges routed = routeFlowchartEdges(nodes, edges, chains, placed.frames, placed.crossExtent,
                                                   horizontal, backEdges, selfLoops, channels,
                                                   edgeLabelDepths(edges, measure, horizontal));
    QList<FlowchartLayout::PlacedEdge> drawn = routed.edges;
    if (withBlocks) {
        QList<qsizetype> clipped = clips.keys();
        std::sort(clipped.begin(), clipped.end());
        for (qsizetype i : clipped) {
            if (i < 0 || i >= drawn.size())
                continue;
            const BlockClip clip = clips.value(i);
            auto &edge = drawn[i];
            QList<QPointF> points = edge.points;
            if (clip.from && blockFrames.contains(*clip.from)) {
                std::reverse(points.begin(), points.end());
                if (auto cut = cutAtFrame(points, blockFrames.value(*clip.from)))
                    points = *cut;
                std::reverse(points.begin(), points.end());
            }
            if (clip.to && blockFrames.contains(*clip.to))
                if (auto cut = cutAtFrame(points, blockFrames.value(*clip.to)))
                    points = *cut;
            if (points.isEmpty())
                continue;
            edge.start = points.first();
            edge.end = points.last();
            edge.points = points;
            edge.labelPoint.reset();
        }
        for (qsizetype r = 0; r < loopRuns.size() && r < blockLoops.size(); ++r) {
            const auto &run = loopRuns[r];
            const auto frame = blockFrames.constFind(run.block);
            if (frame == blockFrames.constEnd())
                continue;
            const double nearAt = run.near + (horizontal ? frame->left() : frame->top());
            const double farAt = run.far + (horizontal ? frame->left() : frame->top());
            const double o = horizontal ? frame->bottom() : frame->right();
            const QList<QPointF> points = horizontal
                ? QList<QPointF>{{nearAt, o}, {nearAt, o + run.reach}, {farAt, o + run.reach}, {farAt, o}}
                : QList<QPointF>{{o, nearAt}, {o + run.reach, nearAt}, {o + run.reach, farAt}, {o, farAt}};
            const auto &e = blockLoops[r].second;
            drawn.append(FlowchartLayout::PlacedEdge(points.first(), points.last(), points, e.label, e.dashed,
                                                     e.hasArrow, e.backArrow, e.head, e.thick, e.invisible,
                                                     std::nullopt));
        }
    }
    QList<std::optional<qsizetype>> preferred;
    for (qsizetype i = 0; i < drawn.size(); ++i)
        preferred.append(i >= edges.size() ? std::optional<qsizetype>(1)
                         : selfLoops.count(i)  ? std::optional<qsizetype>(2)
                                               : std::nullopt);
    QHash<QString, QRectF> frames = placed.frames;
    double mainExtent = placed.mainExtent;
    QList<int> faults;
    QList<FlowchartLayout::PlacedEdge> labelled
        = placeFlowchartLabels(drawn, nodeFrames(nodes, frames), measure, preferred, &faults);
    // A label with no clean spot on its edge gets room: the drawing opens between two layers,
    // across a run of that edge, and the labels are placed again.
    for (int round = 0; round < 3; ++round) {
        QList<std::pair<double, double>> cuts; // (main coordinate, room)
        for (qsizetype i = 0; i < labelled.size() && i < faults.size(); ++i) {
            if (faults[i] == 0 || preferred.value(i) || !hasText(labelled[i].label))
                continue;
            if (const auto cut = labelRoomCut(labelled[i], channels, horizontal, measure))
                cuts.append(*cut);
        }
        if (cuts.isEmpty())
            break;
        std::sort(cuts.begin(), cuts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        // From the far end back, so that each cut's coordinate still holds when it is made; one
        // cut per channel.
        double lastChannel = std::numeric_limits<double>::quiet_NaN();
        for (const auto &[at, room] : std::as_const(cuts)) {
            qsizetype channel = -1;
            for (qsizetype c = 0; c < channels.size(); ++c)
                if (channels[c].first < at && at < channels[c].second)
                    channel = c;
            if (channel < 0 || channels[channel].first == lastChannel)
                continue;
            lastChannel = channels[channel].first;
            openMainAxis(at, room, horizontal, frames, drawn, containers, channels,
                         [&preferred](qsizetype i) { return preferred.value(i).has_value(); });
            mainExtent += room;
        }
        labelled = placeFlowchartLabels(drawn, nodeFrames(nodes, frames), measure, preferred, &faults);
    }

    FlowchartLayout layout;
    layout.nodes = placedNodes(nodes, frames);
    layout.edges = labelled;
    layout.containers = containers;
    const double crossSize = routed.routeExtent + spacing.margin().value_or(12 * spacing.scale());
    QSizeF size = horizontal ? QSizeF(mainExtent, crossSize) : QSizeF(crossSize, mainExtent);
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
    for (const auto &container : containers) {
        size.setWidth(std::max(size.width(), container.frame.right() + m));
        size.setHeight(std::max(size.height(), container.frame.bottom() + m));
    }
    for (qsizetype i = edges.size(); i < labelled.size(); ++i)
        for (const auto &p : labelled[i].points) {
            size.setWidth(std::max(size.width(), p.x() + m));
            size.setHeight(std::max(size.height(), p.y() + m));
        }
    layout.size = size;
    // Labels stay on their runs, so one on a run near the left or top edge may reach past it:
    // the drawing then moves over to hold it.
    double left = 0;
    double top = 0;
    for (const auto &edge : labelled) {
        if (!hasText(edge.label) || !edge.labelPoint)
            continue;
        const QSizeF s = measure(*edge.label, labelFontSize);
        left = std::min(left, edge.labelPoint->x() - s.width() / 2 - 3);
        top = std::min(top, edge.labelPoint->y() - std::max(s.height(), 14.0) / 2 - 1);
    }
    if (left < 0 || top < 0)
        layout = translatedLayout(layout, -left, -top);
    return layout;
}

FlowchartLayout layoutFlowchartGraph(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                     const QList<Flowchart::Edge> &edges,
                                     const QList<Flowchart::Subgraph> &subgraphs,
                                     const TextMeasure &measure, const DiagramSpacing &spacing)
{
    if (subgraphs.isEmpty())
        return layoutFlowchartScope(direction, nodes, edges, subgraphs, measure, spacing);
    const ScopeResult scope = [&] {
        const ClusterContext context = buildClusterContext(direction, nodes, edges, subgraphs);
        return layoutClusterScope(context, std::nullopt, direction, 0, measure, spacing);
    }();
    FlowchartLayout layout;
    layout.size = scope.size;
    layout.nodes = scope.nodes;
    layout.edges = rerouteClusteredEdges(scope.edges, scope.nodes, scope.containers);
    layout.containers = scope.containers;
    return layout;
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
