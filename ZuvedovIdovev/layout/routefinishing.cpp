#include "ZuvedovIdovev/layout/routefinishing.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

void sweep(const Layers &layers, bool downward, const QHash<QString, QList<QString>> &links,
           const QHash<QString, double> &widths, QHash<QString, double> &centres, double gap)
{
    constexpr double far = std::numeric_limits<double>::max();
    for (qsizetype r = 0; r < layers.size(); ++r) {
        const auto &row = layers[downward ? r : layers.size() - 1 - r];
        for (qsizetype j = 0; j < row.size(); ++j) {
            const QString &node = row[j];
            const auto linked = links.constFind(node);
            if (linked == links.constEnd() || linked->size() != 1)
                continue;
            const auto pc = centres.constFind(linked->first());
            if (pc == centres.constEnd())
                continue;
            const double px = *pc;
            const double nx = centres.value(node, 0);
            if (std::abs(px - nx) <= 0.01)
                continue;
            const double half = widths.value(node, 0) / 2;
            const double lo = j == 0 ? -far
                                     : centres.value(row[j - 1], 0) + widths.value(row[j - 1], 0) / 2
                                           + gap + half;
            const double hi = j == row.size() - 1
                                  ? far
                                  : centres.value(row[j + 1], 0) - widths.value(row[j + 1], 0) / 2
                                        - gap - half;
            if (hi < lo)
                continue;
            const double t = std::min(hi, std::max(lo, px));
            if (std::abs(t - px) < std::abs(nx - px))
                centres.insert(node, t);
        }
    }
}

struct SegmentRecord
{
    qsizetype route;
    qsizetype k;
    double coordinate;
    double lo;
    double hi;
    bool movable;
};

} // namespace

void straightenSingleLinks(const Layers &layers, const QList<IdPair> &edges,
                           const QHash<QString, double> &widths, QHash<QString, double> &centres,
                           double gap)
{
    QHash<QString, QList<QString>> predecessors, successors;
    for (const auto &[from, to] : edges) {
        predecessors[to].append(from);
        successors[from].append(to);
    }
    for (int round = 0; round < 3; ++round) {
        sweep(layers, true, predecessors, widths, centres, gap);
        sweep(layers, false, successors, widths, centres, gap);
    }
}

Route orthogonalizeRoute(const Route &points, bool horizontalSteps,
                         const SegmentOffset &offsetFunction, double offset)
{
    if (points.size() < 2)
        return points;
    Route out{points.first()};
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        const double f = offsetFunction ? offsetFunction(i, offset) : offset;
        if (!horizontalSteps) {
            if (std::abs(a.x() - b.x()) > 0.5) {
                const double ym = std::clamp((a.y() + b.y()) / 2 + f, std::min(a.y(), b.y()),
                                             std::max(a.y(), b.y()));
                out.append({a.x(), ym});
                out.append({b.x(), ym});
            }
        } else if (std::abs(a.y() - b.y()) > 0.5) {
            const double xm = std::clamp((a.x() + b.x()) / 2 + f, std::min(a.x(), b.x()),
                                         std::max(a.x(), b.x()));
            out.append({xm, a.y()});
            out.append({xm, b.y()});
        }
    }
    out.append(points.last());
    return simplifyRoute(out);
}

Route simplifyRoute(const Route &points)
{
    if (points.size() < 3)
        return points;
    Route out{points.first()};
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF q = out.last();
        const QPointF c = points[i];
        const QPointF n = points[i + 1];
        const bool sameX = std::abs(q.x() - c.x()) < 0.5;
        const bool sameY = std::abs(q.y() - c.y()) < 0.5;
        if (sameX && sameY)
            continue;
        if (sameX) {
            if (std::abs(c.x() - n.x()) < 0.5)
                continue;
        } else if (sameY) {
            if (std::abs(c.y() - n.y()) < 0.5)
                continue;
        }
        out.append(c);
    }
    out.append(points.last());
    return out;
}

int obstacleHitsNear(const Route &route, qsizetype k, const QList<QRectF> &obstacles)
{
    int hits = 0;
    const qsizetype first = std::max<qsizetype>(0, k - 1);
    const qsizetype last = std::min<qsizetype>(route.size() - 2, k + 1);
    for (qsizetype s = first; s <= last; ++s) {
        const QPointF a = route[s];
        const QPointF b = route[s + 1];
        const QRectF box(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
                         std::abs(a.y() - b.y()));
        for (const auto &obstacle : obstacles)
            if (DiagramGeometry::intersects(box, obstacle))
                ++hits;
    }
    return hits;
}

void separateParallelSegments(QList<Route> &routes, bool horizontal, const QList<QRectF> &obstacles,
                              double spacing)
{
    QList<QRectF> shrunk;
    shrunk.reserve(obstacles.size());
    for (const auto &o : obstacles)
        shrunk.append(DiagramGeometry::insetClamped(o, 1, 1));

    for (int repetition = 0; repetition < 4; ++repetition) {
        std::vector<SegmentRecord> records;
        for (qsizetype r = 0; r < routes.size(); ++r) {
            const auto &route = routes[r];
            for (qsizetype k = 0; k + 1 < route.size(); ++k) {
                const QPointF a = route[k];
                const QPointF b = route[k + 1];
                const bool along = horizontal ? std::abs(a.y() - b.y()) < 0.5
                                              : std::abs(a.x() - b.x()) < 0.5;
                if (!along)
                    continue;
                const double c = horizontal ? a.y() : a.x();
                const double lo = horizontal ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
                const double hi = horizontal ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
                if (hi - lo <= 4)
                    continue;
                records.push_back({r, k, c, lo, hi, k >= 1 && k <= route.size() - 3});
            }
        }
        if (records.empty())
            break;
        bool changed = false;
        auto tryMove = [&](SegmentRecord &own, const SegmentRecord &other) {
            if (!own.movable)
                return false;
            const double target = other.coordinate <= own.coordinate ? other.coordinate + spacing
                                                                     : other.coordinate - spacing;
            const double delta = target - own.coordinate;
            Route &route = routes[own.route];
            const Route before = route;
            for (qsizetype p : {own.k, own.k + 1}) {
                if (horizontal)
                    route[p].setY(route[p].y() + delta);
                else
                    route[p].setX(route[p].x() + delta);
            }
            if (!shrunk.isEmpty()
                && obstacleHitsNear(route, own.k, shrunk) > obstacleHitsNear(before, own.k, shrunk)) {
                route = before;
                return false;
            }
            own.coordinate = target;
            return true;
        };
        for (size_t i = 0; i < records.size(); ++i) {
            for (size_t j = i + 1; j < records.size(); ++j) {
                SegmentRecord &a = records[i];
                SegmentRecord &b = records[j];
                if (a.route == b.route)
                    continue;
                if (std::abs(a.coordinate - b.coordinate) >= 4)
                    continue;
                if (std::min(a.hi, b.hi) - std::max(a.lo, b.lo) <= 4)
                    continue;
                if (tryMove(a, b) || tryMove(b, a))
                    changed = true;
            }
        }
        if (!changed)
            break;
    }
    for (auto &route : routes)
        route = simplifyRoute(route);
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
