#include "ZuvedovIdovev/layout/flowchartrouting.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/routeaxes.h"
#include "ZuvedovIdovev/layout/overlapseparation.h"
#include "ZuvedovIdovev/layout/routefinishing.h"
#include "ZuvedovIdovev/layout/sharedrunrepair.h"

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

bool isElliptic(Shape shape)
{
    return shape == Shape::circle || shape == Shape::doubleCircle || shape == Shape::stateStart
           || shape == Shape::stateEnd;
}

bool isSlanted(Shape shape)
{
    return shape == Shape::parallelogram || shape == Shape::parallelogramAlt || shape == Shape::trapezoid
           || shape == Shape::trapezoidAlt || shape == Shape::asymmetric;
}

double cross2(const QPointF &a, const QPointF &b) { return a.x() * b.y() - a.y() * b.x(); }

} // namespace

std::pair<double, double> portSpan(const QRectF &frame, bool horizontal)
{
    const QRectF f = G::standardized(frame);
    const double length = horizontal ? f.height() : f.width();
    const double inset = std::min(0.5 * length, 0.22 * length);
    return horizontal ? std::pair{G::minY(f) + inset, G::maxY(f) - inset}
                      : std::pair{G::minX(f) + inset, G::maxX(f) - inset};
}

std::optional<QList<QPointF>> slantedOutline(Shape shape, const QRectF &frame)
{
    const QRectF r = G::standardized(frame);
    const double f = std::min(r.height() * 0.5, r.width() * 0.22);
    const double x0 = G::minX(r), x1 = G::maxX(r), y0 = G::minY(r), y1 = G::maxY(r);
    switch (shape) {
    case Shape::parallelogram: return QList<QPointF>{{x0 + f, y0}, {x1, y0}, {x1 - f, y1}, {x0, y1}};
    case Shape::parallelogramAlt: return QList<QPointF>{{x0, y0}, {x1 - f, y0}, {x1, y1}, {x0 + f, y1}};
    case Shape::trapezoid: return QList<QPointF>{{x0 + f, y0}, {x1 - f, y0}, {x1, y1}, {x0, y1}};
    case Shape::trapezoidAlt: return QList<QPointF>{{x0, y0}, {x1, y0}, {x1 - f, y1}, {x0 + f, y1}};
    case Shape::asymmetric: return QList<QPointF>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0 + f, G::midY(r)}};
    default: return std::nullopt;
    }
}

QPointF boundaryPort(const QString &id, bool forward, const QHash<QString, QRectF> &frames, const ShapeMap &shapes,
                     bool horizontal, double c)
{
    const QRectF f = G::standardized(frames.value(id));
    const Shape shape = shapes.value(id, Shape::rectangle);
    const auto [lo, hi] = portSpan(f, horizontal);
    if (!horizontal) {
        const double x = std::clamp(c, lo, std::max(lo, hi));
        double y = forward ? G::maxY(f) : G::minY(f);
        if (isElliptic(shape)) {
            const double a = std::max(0.001, f.width() / 2);
            const double u = (x - G::midX(f)) / a;
            const double h = f.height() / 2 * std::sqrt(std::max(0.0, 1 - u * u));
            y = forward ? G::midY(f) + h : G::midY(f) - h;
        }
        return {x, y};
    }
    const double y = std::clamp(c, lo, std::max(lo, hi));
    double x = forward ? G::maxX(f) : G::minX(f);
    const double b = std::max(0.001, f.height() / 2);
    if (isElliptic(shape)) {
        const double v = (y - G::midY(f)) / b;
        const double w = f.width() / 2 * std::sqrt(std::max(0.0, 1 - v * v));
        x = forward ? G::midX(f) + w : G::midX(f) - w;
    } else if (shape == Shape::hexagon) {
        const double k = std::min(1.0, std::abs(y - G::midY(f)) / b);
        const double slant = std::min(f.height() / 2, 0.22 * f.width());
        x = forward ? G::maxX(f) - k * slant : G::minX(f) + k * slant;
    } else if (isSlanted(shape)) {
        const auto corners = *slantedOutline(shape, f);
        std::optional<double> best;
        for (qsizetype i = 0; i < corners.size(); ++i) {
            const QPointF p = corners[i];
            const QPointF q = corners[(i + 1) % corners.size()];
            if (std::abs(p.y() - q.y()) < 1e-9)
                continue;
            if (y < std::min(p.y(), q.y()) || y > std::max(p.y(), q.y()))
                continue;
            const double at = p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y());
            if (!best || (forward ? at > *best : at < *best))
                best = at;
        }
        if (best)
            x = *best;
    }
    return {x, y};
}

