#include "ZuvedovIdovev/layout/boxgraphlayout.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/coordinateassignment.h"
#include "ZuvedovIdovev/layout/cyclebreaking.h"
#include "ZuvedovIdovev/layout/labelplacement.h"
#include "ZuvedovIdovev/layout/layerassignment.h"
#include "ZuvedovIdovev/layout/placementgrid.h"
#include "ZuvedovIdovev/layout/channeltracks.h"
#include "ZuvedovIdovev/layout/sharedrunrepair.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using G = DiagramGeometry;

QPointF boxPort(bool bottom, const QRectF &box, double x)
{
    const double px = std::min(std::max(x, G::minX(box) + 4), G::maxX(box) - 4);
    return {px, bottom ? G::maxY(box) : G::minY(box)};
}

bool segmentCrossesBox(const QList<QRectF> &boxes, double y, double x0, double x1)
{
    for (const auto &b : boxes)
        if (G::minY(b) + 2 < y && y < G::maxY(b) - 2 && G::minX(b) < x1 && G::maxX(b) > x0)
            return true;
    return false;
}

bool bandIsClear(const QList<QRectF> &boxes, double y, double half, double x0, double x1)
{
    for (const auto &b : boxes)
        if (G::minY(b) - half < y && y < G::maxY(b) + half && G::minX(b) < x1 && G::maxX(b) > x0)
            return false;
    return true;
}

namespace {

const QChar keySeparator(0x0001);

// How far the k-th self-loop of a box runs out of its side.
double loopReach(qsizetype k) { return 24 + 14 * double(k); }

// Box lookups for the nudging pass go through a grid: a route segment asks only for the boxes
// near its row band instead of all boxes.
struct BoxIndex
{
    QList<QRectF> boxes;
    PlacementGrid grid;

    explicit BoxIndex(QList<QRectF> all)
        : boxes(std::move(all)), grid(PlacementGrid::fromRects(boxes))
    {
    }
    QList<QRectF> near(double y, double half, double x0, double x1) const
    {
        QList<QRectF> out;
        const QRectF area(std::min(x0, x1), y - half, std::abs(x1 - x0), 2 * half);
        for (int item : grid.candidates(area))
            out.append(boxes[item]);
        return out;
    }
};

} // namespace

