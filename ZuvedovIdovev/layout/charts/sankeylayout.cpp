#include "ZuvedovIdovev/layout/charts/sankeylayout.h"

#include "ZuvedovIdovev/layout/charts/c4layout.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// One resolved link.
struct Flow
{
    qsizetype li = 0;
    qsizetype s = 0;
    qsizetype t = 0;
    double w = 0;
};

// One entry of a node's outgoing or incoming list.
struct DL
{
    qsizetype other = 0;
    double width = 0;
};

// Column of every node: 1 + the deepest predecessor, a predecessor still on the walk counting as
// 0. Walked with an explicit stack, so a long chain cannot exhaust the call stack.
QList<qsizetype> sankeyDepth(const QList<QList<qsizetype>> &predecessors)
{
    const qsizetype n = predecessors.size();
    QList<qsizetype> memo(n, -1);
    QList<bool> onStack(n, false);
    struct Frame
    {
        qsizetype node;
        qsizetype next;
        qsizetype best;
    };
    for (qsizetype root = 0; root < n; ++root) {
        if (memo[root] >= 0)
            continue;
        QList<Frame> stack{{root, 0, -1}};
        onStack[root] = true;
        while (!stack.isEmpty()) {
            Frame &frame = stack.last();
            const QList<qsizetype> &preds = predecessors[frame.node];
            if (frame.next < preds.size()) {
                const qsizetype p = preds[frame.next++];
                if (onStack[p]) {
                    frame.best = std::max<qsizetype>(frame.best, 0);
                } else if (memo[p] >= 0) {
                    frame.best = std::max(frame.best, memo[p]);
                } else {
                    onStack[p] = true;
                    stack.append({p, 0, -1});
                }
                continue;
            }
            const qsizetype value = preds.isEmpty() ? 0 : 1 + frame.best;
            memo[frame.node] = value;
            onStack[frame.node] = false;
            stack.removeLast();
            if (!stack.isEmpty())
                stack.last().best = std::max(stack.last().best, value);
        }
    }
    return memo;
}

// For the first entry naming each other node: the widths of the entries before it and their
// count. Kept per node so that a hub's flows are not walked once per flow.
struct ListOffsets
{
    struct Before
    {
        double widths = 0;
        double entries = 0;
    };
    QHash<qsizetype, Before> first;
    double count = 0;

    Before before(qsizetype other) const { return first.value(other); }
};

ListOffsets offsetsOf(const QList<DL> &list)
{
    ListOffsets offsets;
    offsets.count = double(list.size());
    double widths = 0;
    double entries = 0;
    for (const DL &entry : list) {
        if (!offsets.first.contains(entry.other))
            offsets.first.insert(entry.other, {widths, entries});
        widths += entry.width;
        entries += 1;
    }
    return offsets;
}

} // namespace