DiamondPort diamondPort(bool exit, int loopCount, int rank, int count, bool horizontal, const QRectF &frame,
                        const QPointF &other)
{
    const QRectF f = G::standardized(frame);
    const double m = other.x();
    const double o = other.y();
    if (!exit) {
        if (!horizontal)
            return {o <= G::midY(f) ? QPointF(G::midX(f), G::minY(f)) : QPointF(G::midX(f), G::maxY(f)), true, {}};
        return {m <= G::midX(f) ? QPointF(G::minX(f), G::midY(f)) : QPointF(G::maxX(f), G::midY(f)), true, {}};
    }
    const double F = (rank + 1) * (0.5 / std::max(loopCount, 1)) / (count + 1);
    if (!horizontal) {
        const double t = 0.15 * f.width();
        if (m - G::midX(f) < -t) {
            const QPointF vertex(G::minX(f), G::midY(f));
            if (m < G::minX(f) - 1)
                return {vertex, false, {m, G::midY(f)}};
            return {vertex, true, {}};
        }
        if (loopCount > 0 && m - G::midX(f) > t) {
            const double x = G::midX(f) + F * f.width() / 2;
            return {{x, o >= G::midY(f) ? G::maxY(f) - F * f.height() / 2 : G::minY(f) + F * f.height() / 2}, true, {}};
        }
        if (m - G::midX(f) > t) {
            const QPointF vertex(G::maxX(f), G::midY(f));
            if (m > G::maxX(f) + 1)
                return {vertex, false, {m, G::midY(f)}};
            return {vertex, true, {}};
        }
        return {o >= G::midY(f) ? QPointF(G::midX(f), G::maxY(f)) : QPointF(G::midX(f), G::minY(f)), true, {}};
    }
    const double t = 0.15 * f.height();
    if (o - G::midY(f) < -t) {
        const QPointF vertex(G::midX(f), G::minY(f));
        if (o < G::minY(f) - 1)
            return {vertex, false, {G::midX(f), o}};
        return {vertex, true, {}};
    }
    if (loopCount > 0 && o - G::midY(f) > t) {
        const double y = G::midY(f) + F * f.height() / 2;
        return {{m >= G::midX(f) ? G::maxX(f) - F * f.width() / 2 : G::minX(f) + F * f.width() / 2, y}, true, {}};
    }
    if (o - G::midY(f) > t) {
        const QPointF vertex(G::midX(f), G::maxY(f));
        if (o > G::maxY(f) + 1)
            return {vertex, false, {G::midX(f), o}};
        return {vertex, true, {}};
    }
    return {m >= G::midX(f) ? QPointF(G::maxX(f), G::midY(f)) : QPointF(G::minX(f), G::midY(f)), true, {}};
}

double diamondPortCoordinate(bool sourceIsDiamond, int loopCount, int rank, int count, bool horizontal,
                             const QRectF &source, const QPointF &other)
{
    if (sourceIsDiamond) {
        const DiamondPort port = diamondPort(true, loopCount, rank, count, horizontal, source, other);
        return crossOf(port.single ? port.first : port.second, horizontal);
    }
    const auto [lo, hi] = portSpan(source, horizontal);
    return std::clamp(crossOf(other, horizontal), lo, std::max(lo, hi));
}

void sortSideMembers(QList<SideMember> &members)
{
    std::stable_sort(members.begin(), members.end(),
                     [](const SideMember &a, const SideMember &b) { return a.coordinate < b.coordinate; });
}

QList<double> clampPositions(const QList<SideMember> &sorted, double lo, double hi)
{
    QList<double> out;
    for (const auto &m : sorted)
        out.append(std::clamp(m.coordinate, lo, std::max(lo, hi)));
    return out;
}

QList<double> spreadSide(QList<SideMember> &members, const QRectF &frame, bool horizontal)
{
    const auto [lo, hi] = portSpan(frame, horizontal);
    sortSideMembers(members);
    const qsizetype n = members.size();
    const double s = std::min((hi - lo) / double(std::max<qsizetype>(n, 1)), 20.0);
    QList<double> p = clampPositions(members, lo, hi);
    auto sweep = [&p, s] {
        for (qsizetype i = 1; i < p.size(); ++i)
            p[i] = std::max(p[i], p[i - 1] + s);
    };
    sweep();
    if (!p.isEmpty() && p.last() > hi) {
        const double excess = p.last() - hi;
        for (double &v : p)
            v -= excess;
        sweep();
    }
    if (!p.isEmpty() && p.first() < lo) {
        p.first() = lo;
        sweep();
    }
    return p;
}

