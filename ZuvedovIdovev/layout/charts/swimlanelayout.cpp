#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"

#include "ZuvedovIdovev/layout/layerassignment.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

SwimlaneLayout layoutSwimlane(const QList<SwimlaneDiagram::Lane> &lanes,
                              const QList<SwimlaneDiagram::Node> &nodes,
                              const QList<SwimlaneDiagram::Edge> &edges, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    QList<QString> ids;
    for (const SwimlaneDiagram::Node &node : nodes)
        ids.append(node.id);
    QList<IdPair> pairs;
    for (const SwimlaneDiagram::Edge &edge : edges) {
        if (edge.from != edge.to)
            pairs.append({edge.from, edge.to});
    }
    const QSet<qsizetype> back = backEdgeIndices(ids, pairs);
    QList<IdPair> forward;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (!back.contains(i))
            forward.append(pairs[i]);
    }
    const auto layers = assignLayers(ids, forward);
    const auto layerOf = [&](const QString &id) { return qsizetype(layers.value(id, 0)); };
    qsizetype layerCount = 1;
    for (const SwimlaneDiagram::Node &node : nodes)
        layerCount = std::max(layerCount, layerOf(node.id) + 1);

    const auto boxWidth = [&](const SwimlaneDiagram::Node &node) {
        return measure(node.label, 12).width()
               + (node.shape == Flowchart::NodeShape::diamond ? 34 : 22);
    };
    QList<double> widths(layerCount, 64.0);
    for (const SwimlaneDiagram::Node &node : nodes) {
        double &width = widths[layerOf(node.id)];
        width = std::max(width, boxWidth(node));
    }
    QList<double> columnX(layerCount, 14 + 30 * s);
    for (qsizetype l = 1; l < layerCount; ++l)
        columnX[l] = columnX[l - 1] + widths[l - 1] + 46 * s;
    const double right = columnX.last() + widths.last();

    // Groups by lane id, then by layer.
    QHash<QString, QMap<qsizetype, QList<qsizetype>>> groups;
    for (qsizetype i = 0; i < nodes.size(); ++i)
        groups[nodes[i].laneID][layerOf(nodes[i].id)].append(i);

    SwimlaneLayout layout;
    QHash<QString, double> laneTop;
    double y = 14;
    const double rowHeight = 32 * s;
    const double rowGap = 14 * s;
    for (const SwimlaneDiagram::Lane &lane : lanes) {
        qsizetype rows = 1;
        const auto found = groups.constFind(lane.id);
        if (found != groups.cend()) {
            rows = 0;
            for (const QList<qsizetype> &group : *found)
                rows = std::max(rows, group.size());
        }
        const double height = 32 + double(rows) * rowHeight + double(rows - 1) * rowGap;
        layout.lanes.append({lane.label, QRectF(14, y, right - 14, height)});
        laneTop.insert(lane.id, y);
        y += height + 4;
    }
    const double height = lanes.isEmpty() ? 24 : y - 4 + 14;

    QHash<QString, QRectF> frames;
    for (const SwimlaneDiagram::Lane &lane : lanes) {
        const auto found = groups.constFind(lane.id);
        if (found == groups.cend())
            continue;
        for (auto group = found->cbegin(); group != found->cend(); ++group) {
            const qsizetype layer = group.key();
            for (qsizetype i = 0; i < group->size(); ++i) {
                const SwimlaneDiagram::Node &node = nodes[group->at(i)];
                const double w = boxWidth(node);
                const QRectF frame(columnX[layer] + (widths[layer] - w) / 2,
                                   laneTop.value(lane.id) + 16 + double(i) * (rowGap + rowHeight), w,
                                   rowHeight);
                layout.nodes.append({node.id, node.label, node.shape, frame});
                frames.insert(node.id, frame);
            }
        }
    }

    // Routes keep to the gaps between columns and to the channels between rows, where no box
    // stands: the channel above a row (the lane's top padding for the first row) and the one
    // below it. Rows of all lanes line up, so a channel is free across every column.
    const double channel = std::min(7 * s, 8.0);
    auto gapAfter = [&](qsizetype layer) { return columnX[layer] + widths[layer] + 23 * s; };
    for (const SwimlaneDiagram::Edge &edge : edges) {
        const auto from = frames.constFind(edge.from);
        const auto to = frames.constFind(edge.to);
        if (from == frames.cend() || to == frames.cend())
            continue;
        const QRectF &a = *from;
        const QRectF &b = *to;
        const qsizetype la = layerOf(edge.from), lb = layerOf(edge.to);
        SwimlaneLayout::Edge placed;
        const QPointF start(a.right(), a.center().y());
        const QPointF end(b.left(), b.center().y());
        if (la + 1 == lb) {
            if (std::abs(start.y() - end.y()) < 0.5) {
                placed.points = {start, end};
            } else {
                const double m = gapAfter(la);
                placed.points = {start, {m, a.center().y()}, {m, b.center().y()}, end};
            }
        } else if (la < lb) {
            // Over later columns: along the channel above the source's row.
            const double x1 = gapAfter(la), x2 = gapAfter(lb - 1), y = a.top() - channel;
            placed.points = {start, {x1, start.y()}, {x1, y}, {x2, y}, {x2, end.y()}, end};
        } else if (std::abs(a.top() - b.top()) < 0.5) {
            // Back along one row: below it.
            const double below = a.bottom() + channel;
            placed.points = {{a.center().x(), a.bottom()}, {a.center().x(), below},
                             {b.center().x(), below}, {b.center().x(), b.bottom()}};
        } else {
            // Back to another row: up from the source, across to the gap after the target's
            // column, then along the channel above the target's row and down into it.
            const double ya = a.top() - channel, yb = b.top() - channel, x = gapAfter(lb);
            placed.points = {{a.center().x(), a.top()}, {a.center().x(), ya}, {x, ya},
                             {x, yb},                   {b.center().x(), yb}, {b.center().x(), b.top()}};
        }
        placed.label = edge.label;
        placed.dashed = edge.dashed;
        if (edge.label) {
            const QList<QPointF> &p = placed.points;
            placed.labelCenter = p.size() == 2   ? QPointF((p[0].x() + p[1].x()) / 2, p[0].y() - 9)
                                 : p.size() == 4 ? (p[1] + p[2]) / 2
                                                 : (p[2] + p[3]) / 2;
        }
        layout.edges.append(placed);
    }
    layout.size = {right + 14, height};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
