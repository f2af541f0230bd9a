#include "ZuvedovIdovev/layout/routefinishing.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// The straightening sweeps on dense numbers instead of hashed ids.
struct DenseLinks
{
    std::vector<std::vector<int>> rows;  // layers by node number
    std::vector<int> single;             // the one linked node, or -1
    std::vector<double> widths;
    std::vector<double> centres;
    std::vector<char> present;           // has a centre
};

void sweep(const DenseLinks &d, const std::vector<int> &links, std::vector<double> &centres,
           std::vector<char> &present, bool downward, double gap)
{
    constexpr double far = std::numeric_limits<double>::max();
    const size_t count = d.rows.size();
    for (size_t r = 0; r < count; ++r) {
        const auto &row = d.rows[downward ? r : count - 1 - r];
        for (size_t j = 0; j < row.size(); ++j) {
            const int node = row[j];
            const int linked = links[size_t(node)];
            if (linked < 0 || !present[size_t(linked)])
                continue;
            const double px = centres[size_t(linked)];
            const double nx = centres[size_t(node)];
            if (std::abs(px - nx) <= 0.01)
                continue;
            const double half = d.widths[size_t(node)] / 2;
            const double lo = j == 0 ? -far
                                     : centres[size_t(row[j - 1])] + d.widths[size_t(row[j - 1])] / 2 + gap + half;
            const double hi = j == row.size() - 1
                                  ? far
                                  : centres[size_t(row[j + 1])] - d.widths[size_t(row[j + 1])] / 2 - gap - half;
            if (hi < lo)
                continue;
            const double t = std::min(hi, std::max(lo, px));
            if (std::abs(t - px) < std::abs(nx - px)) {
                centres[size_t(node)] = t;
                present[size_t(node)] = 1;
            }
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
    QHash<QString, int> number;
    QList<QString> ids;
    {
        // Room for every id up front: growing the table as ids come costs more than numbering.
        qsizetype idCount = edges.size();
        for (const auto &layer : layers)
            idCount += layer.size();
        number.reserve(idCount);
        ids.reserve(idCount);
    }
    // One lookup per id: a new id is known by the table growing.
    auto numberOf = [&](const QString &id) {
        const qsizetype known = number.size();
        int &slot = number[id];
        if (number.size() == known)
            return slot;
        slot = int(ids.size());
        ids.append(id);
        return slot;
    };
    DenseLinks d;
    for (const auto &layer : layers) {
        std::vector<int> row;
        for (const auto &id : layer)
            row.push_back(numberOf(id));
        d.rows.push_back(std::move(row));
    }
    std::vector<std::pair<int, int>> pairs;
    for (const auto &[from, to] : edges)
        pairs.push_back({numberOf(from), numberOf(to)});
    const size_t n = size_t(ids.size());
    // A node's one predecessor (successor), -1 when it has none or several.
    std::vector<int> predecessor(n, -1), successor(n, -1);
    std::vector<int> predecessors(n, 0), successors(n, 0);
    for (const auto &[from, to] : pairs) {
        predecessor[size_t(to)] = from;
        ++predecessors[size_t(to)];
        successor[size_t(from)] = to;
        ++successors[size_t(from)];
    }
    for (size_t i = 0; i < n; ++i) {
        if (predecessors[i] != 1)
            predecessor[i] = -1;
        if (successors[i] != 1)
            successor[i] = -1;
    }
    d.widths.resize(n);
    std::vector<double> values(n, 0.0);
    std::vector<char> present(n, 0);
    for (size_t i = 0; i < n; ++i) {
        d.widths[i] = widths.value(ids[qsizetype(i)], 0);
        const auto it = centres.constFind(ids[qsizetype(i)]);
        if (it != centres.constEnd()) {
            values[i] = *it;
            present[i] = 1;
        }
    }
    const std::vector<double> before = values;
    const std::vector<char> had = present;
    for (int round = 0; round < 3; ++round) {
        sweep(d, predecessor, values, present, true, gap);
        sweep(d, successor, values, present, false, gap);
    }
    for (size_t i = 0; i < n; ++i)
        if (present[i] && (!had[i] || values[i] != before[i]))
            centres.insert(ids[qsizetype(i)], values[i]);
}

Route orthogonalizeRoute(const Route &points, bool horizontalSteps,
                         const SegmentOffset &offsetFunction, double offset)
{
    if (points.size() < 2)
        return points;
    Route out;
    out.reserve(2 * points.size());
    out.append(points.first());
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
    Route out;
    out.reserve(points.size());
    out.append(points.first());
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF q = std::as_const(out).last();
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
        // Records filed by coordinate in 4-point buckets: a record meets only those in its own
        // and the two neighbouring buckets, taken in record order as an all-pairs scan would.
        // The filing is one array sorted by (bucket, record), so three buckets are one stretch
        // of it; moves are few, and refiling one shifts the array.
        using Filing = std::pair<qint64, size_t>;
        std::vector<Filing> buckets;
        buckets.reserve(records.size());
        auto bucketOf = [](double c) { return qint64(std::floor(c / 4)); };
        for (size_t i = 0; i < records.size(); ++i)
            if (std::isfinite(records[i].coordinate) && std::abs(records[i].coordinate) < 1e15)
                buckets.push_back({bucketOf(records[i].coordinate), i});
        std::sort(buckets.begin(), buckets.end());
        auto refile = [&](size_t index, double before) {
            if (std::isfinite(before) && std::abs(before) < 1e15) {
                const Filing old{bucketOf(before), index};
                const auto at = std::lower_bound(buckets.begin(), buckets.end(), old);
                if (at != buckets.end() && *at == old)
                    buckets.erase(at);
            }
            const double now = records[index].coordinate;
            if (std::isfinite(now) && std::abs(now) < 1e15) {
                const Filing filing{bucketOf(now), index};
                buckets.insert(std::lower_bound(buckets.begin(), buckets.end(), filing), filing);
            }
        };
        // The records near record i, ascending; gathered again only after a move refiles one.
        std::vector<size_t> near;
        for (size_t i = 0; i < records.size(); ++i) {
            size_t j = i;
            bool stale = true;
            size_t at = 0;
            for (;;) {
                const double c = records[i].coordinate;
                if (!std::isfinite(c) || std::abs(c) >= 1e15)
                    break;
                if (stale) {
                    near.clear();
                    const qint64 b = bucketOf(c);
                    const auto from = std::lower_bound(buckets.begin(), buckets.end(), Filing{b - 1, 0});
                    const auto to = std::lower_bound(from, buckets.end(), Filing{b + 2, 0});
                    for (auto it = from; it != to; ++it)
                        near.push_back(it->second);
                    std::sort(near.begin(), near.end());
                    stale = false;
                    at = 0;
                }
                while (at < near.size() && near[at] <= j)
                    ++at;
                if (at == near.size())
                    break;
                j = near[at];
                SegmentRecord &a = records[i];
                SegmentRecord &b = records[j];
                if (a.route == b.route)
                    continue;
                if (std::abs(a.coordinate - b.coordinate) >= 4)
                    continue;
                if (std::min(a.hi, b.hi) - std::max(a.lo, b.lo) <= 4)
                    continue;
                const double beforeA = a.coordinate;
                const double beforeB = b.coordinate;
                if (tryMove(a, b)) {
                    refile(i, beforeA);
                    changed = true;
                    stale = true;
                } else if (tryMove(b, a)) {
                    refile(j, beforeB);
                    changed = true;
                    stale = true;
                }
            }
        }
        if (!changed)
            break;
    }
    for (auto &route : routes)
        route = simplifyRoute(route);
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