std::pair<QList<double>, QList<double>> laneOffsets(const QList<Flowchart::Edge> &edges,
                                                    const QList<QList<QString>> &chains, const PortLookup &ports,
                                                    const QHash<QString, QRectF> &frames, bool horizontal)
{
    struct Member
    {
        qsizetype edge;
        double distance;
        double offset;
    };
    // Hubs by their rank in the sorted hub list of their direction: each edge end falls in one
    // group, so the order groups are visited in changes nothing.
    using Key = std::tuple<int, bool, bool, int>; // hub, into, forward, side
    std::map<Key, QList<Member>> groups;
    QList<double> sourceOffsets(edges.size(), 0.0), targetOffsets(edges.size(), 0.0);
    const EdgeEndGroups ends = edgeEndGroups(edges, chains);
    for (bool into : {false, true}) {
        const auto &byHub = into ? ends.byLast : ends.byFirst;
        // Hubs in a fixed order so the result never depends on hashing; each with its edges, read
        // in place.
        std::vector<std::pair<const QString *, const QList<qsizetype> *>> hubs;
        hubs.reserve(size_t(byHub.size()));
        for (auto it = byHub.constBegin(); it != byHub.constEnd(); ++it)
            hubs.push_back({&it.key(), &it.value()});
        std::sort(hubs.begin(), hubs.end(), [](const auto &a, const auto &b) { return *a.first < *b.first; });
        for (int rank = 0; rank < int(hubs.size()); ++rank) {
            const QString &hub = *hubs[size_t(rank)].first;
            const auto hubFrame = frames.constFind(hub);
            if (hubFrame == frames.constEnd())
                continue;
            for (qsizetype e : *hubs[size_t(rank)].second) {
                const auto &chain = chains[e];
                const QString &neighbour = into ? chain[chain.size() - 2] : chain[1];
                // The hub is one end of the chain; the other end is looked up only when it is
                // not the neighbour.
                const auto neighbourFrame = frames.constFind(neighbour);
                if (neighbourFrame == frames.constEnd())
                    continue;
                const QString &far = into ? chain.first() : chain.last();
                if (&far != &neighbour && far != neighbour && !frames.contains(far))
                    continue;
                const QRectF h = *hubFrame;
                const QRectF nb = *neighbourFrame;
                const double P = horizontal ? G::midY(h) : G::midX(h);
                const double X = horizontal ? G::midY(nb) : G::midX(nb);
                const double Q = horizontal ? G::midX(h) : G::midY(h);
                const double R = horizontal ? G::midX(nb) : G::midY(nb);
                const double d = X - P;
                const int side = d > 0.5 ? 1 : (d < -0.5 ? -1 : 0);
                const double port = ports ? ports(e, !into).value_or(P) : P;
                const bool forward = into ? R < Q : Q < R;
                groups[{rank, into, forward, side}].append({e, std::abs(d), (port - P) * (side == 0 ? 1 : side)});
            }
        }
    }
    std::map<std::tuple<int, bool, bool>, qsizetype> fans;
    for (const auto &[key, members] : groups)
        fans[{std::get<0>(key), std::get<1>(key), std::get<2>(key)}] += members.size();
    for (auto &[key, members] : groups) {
        const auto &[hub, into, forward, side] = key;
        const qsizetype F = fans[{hub, into, forward}];
        const double S = double(std::max<qsizetype>(F - 1, 0)) * 0.5 * 10;
        std::stable_sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
            if (a.distance != b.distance)
                return a.distance > b.distance;
            if (a.offset != b.offset)
                return a.offset > b.offset;
            return a.edge < b.edge;
        });
        for (qsizetype k = 0; k < members.size(); ++k) {
            double v = S - 10 * double(k);
            if (forward != into && v != 0)
                v = -v;
            (into ? targetOffsets : sourceOffsets)[members[k].edge] = v;
        }
    }
    return {sourceOffsets, targetOffsets};
}

void smoothJogs(QList<QList<QPointF>> &routes, bool horizontal, const QList<QRectF> &obstacles, double largestJog,
                double shortestEndRun)
{
    // Written for vertical charts: "cross" is x there, "main" is y.
    auto cr = [horizontal](const QPointF &p) { return crossOf(p, horizontal); };
    auto mn = [horizontal](const QPointF &p) { return mainOf(p, horizontal); };
    for (auto &route : routes) {
        for (int sweep = 0; sweep < 6; ++sweep) {
            if (route.size() < 4)
                break;
            bool fixed = false;
            const qsizetype last = route.size() - 1;
            for (qsizetype i = 1; i + 2 < route.size() && !fixed; ++i) {
                auto &p = route;
                const double jog = std::abs(cr(p[i]) - cr(p[i + 1]));
                if (!(jog > 0.5 && jog <= largestJog) || std::abs(mn(p[i]) - mn(p[i + 1])) >= 0.5
                    || std::abs(cr(p[i - 1]) - cr(p[i])) >= 0.5 || std::abs(cr(p[i + 1]) - cr(p[i + 2])) >= 0.5)
                    continue;
                const double before = std::abs(mn(p[i - 1]) - mn(p[i]));
                const double after = std::abs(mn(p[i + 1]) - mn(p[i + 2]));
                if (before <= 0.5 || after <= 0.5)
                    continue;
                if (i + 2 == last && i == 1)
                    continue;
                if (i + 2 != last && (i < 2 || after <= before)) {
                    QPointF moved = p[i + 2];
                    setCross(moved, horizontal, cr(p[i]));
                    if (i + 2 == last - 1 && !inGrown(p[last], obstacles)) {
                        const double was = G::distance(p[i + 2], p[last]);
                        const double now = G::distance(moved, p[last]);
                        if (now < was && now < shortestEndRun)
                            continue;
                    }
                    setCross(p[i + 1], horizontal, cr(p[i]));
                    p[i + 2] = moved;
                    fixed = true;
                } else {
                    QPointF moved = p[i - 1];
                    setCross(moved, horizontal, cr(p[i + 1]));
                    if (i - 1 == 1 && !inGrown(p[0], obstacles)) {
                        const double was = G::distance(p[i - 1], p[0]);
                        const double now = G::distance(moved, p[0]);
                        if (!(now >= was || now >= shortestEndRun))
                            continue;
                    }
                    setCross(p[i], horizontal, cr(p[i + 1]));
                    p[i - 1] = moved;
                    fixed = true;
                }
            }
            QList<QPointF> clean{route.first()};
            for (qsizetype i = 1; i + 1 < route.size(); ++i) {
                const QPointF k = clean.last();
                const QPointF c = route[i];
                const QPointF n = route[i + 1];
                const bool sameX = std::abs(c.x() - k.x()) < 0.5;
                const bool sameY = std::abs(c.y() - k.y()) < 0.5;
                if ((sameX && sameY) || (sameX && std::abs(c.x() - n.x()) < 0.5)
                    || (sameY && std::abs(c.y() - n.y()) < 0.5))
                    continue;
                clean.append(c);
            }
            clean.append(route.last());
            route = clean;
            if (!fixed)
                break;
        }
    }
}