SankeyLayout layoutSankey(const QList<QString> &nodes, const QList<SankeyDiagram::Link> &links,
                          const TextMeasure &measure)
{
    SankeyLayout layout;
    if (nodes.isEmpty()) {
        layout.size = {120, 80};
        return layout;
    }
    const qsizetype n = nodes.size();
    QList<std::pair<QString, qsizetype>> namePairs;
    for (qsizetype i = 0; i < n; ++i)
        namePairs.append({nodes[i], i});
    const QHash<QString, qsizetype> index = firstIndexByKey(namePairs);

    QList<double> inflow(n, 0), outflow(n, 0);
    QList<QList<qsizetype>> predecessors(n), successors(n);
    QList<Flow> flows;
    for (qsizetype li = 0; li < links.size(); ++li) {
        const qsizetype s = index.value(links[li].source, -1);
        const qsizetype t = index.value(links[li].target, -1);
        if (s < 0 || t < 0)
            continue;
        const double value = links[li].value;
        outflow[s] += value;
        inflow[t] += value;
        predecessors[t].append(s);
        successors[s].append(t);
        flows.append({li, s, t, value});
    }
    QList<double> v(n);
    for (qsizetype i = 0; i < n; ++i)
        v[i] = std::max({inflow[i], outflow[i], 0.0001});

    QList<qsizetype> col = sankeyDepth(predecessors);
    const qsizetype maxCol = *std::max_element(col.cbegin(), col.cend());
    for (qsizetype i = 0; i < n; ++i) {
        if (!(outflow[i] > 0))
            col[i] = maxCol;
    }
    QList<QList<qsizetype>> columns(maxCol + 1);
    for (qsizetype i = 0; i < n; ++i)
        columns[col[i]].append(i);

    QList<qsizetype> pos(n, 0);
    const auto recomputePositions = [&] {
        for (const QList<qsizetype> &column : columns) {
            for (qsizetype i = 0; i < column.size(); ++i)
                pos[column[i]] = i;
        }
    };
    recomputePositions();
    if (maxCol >= 1) {
        const auto sortColumn = [&](qsizetype c, const QList<QList<qsizetype>> &neighbours,
                                    qsizetype neighbourColumn) {
            QList<qsizetype> &column = columns[c];
            QHash<qsizetype, double> key;
            for (const qsizetype node : column) {
                qsizetype sum = 0;
                qsizetype count = 0;
                for (const qsizetype other : neighbours[node]) {
                    if (col[other] == neighbourColumn) {
                        sum += pos[other];
                        ++count;
                    }
                }
                key.insert(node, count > 0 ? double(sum) / double(count) : double(pos[node]));
            }
            std::stable_sort(column.begin(), column.end(),
                             [&](qsizetype a, qsizetype b) { return key[a] < key[b]; });
            // Only this column's positions change.
            for (qsizetype i = 0; i < column.size(); ++i)
                pos[column[i]] = i;
        };
        for (int round = 0; round < 4; ++round) {
            for (qsizetype c = 1; c <= maxCol; ++c)
                sortColumn(c, predecessors, c - 1);
            for (qsizetype c = maxCol - 1; c >= 0; --c)
                sortColumn(c, successors, c + 1);
        }
    }

    double maxTotal = 0.0001;
    qsizetype maxCount = 1;
    for (const QList<qsizetype> &column : columns) {
        double total = 0;
        for (const qsizetype node : column)
            total += v[node];
        maxTotal = std::max(maxTotal, total);
        maxCount = std::max(maxCount, column.size());
    }
    const double k = double(maxCount - 1);
    double ky = (520 - 12 * std::max(k, 0.0)) / maxTotal;
    ky = std::min(std::max(ky, 1.2), 60.0);
    if (!std::isfinite(ky))
        ky = 1.2;
    QList<double> h(n);
    for (qsizetype i = 0; i < n; ++i)
        h[i] = std::max(6.0, v[i] * ky);

    double plotH = 16;
    for (const QList<qsizetype> &column : columns) {
        if (column.isEmpty())
            continue;
        double height = 12 * double(column.size() - 1);
        for (const qsizetype node : column)
            height += h[node];
        plotH = std::max(plotH, height);
    }
    const double gap = std::min(12.0, plotH / std::max(1.0, k));
    const double bottom = plotH + 16;

    const auto widestName = [&](const QList<qsizetype> &column) {
        double widest = 0;
        for (const qsizetype node : column)
            widest = std::max(widest, measure(nodes[node], 11).width());
        return widest;
    };
    const double leftW = widestName(columns.first());
    const double rightW = widestName(columns.last());

    QList<double> y(n, 0);
    for (const QList<qsizetype> &column : columns) {
        double sum = 0;
        for (const qsizetype node : column)
            sum += h[node];
        double cursor = (plotH - (sum + double(column.size() - 1) * gap)) * 0.5 + 16;
        for (const qsizetype node : column) {
            y[node] = cursor;
            cursor += h[node] + gap;
        }
    }

    QList<QList<DL>> outgoing(n), incoming(n);
    for (const Flow &flow : flows) {
        outgoing[flow.s].append({flow.t, flow.w * ky});
        incoming[flow.t].append({flow.s, flow.w * ky});
    }

    const auto resolveCollisions = [&](const QList<qsizetype> &column, double alpha) {
        QList<qsizetype> sorted = column;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](qsizetype a, qsizetype b) { return y[a] < y[b]; });
        const qsizetype count = sorted.size();
        const qsizetype middle = count / 2;
        for (qsizetype i = middle - 1; i >= 0; --i) {
            const qsizetype node = sorted[i];
            const qsizetype below = sorted[i + 1];
            const double d = (y[node] + h[node] - (y[below] - gap)) * alpha;
            if (d > 1e-6)
                y[node] -= d;
        }
        for (qsizetype i = middle + 1; i < count; ++i) {
            const qsizetype node = sorted[i];
            const qsizetype above = sorted[i - 1];
            const double d = (y[above] + h[above] + gap - y[node]) * alpha;
            if (d > 1e-6)
                y[node] += d;
        }
        double limit = bottom;
        for (qsizetype i = count - 1; i >= 0; --i) {
            const qsizetype node = sorted[i];
            const double d = (y[node] + h[node] - limit) * alpha;
            if (d > 1e-6)
                y[node] -= d;
            limit = y[node] - gap;
        }
        limit = 16;
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype node = sorted[i];
            const double d = (limit - y[node]) * alpha;
            if (d > 1e-6)
                y[node] += d;
            limit = y[node] + h[node] + gap;
        }
    };

    if (maxCol >= 1) {
        QList<ListOffsets> outOffsets(n), inOffsets(n);
        for (int iteration = 0; iteration < 32; ++iteration) {
            const double alpha = std::pow(0.99, iteration);
            const auto byOtherY = [&](const DL &a, const DL &b) { return y[a.other] < y[b.other]; };
            for (qsizetype i = 0; i < n; ++i) {
                std::stable_sort(outgoing[i].begin(), outgoing[i].end(), byOtherY);
                std::stable_sort(incoming[i].begin(), incoming[i].end(), byOtherY);
                outOffsets[i] = offsetsOf(outgoing[i]);
                inOffsets[i] = offsetsOf(incoming[i]);
            }
            // The top a would need for its ribbon to b to run level.
            const auto sourceTop = [&](qsizetype a, qsizetype b) {
                const ListOffsets::Before spaced = inOffsets[b].before(a);
                return y[b] - (inOffsets[b].count - 1) * gap / 2 + spaced.widths
                       + spaced.entries * gap - outOffsets[a].before(b).widths;
            };
            // The top b would need for the ribbon from a to run level.
            const auto targetTop = [&](qsizetype a, qsizetype b) {
                const ListOffsets::Before spaced = outOffsets[a].before(b);
                return y[a] - (outOffsets[a].count - 1) * gap / 2 + spaced.widths
                       + spaced.entries * gap - inOffsets[b].before(a).widths;
            };
            for (qsizetype c = maxCol - 1; c >= 0; --c) {
                for (const qsizetype a : columns[c]) {
                    double weights = 0;
                    double weighted = 0;
                    for (const DL &entry : outgoing[a]) {
                        const double weight = entry.width * double(std::max<qsizetype>(1, col[entry.other] - col[a]));
                        weights += weight;
                        weighted += weight * sourceTop(a, entry.other);
                    }
                    if (weights > 0)
                        y[a] += (weighted / weights - y[a]) * alpha;
                }
                resolveCollisions(columns[c], alpha);
            }
            for (qsizetype c = 1; c <= maxCol; ++c) {
                for (const qsizetype b : columns[c]) {
                    double weights = 0;
                    double weighted = 0;
                    for (const DL &entry : incoming[b]) {
                        const double weight = entry.width * double(std::max<qsizetype>(1, col[b] - col[entry.other]));
                        weights += weight;
                        weighted += weight * targetTop(entry.other, b);
                    }
                    if (weights > 0)
                        y[b] += (weighted / weights - y[b]) * alpha;
                }
                resolveCollisions(columns[c], alpha);
            }
        }
    }
    for (const QList<qsizetype> &column : columns)
        resolveCollisions(column, 1);
    for (qsizetype i = 0; i < n; ++i) {
        y[i] = std::min(std::max(y[i], 16.0), bottom - h[i]);
        // Values beyond what doubles can place are stood at the top rather than lost as NaN.
        if (!std::isfinite(y[i]))
            y[i] = 16;
    }

    const double x0 = 16 + leftW + 6;
    QList<QRectF> rects(n);
    for (qsizetype i = 0; i < n; ++i)
        rects[i] = QRectF(x0 + 230 * double(col[i]), y[i], 16, h[i]);

    QList<QList<qsizetype>> flowsFrom(n), flowsTo(n);
    for (qsizetype f = 0; f < flows.size(); ++f) {
        flowsFrom[flows[f].s].append(f);
        flowsTo[flows[f].t].append(f);
    }
    QList<double> sourceY(flows.size(), 0), targetY(flows.size(), 0);
    for (qsizetype node = 0; node < n; ++node) {
        QList<qsizetype> &out = flowsFrom[node];
        std::stable_sort(out.begin(), out.end(), [&](qsizetype a, qsizetype b) {
            return rects[flows[a].t].center().y() < rects[flows[b].t].center().y();
        });
        double cursor = rects[node].top();
        for (const qsizetype f : out) {
            sourceY[f] = cursor;
            cursor += flows[f].w * ky;
        }
        QList<qsizetype> &in = flowsTo[node];
        std::stable_sort(in.begin(), in.end(), [&](qsizetype a, qsizetype b) {
            return rects[flows[a].s].center().y() < rects[flows[b].s].center().y();
        });
        cursor = rects[node].top();
        for (const qsizetype f : in) {
            targetY[f] = cursor;
            cursor += flows[f].w * ky;
        }
    }
    for (qsizetype f = 0; f < flows.size(); ++f) {
        const Flow &flow = flows[f];
        const double w = flow.w * ky;
        const double fromX = rects[flow.s].right();
        const double toX = rects[flow.t].left();
        const double sy = sourceY[f];
        const double ty = targetY[f];
        SankeyLayout::Link link;
        link.sourceTop = {fromX, sy};
        link.sourceBottom = {fromX, sy + w};
        link.targetTop = {toX, ty};
        link.targetBottom = {toX, ty + w};
        link.colorIndex = int(flow.s);
        if (col[flow.t] - col[flow.s] >= 2)
            link.route = {{fromX, sy + w / 2}, {fromX, 10}, {toX, 10}, {toX, ty + w / 2}};
        else
            link.route = {{fromX, sy + w / 2}, {toX, ty + w / 2}};
        layout.links.append(link);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const double half = measure(nodes[i], 11).width() / 2;
        const QRectF &rect = rects[i];
        const QPointF center = col[i] == 0 ? QPointF(rect.left() - 6 - half, rect.center().y())
                                           : QPointF(rect.right() + 6 + half, rect.center().y());
        layout.nodes.append({nodes[i], rect, int(i), center});
    }
    const double width = 16 + leftW + 6 + 230 * double(maxCol) + 16 + 6 + rightW + 16;
    layout.size = {std::min(std::max(width, 80.0), 3800.0), std::min(std::max(plotH + 32, 60.0), 3800.0)};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