void spreadBoxPorts(QList<Route> &routes, const QList<QRectF> &boxes, const std::function<bool(qsizetype)> &isLoop)
{
    struct End
    {
        qsizetype route = 0;
        bool last = false;
        double heading = 0;
    };
    for (const QRectF &box : boxes) {
        for (const bool bottom : {false, true}) {
            const double y = bottom ? G::maxY(box) : G::minY(box);
            QList<End> ends;
            for (qsizetype i = 0; i < routes.size(); ++i) {
                const Route &route = routes[i];
                if (route.size() < 2 || isLoop(i))
                    continue;
                for (const bool last : {false, true}) {
                    const QPointF p = last ? route.last() : route.first();
                    const QPointF next = last ? route[route.size() - 2] : route[1];
                    if (std::abs(p.y() - y) >= 0.5 || p.x() < G::minX(box) - 0.5 || p.x() > G::maxX(box) + 0.5
                        || std::abs(next.x() - p.x()) >= 0.5)
                        continue;
                    // Where the route heads once it has left the side.
                    const QPointF ahead = route.size() >= 3 ? (last ? route[route.size() - 3] : route[2])
                                                            : (last ? route.first() : route.last());
                    ends.append({i, last, ahead.x()});
                }
            }
            if (ends.size() < 2)
                continue;
            const auto xOf = [&routes](const End &end) {
                return (end.last ? routes[end.route].last() : routes[end.route].first()).x();
            };
            std::stable_sort(ends.begin(), ends.end(), [&](const End &a, const End &b) { return xOf(a) < xOf(b); });
            const double lo = G::minX(box) + 4;
            const double hi = G::maxX(box) - 4;
            // Only ends that (nearly) meet move apart; the others keep their places.
            for (qsizetype start = 0; start < ends.size();) {
                qsizetype stop = start + 1;
                while (stop < ends.size() && xOf(ends[stop]) - xOf(ends[stop - 1]) < 8)
                    ++stop;
                if (stop - start < 2) {
                    start = stop;
                    continue;
                }
                QList<End> group = ends.mid(start, stop - start);
                std::stable_sort(group.begin(), group.end(), [](const End &a, const End &b) { return a.heading < b.heading; });
                // A straight route's end stays where it is when one is in the group.
                qsizetype anchor = -1;
                for (qsizetype k = 0; k < group.size() && anchor < 0; ++k)
                    if (routes[group[k].route].size() == 2)
                        anchor = k;
                double mean = 0;
                for (const End &end : std::as_const(group))
                    mean += xOf(end);
                mean /= double(group.size());
                const double step = 12;
                const double centre = anchor >= 0 ? xOf(group[anchor]) + (double(group.size() - 1) / 2 - double(anchor)) * step
                                                  : mean;
                const QList<double> xs = spreadPorts(group.size(), centre, step, lo, hi);
                for (qsizetype k = 0; k < group.size(); ++k) {
                    Route &route = routes[group[k].route];
                    const qsizetype at = group[k].last ? route.size() - 1 : 0;
                    if (std::abs(route[at].x() - xs[k]) < 0.01)
                        continue;
                    if (route.size() == 2) {
                        // A straight line whose end moves becomes a step halfway.
                        const double ym = (route[0].y() + route[1].y()) / 2;
                        route = {route[0], {route[0].x(), ym}, {route[1].x(), ym}, route[1]};
                    }
                    const qsizetype end = group[k].last ? route.size() - 1 : 0;
                    const qsizetype neighbour = group[k].last ? route.size() - 2 : 1;
                    route[end].setX(xs[k]);
                    route[neighbour].setX(xs[k]);
                }
                start = stop;
            }
        }
    }
    for (Route &route : routes)
        route = simplifyRoute(route);
}