QList<QPointF> selfLoopRoute(qsizetype edge, const EdgeGeo &geo, const SelfLoopPath &loop, bool horizontal,
                             const QHash<QString, QRectF> &frames, const ShapeMap &shapes, const PortPositions &ports)
{
    const QString node = geo.chain.isEmpty() ? loop.node : geo.chain.first();
    const QRectF f = G::standardized(frames.value(node, geo.fromFrame));
    const double e = loop.excursion;
    const double r = loop.reach;
    QPointF start, end;
    if (geo.srcDiamond) {
        const double k = 0.5 / (loop.nest + 1);
        if (!horizontal) {
            start = {G::midX(f) + (G::maxX(f) - G::midX(f)) * k, G::maxY(f) - (G::maxY(f) - G::midY(f)) * k};
            end = {G::midX(f) + (G::maxX(f) - G::midX(f)) * k, G::minY(f) + (G::midY(f) - G::minY(f)) * k};
        } else {
            start = {G::maxX(f) - (G::maxX(f) - G::midX(f)) * k, G::midY(f) + (G::maxY(f) - G::midY(f)) * k};
            end = {G::minX(f) + (G::midX(f) - G::minX(f)) * k, G::midY(f) + (G::maxY(f) - G::midY(f)) * k};
        }
    } else {
        QHash<QString, QRectF> own{{node, f}};
        const double length = horizontal ? f.height() : f.width();
        const double inset = std::min(0.22 * length, 0.5 * length);
        const double fallback = (horizontal ? G::maxY(f) : G::maxX(f)) - inset;
        start = boundaryPort(node, true, own, shapes, horizontal, ports.value({edge, true}, fallback));
        end = boundaryPort(node, false, own, shapes, horizontal, ports.value({edge, false}, fallback));
    }
    if (!horizontal)
        return {start, {start.x(), G::maxY(f) + e}, {G::maxX(f) + r, G::maxY(f) + e},
                {G::maxX(f) + r, G::minY(f) - e}, {end.x(), G::minY(f) - e}, end};
    return {start, {G::maxX(f) + e, start.y()}, {G::maxX(f) + e, G::maxY(f) + r},
            {G::minX(f) - e, G::maxY(f) + r}, {G::minX(f) - e, end.y()}, end};
}

std::optional<QRectF> selfLoopZone(qsizetype edge, const QList<EdgeGeo> &geos, bool horizontal)
{
    if (edge < 0 || edge >= geos.size() || !geos[edge].selfLoop || !geos[edge].selfLoop->isOutermost)
        return std::nullopt;
    const QRectF F = G::standardized(geos[edge].fromFrame);
    const double e = geos[edge].selfLoop->excursion;
    const double c = geos[edge].selfLoop->clearance - 12;
    if (!horizontal)
        return QRectF(G::maxX(F), G::minY(F) - e, c, F.height() + 2 * e);
    return QRectF(G::minX(F) - e, G::maxY(F), F.width() + 2 * e, c);
}

namespace {

// The frames with their ids in a plain list, as the detour checks walk them.
using FrameList = std::vector<std::pair<const QString *, QRectF>>;

FrameList frameList(const QHash<QString, QRectF> &frames)
{
    FrameList out;
    out.reserve(size_t(frames.size()));
    for (auto it = frames.constBegin(); it != frames.constEnd(); ++it)
        out.push_back({&it.key(), it.value()});
    return out;
}

template<typename IsEnd>
bool detourClearOf(const QList<QPointF> &route, const IsEnd &isEnd, const FrameList &frames,
                   const QSet<QString> &nodeIds, const QList<QRectF> &loopZones)
{
    if (route.isEmpty())
        return true;
    double x0 = route.first().x(), x1 = x0, y0 = route.first().y(), y1 = y0;
    for (const auto &p : route) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    auto blocks = [&](const QRectF &raw) {
        const auto shrunk = G::inset(G::standardized(raw), 2, 2);
        if (!shrunk || shrunk->width() <= 0 || shrunk->height() <= 0)
            return false;
        // Frames beyond the route's bounds leave no overlap.
        if (G::minX(*shrunk) > x1 || G::maxX(*shrunk) < x0 || G::minY(*shrunk) > y1 || G::maxY(*shrunk) < y0)
            return false;
        for (qsizetype k = 0; k + 1 < route.size(); ++k) {
            const QPointF a = route[k];
            const QPointF b = route[k + 1];
            const double dx = std::min(G::maxX(*shrunk), std::max(a.x(), b.x()))
                              - std::max(G::minX(*shrunk), std::min(a.x(), b.x()));
            const double dy = std::min(G::maxY(*shrunk), std::max(a.y(), b.y()))
                              - std::max(G::minY(*shrunk), std::min(a.y(), b.y()));
            if (dx >= 0 && dy >= 0 && std::max(dx, dy) > 6)
                return true;
        }
        return false;
    };
    for (const auto &[id, raw] : frames) {
        // A frame beyond the route's bounds cannot block, whatever its id: the ids are looked
        // up only for frames near the route.
        if (G::minX(raw) > x1 || G::maxX(raw) < x0 || G::minY(raw) > y1 || G::maxY(raw) < y0)
            continue;
        if (nodeIds.contains(*id) && !isEnd(*id) && blocks(raw))
            return false;
    }
    for (const auto &zone : loopZones)
        if (blocks(zone))
            return false;
    return true;
}

} // namespace

