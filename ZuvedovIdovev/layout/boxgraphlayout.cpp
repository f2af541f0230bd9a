#include "ZuvedovIdovev/layout/boxgraphlayout.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/coordinateassignment.h"
#include "ZuvedovIdovev/layout/cyclebreaking.h"
#include "ZuvedovIdovev/layout/labelplacement.h"
#include "ZuvedovIdovev/layout/layerassignment.h"
#include "ZuvedovIdovev/layout/placementgrid.h"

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
    QHash<QString, double> widths;
    for (const auto &row : layers)
        for (const auto &id : row)
            widths.insert(id, boxSizes.value(id).width());
    auto xs = assignCoordinates(layers, orderEdges, widths, dummies, nodeGap);
    straightenSingleLinks(layers, orderEdges, widths, xs, nodeGap);

    double minLeft = std::numeric_limits<double>::infinity();
    double maxRight = -std::numeric_limits<double>::infinity();
    for (const auto &row : layers)
        for (const auto &id : row) {
            const double x = xs.value(id, 0);
            const double w = boxSizes.value(id).width();
            minLeft = std::min(minLeft, x - w / 2);
            maxRight = std::max(maxRight, x + w / 2);
        }
    const double shiftX = std::isfinite(minLeft) ? margin - minLeft : margin;
    double contentWidth = maxRight > minLeft ? maxRight - minLeft : 0;

    QHash<QString, QRectF> positions;
    double y = margin;
    for (qsizetype c = 0; c < layers.size(); ++c) {
        double rowHeight = 0;
        for (const auto &id : layers[c])
            rowHeight = std::max(rowHeight, boxSizes.value(id).height());
        for (const auto &id : layers[c]) {
            const QSizeF s = boxSizes.value(id);
            positions.insert(id, QRectF(xs.value(id, 0) + shiftX - s.width() / 2, y, s.width(),
                                        s.height()));
        }
        y += rowHeight + layerGap + (c < gapExtra.size() ? gapExtra[c] : 0);
    }
    const double yEnd = y;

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
            const auto label = labelOf(i);
            const double d = 14 + (label ? label->height() / 2 : 0);
            routes[i] = {{G::maxX(f), G::midY(f) - d}, {G::maxX(f) + 24, G::midY(f) - d},
                         {G::maxX(f) + 24, G::midY(f) + d}, {G::maxX(f), G::midY(f) + d}};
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

    separateParallelSegments(routes, false, {}, 20);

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
    const auto labelPoints = placeEdgeLabels(routes, sizesPerRoute, boxes);
    for (qsizetype i = 0; i < labelPoints.size(); ++i) {
        if (!labelPoints[i] || !sizesPerRoute[i])
            continue;
        size.setWidth(std::max(size.width(), labelPoints[i]->x() + sizesPerRoute[i]->width() / 2 + margin));
        size.setHeight(std::max(size.height(), labelPoints[i]->y() + sizesPerRoute[i]->height() / 2 + margin));
    }

    for (const auto &d : dummies)
        positions.remove(d);
    return {positions, size, routes, labelPoints};
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