BoxGraphResult layoutBoxGraph(const QList<QString> &nodes, const QHash<QString, QSizeF> &sizes,
                              const QList<IdPair> &layerEdges, const QList<IdPair> &routeEdges,
                              const QList<std::optional<QSizeF>> &labelSizes, double layerGap,
                              double nodeGap, double margin)
{
    auto labelOf = [&labelSizes](qsizetype i) -> std::optional<QSizeF> {
        return i < labelSizes.size() ? labelSizes[i] : std::nullopt;
    };

    // Layers from the acyclic part of the layer edges.
    const auto back = findBackEdges(nodes, layerEdges);
    QList<IdPair> kept;
    for (qsizetype i = 0; i < layerEdges.size(); ++i)
        if (!back.contains(i))
            kept.append(layerEdges[i]);
    const auto layerOf = assignLayers(nodes, kept);
    int top = 0;
    for (int l : layerOf)
        top = std::max(top, l);
    const int layerCount = top + 1;
    Layers layers(layerCount);
    {
        QSet<QString> seen;
        for (const auto &id : nodes) {
            const auto it = layerOf.constFind(id);
            if (it != layerOf.constEnd() && !seen.contains(id)) {
                seen.insert(id);
                layers[*it].append(id);
            }
        }
    }

    // Room below a row for the labels of edges to the next row.
    QList<double> gapExtra(std::max(layerCount, 1), 0.0);
    for (qsizetype i = 0; i < routeEdges.size(); ++i) {
        const auto label = labelOf(i);
        const auto lf = layerOf.constFind(routeEdges[i].first);
        const auto lt = layerOf.constFind(routeEdges[i].second);
        if (!label || lf == layerOf.constEnd() || lt == layerOf.constEnd())
            continue;
        if (std::abs(*lf - *lt) == 1) {
            double &extra = gapExtra[std::min(*lf, *lt)];
            extra = std::max(extra, label->height() + 6);
        }
    }

    // Chains with dummy boxes for edges across more than one row.
    QHash<QString, QSizeF> boxSizes = sizes;
    QList<QList<QString>> chains(routeEdges.size());
    QList<IdPair> orderEdges;
    QSet<QString> dummies;
    for (qsizetype i = 0; i < routeEdges.size(); ++i) {
        const auto &[from, to] = routeEdges[i];
        const auto lfIt = layerOf.constFind(from);
        const auto ltIt = layerOf.constFind(to);
        if (lfIt == layerOf.constEnd() || ltIt == layerOf.constEnd())
            continue;
        const int lf = *lfIt;
        const int lt = *ltIt;
        const int lo = std::min(lf, lt);
        const int hi = std::max(lf, lt);
        if (hi - lo <= 1) {
            chains[i] = {from, to};
            orderEdges.append({from, to});
            continue;
        }
        const int middle = (lo + hi) / 2;
        const auto label = labelOf(i);
        QList<QString> inner;
        for (int k = lo + 1; k < hi; ++k) {
            const QString id = QStringLiteral("§b%1.%2").arg(i).arg(k);
            layers[k].append(id);
            dummies.insert(id);
            const double w = (k == middle && label) ? std::max(label->width() + 8, 16.0) : 16.0;
            boxSizes.insert(id, QSizeF(w, 1));
            inner.append(id);
        }
        if (lf >= lt)
            std::reverse(inner.begin(), inner.end());
        QList<QString> chain{from};
        chain.append(inner);
        chain.append(to);
        for (qsizetype c = 0; c + 1 < chain.size(); ++c)
            orderEdges.append({chain[c], chain[c + 1]});
        chains[i] = chain;
    }

    layers = orderLayers(layers, orderEdges, 2);
    // Self-loops run out of their box's right side, a second one out of its left side, further
    // ones nested outside those, their labels beside them: the box keeps that room free of its
    // row neighbours.
    QHash<QString, QList<qsizetype>> loopsOf;
    for (qsizetype i = 0; i < routeEdges.size(); ++i)
        if (routeEdges[i].first == routeEdges[i].second && layerOf.contains(routeEdges[i].first))
            loopsOf[routeEdges[i].first].append(i);
    QHash<QString, std::pair<double, double>> loopRoom; // left, right
    for (auto it = loopsOf.constBegin(); it != loopsOf.constEnd(); ++it) {
        std::pair<double, double> room{0, 0};
        for (qsizetype k = 0; k < it.value().size(); ++k) {
            const auto label = labelOf(it.value()[k]);
            const double need = loopReach(k / 2) + (label ? label->width() + 6 + 12 : 0) + 4;
            double &side = k % 2 == 0 ? room.second : room.first;
            side = std::max(side, need);
        }
        loopRoom.insert(it.key(), room);
    }
    const auto roomOf = [&loopRoom](const QString &id) { return loopRoom.value(id, {0, 0}); };
    QHash<QString, double> widths;
    for (const auto &row : layers)
        for (const auto &id : row)
            widths.insert(id, boxSizes.value(id).width() + roomOf(id).first + roomOf(id).second);
    auto xs = assignCoordinates(layers, orderEdges, widths, dummies, nodeGap);
    straightenSingleLinks(layers, orderEdges, widths, xs, nodeGap);

    double minLeft = std::numeric_limits<double>::infinity();
    double maxRight = -std::numeric_limits<double>::infinity();
    for (const auto &row : layers)
        for (const auto &id : row) {
            const double x = xs.value(id, 0);
            const double w = boxSizes.value(id).width() + roomOf(id).first + roomOf(id).second;
            minLeft = std::min(minLeft, x - w / 2);
            maxRight = std::max(maxRight, x + w / 2);
        }
    const double shiftX = std::isfinite(minLeft) ? margin - minLeft : margin;
    double contentWidth = maxRight > minLeft ? maxRight - minLeft : 0;

    QHash<QString, QRectF> positions;
    QList<std::pair<double, double>> gaps; // between consecutive rows
    double y = margin;
    for (qsizetype c = 0; c < layers.size(); ++c) {
        double rowHeight = 0;
        for (const auto &id : layers[c])
            rowHeight = std::max(rowHeight, boxSizes.value(id).height());
        if (c > 0)
            gaps.last().second = y;
        gaps.append({y + rowHeight, y + rowHeight});
        for (const auto &id : layers[c]) {
            const QSizeF s = boxSizes.value(id);
            const auto [roomLeft, roomRight] = roomOf(id);
            positions.insert(id, QRectF(xs.value(id, 0) + shiftX - (s.width() + roomLeft + roomRight) / 2 + roomLeft, y,
                                        s.width(),
                                        s.height()));
        }
        y += rowHeight + layerGap + (c < gapExtra.size() ? gapExtra[c] : 0);
    }
    if (!gaps.isEmpty())
        gaps.removeLast();
    double yEnd = y;

    QSet<QString> edgeKeys;
    for (const auto &[from, to] : routeEdges)
        edgeKeys.insert(from + keySeparator + to);

    QList<Route> routes(routeEdges.size());
    for (qsizetype i = 0; i < routeEdges.size(); ++i) {
        const auto &chain = chains[i];
        if (chain.size() < 2 || !positions.contains(chain.first()) || !positions.contains(chain.last()))
            continue;
        const QRectF f = positions.value(chain.first());
        const QRectF t = positions.value(chain.last());
        if (chain.first() == chain.last()) {
            // The k-th loop of a box: right, left, then nested outside those, each reaching
            // further out and further above and below the middle.
            const QList<qsizetype> &loops = loopsOf[chain.first()];
            const qsizetype k = loops.indexOf(i);
            // Each loop spans more than the one inside it on its side.
            double d = 0;
            for (qsizetype j = k % 2; j <= k; j += 2) {
                const auto label = labelOf(loops[j]);
                d = std::max(14 + (label ? label->height() / 2 : 0), j == k % 2 ? 0.0 : d + 6);
            }
            const double reach = loopReach(k / 2);
            const double x = k % 2 == 0 ? G::maxX(f) : G::minX(f);
            const double out = k % 2 == 0 ? x + reach : x - reach;
            routes[i] = {{x, G::midY(f) - d}, {out, G::midY(f) - d}, {out, G::midY(f) + d}, {x, G::midY(f) + d}};
            continue;
        }
        if (std::abs(G::midY(f) - G::midY(t)) < 1) {
            const bool leftwards = G::midX(t) < G::midX(f);
            const double sx = leftwards ? G::minX(f) : G::maxX(f);
            const double ex = leftwards ? G::maxX(t) : G::minX(t);
            const RowRun run{chain, dummies, f, std::max(sx, ex), std::min(sx, ex)};
            bool blocked = false;
            for (auto it = positions.constBegin(); it != positions.constEnd() && !blocked; ++it)
                blocked = isRowObstacle(it.key(), it.value(), run);
            if (!blocked) {
                routes[i] = {{sx, G::midY(f)}, {ex, G::midY(t)}};
            } else {
                const double yb = G::maxY(f) + 16;
                routes[i] = {{sx, G::midY(f)}, {sx, yb}, {ex, yb}, {ex, G::midY(t)}};
            }
            continue;
        }
        const double lo = std::max(G::minX(f), G::minX(t)) + 4;
        const double hi = std::min(G::maxX(f), G::maxX(t)) - 4;
        QList<QPointF> interior;
        for (qsizetype c = 1; c + 1 < chain.size(); ++c)
            if (const auto centre = frameCenter(chain[c], positions))
                interior.append(*centre);
        const bool down = G::midY(t) >= G::midY(f);
        if (interior.isEmpty() && hi >= lo) {
            double x = std::clamp((G::midX(f) + G::midX(t)) / 2, lo, hi);
            if (edgeKeys.contains(chain.last() + keySeparator + chain.first())) {
                const double off = std::min((hi - lo) / 2, 10.0);
                x = std::min(hi - off, std::max(x, lo + off));
                x += down ? off : -off;
            }
            routes[i] = down ? Route{{x, G::maxY(f)}, {x, G::minY(t)}}
                             : Route{{x, G::minY(f)}, {x, G::maxY(t)}};
            continue;
        }
        const QPointF a = interior.isEmpty() ? G::center(t) : interior.first();
        const QPointF b = interior.isEmpty() ? G::center(f) : interior.last();
        Route through{boxPort(a.y() >= G::midY(f), f, a.x())};
        through.append(interior);
        through.append(boxPort(b.y() > G::midY(t), t, b.x()));
        routes[i] = orthogonalizeRoute(through, false, {}, 0);
    }

    // Horizontal segments that cut through a box move to the nearest clear band.
    QList<QRectF> boxes;
    for (const auto &id : nodes)
        if (positions.contains(id) && !dummies.contains(id))
            boxes.append(positions.value(id));
    const BoxIndex index(boxes);
    for (auto &route : routes) {
        if (route.size() < 4)
            continue;
        for (qsizetype k = 1; k <= route.size() - 3; ++k) {
            const QPointF p = route[k];
            const QPointF q = route[k + 1];
            if (std::abs(p.y() - q.y()) >= 0.5 || std::abs(p.x() - q.x()) <= 1)
                continue;
            const double x0 = std::min(p.x(), q.x()) + 2;
            const double x1 = std::max(p.x(), q.x()) - 2;
            // A thin query settles most segments; the wide one covers every band the search
            // may try.
            if (!segmentCrossesBox(index.near(p.y(), 1, x0, x1), p.y(), x0, x1))
                continue;
            const QList<QRectF> nearby = index.near(p.y(), 300 + 16, x0, x1);
            for (double step = 4; step <= 300; step += 4) {
                double target = 0;
                if (bandIsClear(nearby, p.y() + step, 16, x0, x1))
                    target = p.y() + step;
                else if (bandIsClear(nearby, p.y() - step, 16, x0, x1))
                    target = p.y() - step;
                else
                    continue;
                route[k].setY(target);
                route[k + 1].setY(target);
                break;
            }
        }
    }

    spreadBoxPorts(routes, boxes, [&chains](qsizetype i) {
        return chains[i].size() == 2 && chains[i].first() == chains[i].last();
    });
    separateParallelSegments(routes, false, {}, 20);
    {
        // Edges still on one line (or on one arrowhead) move apart; loops stay.
        QSet<qsizetype> loops;
        for (qsizetype i = 0; i < chains.size(); ++i)
            if (chains[i].size() == 2 && chains[i].first() == chains[i].last())
                loops.insert(i);
        repairSharedRuns(routes, loops, {}, boxes, {});
    }

    double maxX = margin + contentWidth;
    double maxY = 0;
    for (const auto &route : routes)
        for (const auto &p : route) {
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
    contentWidth = std::max(contentWidth, maxX - margin);
    // Without rows the formula would give 2 x margin - layerGap, possibly negative. Detours
    // below the last row count too, so that every route lies within the drawing.
    QSizeF size(contentWidth + 2 * margin,
                std::max({yEnd - layerGap + margin, 2 * margin, maxY > 0 ? maxY + margin : 0.0}));

    QList<std::optional<QSizeF>> sizesPerRoute;
    for (qsizetype i = 0; i < routeEdges.size(); ++i)
        sizesPerRoute.append(labelOf(i));
    QList<int> faults;
    // A loop's label sits beside its outer run.
    QList<std::optional<qsizetype>> preferred(routes.size());
    for (const auto &loops : std::as_const(loopsOf))
        for (const qsizetype i : loops)
            preferred[i] = 1;
    auto labelPoints = placeEdgeLabels(routes, sizesPerRoute, boxes, {}, {}, preferred, &faults);
    // A label with no clean spot on its edge gets room: the drawing opens in the gap between two
    // rows across a vertical run of that edge, and the labels are placed again.
    for (int round = 0; round < 3; ++round) {
        QList<std::pair<double, double>> cuts; // (y, room)
        for (qsizetype i = 0; i < routes.size() && i < faults.size(); ++i) {
            if (faults[i] == 0 || !sizesPerRoute[i] || (chains[i].size() == 2 && chains[i].first() == chains[i].last()))
                continue;
            const auto &route = routes[i];
            double bestLength = 0;
            std::optional<double> at;
            for (qsizetype k = 0; k + 1 < route.size(); ++k) {
                if (std::abs(route[k].x() - route[k + 1].x()) >= 0.5)
                    continue;
                const double lo = std::min(route[k].y(), route[k + 1].y());
                const double hi = std::max(route[k].y(), route[k + 1].y());
                for (const auto &[first, second] : std::as_const(gaps)) {
                    const double a = std::max(lo, first);
                    const double b = std::min(hi, second);
                    if (b - a > bestLength + 0.5) {
                        bestLength = b - a;
                        at = a + std::min(1.0, (b - a) / 2);
                    }
                }
            }
            if (at)
                cuts.append({*at, std::max(sizesPerRoute[i]->height(), 14.0) + 25});
        }
        if (cuts.isEmpty())
            break;
        std::sort(cuts.begin(), cuts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::optional<qsizetype> lastGap;
        for (const auto &[at, room] : std::as_const(cuts)) {
            std::optional<qsizetype> gap;
            for (qsizetype g = 0; g < gaps.size(); ++g)
                if (gaps[g].first < at && at < gaps[g].second)
                    gap = g;
            if (!gap || gap == lastGap)
                continue;
            lastGap = gap;
            for (auto &frame : positions)
                if (frame.top() > at)
                    frame.translate(0, room);
            for (auto &box : boxes)
                if (box.top() > at)
                    box.translate(0, room);
            for (qsizetype r = 0; r < routes.size(); ++r) {
                // A loop moves whole with its box.
                const bool loop = chains[r].size() == 2 && chains[r].first() == chains[r].last();
                const bool beyond = !routes[r].isEmpty() && positions.value(chains[r].value(0)).top() > at;
                for (auto &p : routes[r])
                    if (loop ? beyond : p.y() > at)
                        p.setY(p.y() + room);
            }
            for (auto &[first, second] : gaps) {
                if (first > at)
                    first += room;
                if (second > at)
                    second += room;
            }
            yEnd += room;
            size.setHeight(size.height() + room);
        }
        labelPoints = placeEdgeLabels(routes, sizesPerRoute, boxes, {}, {}, preferred, &faults);
    }
    for (qsizetype i = 0; i < labelPoints.size(); ++i) {
        if (!labelPoints[i] || !sizesPerRoute[i])
            continue;
        size.setWidth(std::max(size.width(), labelPoints[i]->x() + sizesPerRoute[i]->width() / 2 + margin));
        size.setHeight(std::max(size.height(), labelPoints[i]->y() + sizesPerRoute[i]->height() / 2 + margin));
    }
    // Labels stay on their runs, so one on a run near the left or top edge may reach past it:
    // the drawing then moves over to hold it.
    double labelsLeft = 0;
    double labelsTop = 0;
    for (qsizetype i = 0; i < labelPoints.size(); ++i) {
        if (!labelPoints[i] || !sizesPerRoute[i])
            continue;
        labelsLeft = std::min(labelsLeft, labelPoints[i]->x() - sizesPerRoute[i]->width() / 2 - 3);
        labelsTop = std::min(labelsTop, labelPoints[i]->y() - std::max(sizesPerRoute[i]->height(), 14.0) / 2 - 1);
    }
    if (labelsLeft < 0 || labelsTop < 0) {
        const QPointF d(-labelsLeft, -labelsTop);
        for (auto &frame : positions)
            frame.translate(d);
        for (auto &route : routes)
            for (auto &p : route)
                p += d;
        for (auto &point : labelPoints)
            if (point)
                *point += d;
        size += QSizeF(d.x(), d.y());
    }

    for (const auto &d : dummies)
        positions.remove(d);
    return {positions, size, routes, labelPoints};
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