bool detourIsClear(const QList<QPointF> &route, const QSet<QString> &ends, const QHash<QString, QRectF> &frames,
                   const QSet<QString> &nodeIds, const QList<QRectF> &loopZones)
{
    return detourClearOf(route, [&ends](const QString &id) { return ends.contains(id); }, frameList(frames),
                         nodeIds, loopZones);
}

bool overlapsOtherRoutes(const QList<QPointF> &route, qsizetype edge, const QList<QList<QPointF>> &routes)
{
    for (qsizetype k = 0; k + 1 < route.size(); ++k) {
        const QPointF a0 = route[k], a1 = route[k + 1];
        const bool ah = std::abs(a0.y() - a1.y()) < 0.5;
        const bool av = std::abs(a0.x() - a1.x()) < 0.5;
        for (qsizetype r = 0; r < routes.size(); ++r) {
            if (r == edge || routes[r].size() < 2)
                continue;
            const auto &other = routes[r];
            for (qsizetype s = 0; s + 1 < other.size(); ++s) {
                const QPointF b0 = other[s], b1 = other[s + 1];
                if (ah && std::abs(b0.y() - b1.y()) < 0.5 && std::abs(a0.y() - b0.y()) < 0.5) {
                    if (std::min(std::max(a0.x(), a1.x()), std::max(b0.x(), b1.x()))
                            - std::max(std::min(a0.x(), a1.x()), std::min(b0.x(), b1.x()))
                        > 1)
                        return true;
                } else if (av && std::abs(b0.x() - b1.x()) < 0.5 && std::abs(a0.x() - b0.x()) < 0.5) {
                    if (std::min(std::max(a0.y(), a1.y()), std::max(b0.y(), b1.y()))
                            - std::max(std::min(a0.y(), a1.y()), std::min(b0.y(), b1.y()))
                        > 1)
                        return true;
                }
            }
        }
    }
    return false;
}

int crossingCount(const QList<QPointF> &route, qsizetype edge, const QList<QList<QPointF>> &routes)
{
    auto bounds = [](const QList<QPointF> &points) {
        double x0 = points.first().x(), x1 = x0, y0 = points.first().y(), y1 = y0;
        for (const auto &p : points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        return QRectF(QPointF(x0, y0), QPointF(x1, y1));
    };
    if (route.size() < 2)
        return 0;
    const QRectF own = bounds(route);
    int count = 0;
    for (qsizetype r = 0; r < routes.size(); ++r) {
        if (r == edge || routes[r].size() < 2)
            continue;
        const auto &other = routes[r];
        // Routes apart from this one cannot cross it.
        if (!G::intersects(own, bounds(other)))
            continue;
        for (qsizetype k = 0; k + 1 < route.size(); ++k) {
            const QPointF b = route[k];
            const QPointF c = route[k + 1] - b;
            const double bx0 = std::min(b.x(), route[k + 1].x()), bx1 = std::max(b.x(), route[k + 1].x());
            const double by0 = std::min(b.y(), route[k + 1].y()), by1 = std::max(b.y(), route[k + 1].y());
            for (qsizetype s = 0; s + 1 < other.size(); ++s) {
                const QPointF e = other[s];
                const QPointF f = other[s + 1];
                if (std::max(e.x(), f.x()) < bx0 || std::min(e.x(), f.x()) > bx1 || std::max(e.y(), f.y()) < by0
                    || std::min(e.y(), f.y()) > by1)
                    continue;
                const QPointF d = f - e;
                const double denominator = cross2(c, d);
                if (std::abs(denominator) <= 1e-9)
                    continue;
                const double t = cross2(e - b, d) / denominator;
                const double u = cross2(e - b, c) / denominator;
                if (t > 1e-6 && t < 0.999999 && u > 1e-6 && u < 0.999999)
                    ++count;
            }
        }
    }
    return count;
}

void rerouteBackEdges(QList<QList<QPointF>> &routes, const QSet<qsizetype> &backEdges,
                      const QList<Flowchart::Node> &nodes, const QList<Flowchart::Edge> &edges,
                      const QHash<QString, QRectF> &frames, bool horizontal, const QList<QRectF> &loopZones)
{
    QList<QRectF> obstacles = nodeFrames(nodes, frames);
    obstacles.append(loopZones);
    if (backEdges.isEmpty() || obstacles.isEmpty())
        return;
    double hi = -std::numeric_limits<double>::max();
    double lo = std::numeric_limits<double>::max();
    for (const auto &raw : obstacles) {
        const QRectF o = G::standardized(raw);
        hi = std::max(hi, horizontal ? G::maxY(o) : G::maxX(o));
        lo = std::min(lo, horizontal ? G::minY(o) : G::minX(o));
    }
    const double farLine = hi + 20;
    const double nearLine = lo - 20;
    QSet<QString> nodeIds;
    for (const auto &node : nodes)
        nodeIds.insert(node.id);
    QList<qsizetype> order = backEdges.values();
    std::sort(order.begin(), order.end());
    // Every candidate is checked against the same frames: they are listed once.
    std::optional<FrameList> frameIndex;
    for (qsizetype k : order) {
        if (k < 0 || k >= routes.size() || k >= edges.size() || routes[k].size() <= 3)
            continue;
        const auto &edge = edges[k];
        if (!nodeIds.contains(edge.from) || !nodeIds.contains(edge.to) || !frames.contains(edge.from)
            || !frames.contains(edge.to))
            continue;
        const QRectF A = G::standardized(frames.value(edge.from));
        const QRectF B = G::standardized(frames.value(edge.to));
        std::optional<int> cost; // counted only once a candidate gets that far
        std::optional<QList<QPointF>> best;
        int bestCount = std::numeric_limits<int>::max();
        double bestDistance = std::numeric_limits<double>::max();
        for (bool far : {true, false}) {
            const double line = far ? farLine : nearLine;
            if (!far && nearLine < 12)
                continue;
            QList<QPointF> candidate;
            if (!horizontal) {
                const double ax = far ? G::maxX(A) : G::minX(A);
                const double bx = far ? G::maxX(B) : G::minX(B);
                candidate = {{ax, G::midY(A)}, {line, G::midY(A)}, {line, G::midY(B)}, {bx, G::midY(B)}};
            } else {
                const double ay = far ? G::maxY(A) : G::minY(A);
                const double by = far ? G::maxY(B) : G::minY(B);
                candidate = {{G::midX(A), ay}, {G::midX(A), line}, {G::midX(B), line}, {G::midX(B), by}};
            }
            candidate = simplifyRoute(candidate);
            if (!frameIndex)
                frameIndex = frameList(frames);
            const auto isEnd = [&edge](const QString &id) { return id == edge.from || id == edge.to; };
            if (!detourClearOf(candidate, isEnd, *frameIndex, nodeIds, loopZones) || candidate.size() >= routes[k].size() || overlapsOtherRoutes(candidate, k, routes))
                continue;
            if (!cost)
                cost = crossingCount(routes[k], k, routes);
            const int crossings = crossingCount(candidate, k, routes);
            if (crossings > *cost)
                continue;
            const double side = horizontal ? (far ? G::maxY(A) : G::minY(A)) : (far ? G::maxX(A) : G::minX(A));
            const double distance = std::abs(line - side);
            if (crossings < bestCount || (crossings == bestCount && distance < bestDistance)) {
                best = candidate;
                bestCount = crossings;
                bestDistance = distance;
            }
        }
        if (best)
            routes[k] = *best;
    }
}

QList<qsizetype> edgeIndices(qsizetype count, const std::function<bool(qsizetype)> &predicate)
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < count; ++i)
        if (predicate(i))
            out.append(i);
    return out;
}

QList<qsizetype> invisibleEdgeIndices(const QList<Flowchart::Edge> &edges)
{
    return edgeIndices(edges.size(), [&edges](qsizetype i) { return edges[i].invisible; });
}

RoutedEdges routeFlowchartEdges(const QList<Flowchart::Node> &nodes, const QList<Flowchart::Edge> &edges,
                                const QList<QList<QString>> &chains, const QHash<QString, QRectF> &frames,
                                double crossExtent, bool horizontal, const QSet<qsizetype> &backEdges,
                                const std::map<qsizetype, SelfLoopPath> &selfLoops,
                                const QList<std::pair<double, double>> &channels,
                                const QHash<qsizetype, double> &labelDepths)
{
    ShapeMap shapes;
    for (const auto &node : nodes)
        shapes.insert(node.id, node.shape);
    auto isDiamond = [&shapes](const QString &id) {
        const auto it = shapes.constFind(id);
        return it != shapes.constEnd() && *it == Shape::diamond;
    };
    QHash<QString, int> loopCounts;
    QHash<QString, double> loopExcursions;
    for (const auto &[index, path] : selfLoops) {
        loopCounts[path.node] += 1;
        loopExcursions[path.node] = std::max(loopExcursions.value(path.node, 0), path.excursion);
    }
    auto chainOf = [&chains](qsizetype k) { return k < chains.size() ? chains[k] : QList<QString>{}; };

    // Edges leaving a looped diamond towards its loop side fan out between vertex and loops.
    QHash<qsizetype, std::pair<int, int>> fans;
    {
        std::map<std::pair<QString, bool>, QList<std::pair<double, qsizetype>>> byFan;
        for (qsizetype k = 0; k < edges.size(); ++k) {
            const auto chain = chainOf(k);
            if (edges[k].invisible || chain.size() < 2 || chain.first() == chain.last())
                continue;
            const QString &source = chain.first();
            if (loopCounts.value(source) < 1 || !isDiamond(source) || !frames.contains(source)
                || !frames.contains(chain[1]))
                continue;
            const QRectF s = frames.value(source);
            const QRectF n = frames.value(chain[1]);
            if (!horizontal && G::midX(n) - G::midX(s) > 0.15 * s.width())
                byFan[{source, G::midY(s) <= G::midY(n)}].append({G::midX(n), k});
            else if (horizontal && G::midY(n) - G::midY(s) > 0.15 * s.height())
                byFan[{source, G::midX(s) <= G::midX(n)}].append({G::midY(n), k});
        }
        for (auto &[key, members] : byFan) {
            std::sort(members.begin(), members.end());
            for (qsizetype i = 0; i < members.size(); ++i)
                fans.insert(members[i].second, {int(i), int(members.size())});
        }
    }
    auto fanOf = [&fans](qsizetype k) { return fans.value(k, {0, 1}); };

    QList<EdgeGeo> geos(edges.size());
    // Each node side's members in edge order; the sides are spread independently, so they are
    // kept in the order first met and found by hashing.
    std::vector<std::pair<QString, QList<SideMember>>> sides;
    QHash<std::pair<QString, bool>, qsizetype> sideIndex;
    sideIndex.reserve(2 * edges.size());
    auto sideOf = [&sides, &sideIndex](const QString &node, bool bottom) -> QList<SideMember> & {
        const qsizetype known = sideIndex.size();
        qsizetype &slot = sideIndex[{node, bottom}];
        if (sideIndex.size() != known) {
            slot = qsizetype(sides.size());
            sides.push_back({node, {}});
        }
        return sides[size_t(slot)].second;
    };
    for (qsizetype k = 0; k < edges.size(); ++k) {
        const auto chain = chainOf(k);
        if (chain.size() < 2 || !frames.contains(chain.first()) || !frames.contains(chain.last()))
            continue;
        EdgeGeo &g = geos[k];
        g.valid = true;
        g.chain = chain;
        g.dummyCenters = chainCenters(chain, frames);
        g.fromFrame = frames.value(chain.first());
        g.toFrame = frames.value(chain.last());
        g.firstNext = g.dummyCenters.isEmpty() ? G::center(g.toFrame) : g.dummyCenters.first();
        g.lastPrev = g.dummyCenters.isEmpty() ? G::center(g.fromFrame) : g.dummyCenters.last();
        g.srcDiamond = isDiamond(chain.first());
        g.dstDiamond = isDiamond(chain.last());
        g.exitBottom = mainOf(g.firstNext, horizontal) >= mainOf(G::center(g.fromFrame), horizontal);
        g.enterBottom = mainOf(g.lastPrev, horizontal) > mainOf(G::center(g.toFrame), horizontal);
        const auto loop = selfLoops.find(k);
        if (loop != selfLoops.end() && chain.size() == 2 && chain.first() == chain.last()) {
            g.selfLoop = loop->second;
            g.exitBottom = true;
            g.enterBottom = false;
            if (!g.srcDiamond) {
                const double c = 1000000.0 - loop->second.nest;
                sideOf(chain.first(), true).append({k, true, c});
                sideOf(chain.first(), false).append({k, false, c});
            }
            continue;
        }
        if (edges[k].invisible)
            continue;
        if (!g.srcDiamond)
            sideOf(chain.first(), g.exitBottom).append({k, true, crossOf(g.firstNext, horizontal)});
        if (!g.dstDiamond) {
            double c = crossOf(g.lastPrev, horizontal);
            if (g.dummyCenters.isEmpty()) {
                const auto [rank, count] = fanOf(k);
                c = diamondPortCoordinate(g.srcDiamond, loopCounts.value(chain.first()), rank, count, horizontal,
                                          g.fromFrame, g.firstNext);
            }
            sideOf(chain.last(), g.enterBottom).append({k, false, c});
        }
    }
    PortPositions ports;
    for (auto &[node, members] : sides) {
        const QList<double> positions = spreadSide(members, frames.value(node), horizontal);
        for (qsizetype i = 0; i < members.size(); ++i)
            ports.insert({members[i].edge, members[i].sourceEnd}, positions[i]);
    }
    auto portLookup = [&ports](qsizetype e, bool source) -> std::optional<double> {
        const auto it = ports.constFind({e, source});
        return it != ports.constEnd() ? std::optional<double>(*it) : std::nullopt;
    };
    const auto [sourceOffsets, targetOffsets] = laneOffsets(edges, chains, portLookup, frames, horizontal);

    QList<Route> routes(edges.size());
    for (qsizetype k = 0; k < edges.size(); ++k) {
        const EdgeGeo &g = geos[k];
        if (!g.valid || g.selfLoop)
            continue;
        QList<QPointF> points;
        if (g.srcDiamond) {
            const auto [rank, count] = fanOf(k);
            const DiamondPort port = diamondPort(true, loopCounts.value(g.chain.first()), rank, count, horizontal,
                                                 g.fromFrame, g.firstNext);
            points.append(port.first);
            if (!port.single)
                points.append(port.second);
        } else {
            points.append(boundaryPort(g.chain.first(), g.exitBottom, frames, shapes, horizontal,
                                       portLookup(k, true).value_or(crossOf(g.firstNext, horizontal))));
        }
        const qsizetype a = points.size() - 1;
        const qsizetype b = a + g.dummyCenters.size();
        points.append(g.dummyCenters);
        if (g.dstDiamond) {
            const DiamondPort port = diamondPort(false, 0, 0, 1, horizontal, g.toFrame, g.lastPrev);
            if (!port.single)
                points.append(port.second);
            points.append(port.first);
        } else {
            points.append(boundaryPort(g.chain.last(), g.enterBottom, frames, shapes, horizontal,
                                       portLookup(k, false).value_or(crossOf(g.lastPrev, horizontal))));
        }
        const double src = sourceOffsets[k];
        const double tgt = targetOffsets[k];
        SegmentOffset rule;
        if (!g.dummyCenters.isEmpty())
            rule = [a, b, src, tgt](qsizetype i, double fallback) {
                if (i == a)
                    return src;
                if (i == b)
                    return tgt;
                if (i > a && i < b)
                    return 0.0;
                return fallback;
            };
        routes[k] = orthogonalizeRoute(points, horizontal, rule, src + tgt);
    }

    // Label jog: a labelled direct edge bends next to its target so its label gets the long run.
    BendHints jogLabelRoom;
    for (qsizetype k = 0; k < edges.size(); ++k) {
        const EdgeGeo &g = geos[k];
        const auto &edge = edges[k];
        auto &p = routes[k];
        if (!g.valid || !g.dummyCenters.isEmpty() || !hasText(edge.label) || !edge.hasArrow || edge.backArrow
            || g.srcDiamond || g.dstDiamond || p.size() != 4)
            continue;
        const QString &source = g.chain.first();
        const QString &target = g.chain.last();
        double gap = 19.5;
        if (loopCounts.value(target) > 0 && loopExcursions.value(target) + 10 >= 19.5)
            gap = loopExcursions.value(target) + 10;
        if (!(std::abs(crossOf(p[1], horizontal) - crossOf(p[2], horizontal)) > 0.5
              && std::abs(mainOf(p[3], horizontal) - mainOf(p[0], horizontal)) > gap + 1))
            continue;
        const double home = mainOf(p[1], horizontal);
        const double moved = mainOf(p[0], horizontal) < mainOf(p[3], horizontal) ? mainOf(p[3], horizontal) - gap
                                                                                 : mainOf(p[3], horizontal) + gap;
        setMain(p[1], horizontal, moved);
        setMain(p[2], horizontal, moved);
        const double lead = std::max(loopCounts.value(source) > 0 ? loopExcursions.value(source) + 10 : 0.0, 19.5);
        const double room = std::abs(mainOf(p[3], horizontal) - mainOf(p[0], horizontal)) - lead - 11.5;
        const auto depth = labelDepths.constFind(k);
        const bool fits = depth != labelDepths.constEnd() && *depth - 0.5 <= room;
        jogLabelRoom[k] = BendHint{home, fits ? std::optional<double>(lead) : std::nullopt};
    }

    QSet<qsizetype> invisible, loopEdges, labelled, excluded;
    for (qsizetype k = 0; k < edges.size(); ++k) {
        if (edges[k].invisible)
            invisible.insert(k);
        if (geos[k].selfLoop)
            loopEdges.insert(k);
    }
    for (auto it = labelDepths.constBegin(); it != labelDepths.constEnd(); ++it)
        labelled.insert(it.key());
    excluded = invisible + loopEdges;
    const QList<QRectF> diamonds = nodeFrames(decisionNodes(nodes), frames);
    const QList<QRectF> allFrames = nodeFrames(nodes, frames);
    orderChannelJogs(routes, channels, horizontal, jogLabelRoom, labelled, excluded, 10, 8, 19.5, diamonds);

    {
        QList<Route> hidden(edges.size());
        for (qsizetype k : invisible)
            std::swap(hidden[k], routes[k]);
        separateParallelSegments(routes, horizontal, allFrames, 20);
        for (qsizetype k : invisible)
            routes[k] = hidden[k];
    }
    smoothJogs(routes, horizontal, diamonds, 8, 19.5);

    QList<QRectF> loopZones;
    for (qsizetype k = 0; k < edges.size(); ++k)
        if (geos[k].selfLoop)
            if (const auto zone = selfLoopZone(k, geos, horizontal))
                loopZones.append(*zone);
    rerouteBackEdges(routes, backEdges, nodes, edges, frames, horizontal, loopZones);
    for (qsizetype k = 0; k < edges.size(); ++k)
        if (geos[k].selfLoop)
            routes[k] = selfLoopRoute(k, geos[k], *geos[k].selfLoop, horizontal, frames, shapes, ports);
    separateOverlappingSegments(routes, loopEdges, invisible, allFrames, diamonds, 10, 19.5);
    // What the separation leaves on one line (two edges crossing between the same layers, whose
    // jogs and arms fall on each other) moves apart with combined moves.
    repairSharedRuns(routes, loopEdges, invisible, allFrames, diamonds);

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
        out.edges.append(FlowchartLayout::PlacedEdge(route.first(), route.last(), route, edge.label, edge.dashed,
                                                     edge.hasArrow, edge.backArrow, edge.head, edge.thick,
                                                     edge.invisible, std::nullopt));
    }
    return out;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
