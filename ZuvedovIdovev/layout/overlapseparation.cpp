#include "ZuvedovIdovev/layout/overlapseparation.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"
#include "ZuvedovIdovev/layout/routeaxes.h"
#include "ZuvedovIdovev/layout/placementgrid.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using G = DiagramGeometry;

size_t qHash(const Line &line, size_t seed)
{
    // One integer mix: lines are looked up for every segment filed, checked and moved. Filed
    // coordinates stay within 1e15, so doubling cannot overflow.
    return ::qHash(quint64(line.at) * 2 + (line.horizontal ? 1 : 0), seed);
}

namespace {

enum class Orientation { none, horizontal, vertical };

Orientation orientation(const QPointF &a, const QPointF &b)
{
    const double dx = std::abs(a.x() - b.x());
    const double dy = std::abs(a.y() - b.y());
    if (dy < 0.5 && dx >= 0.5)
        return Orientation::horizontal;
    if (dx < 0.5 && dy >= 0.5)
        return Orientation::vertical;
    return Orientation::none;
}

// Moves a point across a segment of the given orientation.
QPointF across(const QPointF &p, Orientation o, double d)
{
    return o == Orientation::horizontal ? QPointF(p.x(), p.y() + d) : QPointF(p.x() + d, p.y());
}
double acrossOf(const QPointF &p, Orientation o) { return o == Orientation::horizontal ? p.y() : p.x(); }
double alongOf(const QPointF &p, Orientation o) { return o == Orientation::horizontal ? p.x() : p.y(); }

// The kept difference of a neighbouring segment: at least 2 long and the same way as before.
bool keepsDirection(double now, double before) { return std::abs(now) >= 2 && (now > 0) == (before > 0); }

// The overlap of segment (a0, a1), of orientation o, with (b0, b1) when both lie on one line.
double overlapOn(Orientation o, const QPointF &a0, const QPointF &a1, const QPointF &b0, const QPointF &b1)
{
    if (o == Orientation::horizontal) {
        if (std::abs(b0.y() - b1.y()) >= 0.5 || std::abs(a0.y() - b0.y()) >= 1)
            return 0;
        return std::min(std::max(a0.x(), a1.x()), std::max(b0.x(), b1.x()))
               - std::max(std::min(a0.x(), a1.x()), std::min(b0.x(), b1.x()));
    }
    if (o == Orientation::vertical) {
        if (std::abs(b0.x() - b1.x()) >= 0.5 || std::abs(a0.x() - b0.x()) >= 1)
            return 0;
        return std::min(std::max(a0.y(), a1.y()), std::max(b0.y(), b1.y()))
               - std::max(std::min(a0.y(), a1.y()), std::min(b0.y(), b1.y()));
    }
    return 0;
}

struct Conflict
{
    qsizetype a, i, b, j;
};

struct Found
{
    qsizetype edge;
    QList<QPointF> route;
    qsizetype moved;
};

} // namespace

std::optional<Line> segmentLine(const QPointF &a, const QPointF &b)
{
    const Orientation o = orientation(a, b);
    if (o == Orientation::none)
        return std::nullopt;
    const double c = o == Orientation::horizontal ? a.y() : a.x();
    if (!std::isfinite(c) || std::abs(c) > 1e15)
        return std::nullopt;
    return Line{o == Orientation::horizontal, qint64(std::floor(c))};
}

void registerSegment(qsizetype edge, qsizetype segment, SegmentIndex &index, const QList<QList<QPointF>> &routes)
{
    if (edge >= 0 && edge < index.registered.size()) {
        auto &reg = index.registered[edge];
        if (segment >= 0 && segment < reg.size() && reg[segment]) {
            index.lines[*reg[segment]].removeOne(SegmentRef{edge, segment});
            reg[segment].reset();
        }
    }
    if (edge < 0 || edge >= routes.size() || segment < 0 || segment + 1 >= routes[edge].size())
        return;
    const auto line = segmentLine(routes[edge][segment], routes[edge][segment + 1]);
    if (!line)
        return;
    auto &filed = index.lines[*line];
    // Most lines carry a few segments: room for them at once rather than growing by one.
    if (filed.capacity() == 0)
        filed.reserve(4);
    filed.append(SegmentRef{edge, segment});
    if (index.registered.size() <= edge)
        index.registered.resize(edge + 1);
    auto &reg = index.registered[edge];
    if (reg.size() <= segment)
        reg.resize(segment + 1);
    reg[segment] = *line;
}

void registerRoute(qsizetype edge, qsizetype previousCount, SegmentIndex &index, const QList<QList<QPointF>> &routes)
{
    for (qsizetype s = 0; s + 1 < previousCount; ++s)
        registerSegment(edge, s, index, {});
    // Filings of segments beyond the old count (none expected) go as well.
    if (edge >= 0 && edge < index.registered.size())
        for (qsizetype s = 0; s < index.registered[edge].size(); ++s)
            if (index.registered[edge][s])
                registerSegment(edge, s, index, {});
    if (edge >= 0 && edge < routes.size())
        for (qsizetype s = 0; s + 1 < routes[edge].size(); ++s)
            registerSegment(edge, s, index, routes);
}

double parallelOverlap(const QPointF &a0, const QPointF &a1, const QPointF &b0, const QPointF &b1)
{
    const bool ah = std::abs(a0.y() - a1.y()) < 0.5;
    const bool bh = std::abs(b0.y() - b1.y()) < 0.5;
    if (ah && bh && std::abs(a0.y() - b0.y()) < 1)
        return std::min(std::max(a0.x(), a1.x()), std::max(b0.x(), b1.x()))
               - std::max(std::min(a0.x(), a1.x()), std::min(b0.x(), b1.x()));
    const bool av = std::abs(a0.x() - a1.x()) < 0.5;
    const bool bv = std::abs(b0.x() - b1.x()) < 0.5;
    if (av && bv && std::abs(a0.x() - b0.x()) < 1)
        return std::min(std::max(a0.y(), a1.y()), std::max(b0.y(), b1.y()))
               - std::max(std::min(a0.y(), a1.y()), std::min(b0.y(), b1.y()));
    return 0;
}

double overlapTolerance(const QList<QPointF> &a, const QList<QPointF> &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 8;
    for (const QPointF &p : {a.first(), a.last()})
        for (const QPointF &q : {b.first(), b.last()}) {
            const double dx = p.x() - q.x();
            const double dy = p.y() - q.y();
            if (dx * dx + dy * dy < 1)
                return 8;
        }
    return 0.5;
}

QList<SegmentRef> conflictingSegments(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                                   const SegmentIndex &index)
{
    QList<SegmentRef> out;
    if (edge < 0 || edge >= routes.size() || segment < 0 || segment + 1 >= routes[edge].size())
        return out;
    const auto &route = routes[edge];
    const auto line = segmentLine(route[segment], route[segment + 1]);
    if (!line)
        return out;
    const Orientation o = orientation(route[segment], route[segment + 1]);
    for (qint64 at = line->at - 1; at <= line->at + 1; ++at) {
        const auto it = index.lines.constFind(Line{line->horizontal, at});
        if (it == index.lines.constEnd())
            continue;
        for (const SegmentRef &s : *it) {
            if (s.edge == edge)
                continue;
            const auto &other = routes[s.edge];
            if (s.index + 1 >= other.size())
                continue;
            const double overlap = overlapOn(o, route[segment], route[segment + 1], other[s.index], other[s.index + 1]);
            // The tolerance (0.5 or 8) only decides between those bounds.
            if (overlap > 8 || (overlap > 0.5 && overlap > overlapTolerance(route, other)))
                out.append(s);
        }
    }
    if (out.size() < 2)
        return out;
    std::stable_sort(out.begin(), out.end(), [](const SegmentRef &a, const SegmentRef &b) {
        return std::tie(a.edge, a.index) < std::tie(b.edge, b.index);
    });
    return out;
}

QList<std::pair<double, double>> segmentOverlaps(qsizetype edge, qsizetype segment, const QList<QPointF> &route,
                                                 const SegmentIndex &index,
                                                 const QList<QList<QPointF>> &routes)
{
    QList<std::pair<double, double>> out;
    if (route.size() < 2)
        return out;
    const qsizetype first = std::max<qsizetype>(segment - 1, 0);
    const qsizetype last = std::min<qsizetype>(route.size() - 2, segment + 1);
    for (qsizetype k = first; k <= last; ++k) {
        const auto line = segmentLine(route[k], route[k + 1]);
        if (!line)
            continue;
        const Orientation o = orientation(route[k], route[k + 1]);
        for (qint64 at = line->at - 1; at <= line->at + 1; ++at) {
            const auto it = index.lines.constFind(Line{line->horizontal, at});
            if (it == index.lines.constEnd())
                continue;
            for (const SegmentRef &s : *it) {
                if (s.edge == edge)
                    continue;
                const auto &other = routes[s.edge];
                if (s.index + 1 >= other.size())
                    continue;
                const double overlap = overlapOn(o, route[k], route[k + 1], other[s.index], other[s.index + 1]);
                if (overlap > 0.5)
                    out.append({overlap, overlapTolerance(route, other)});
            }
        }
    }
    return out;
}

SegmentMove liftEndSegment(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                           const QSet<qsizetype> &anchored, const QList<QRectF> &nodeFrames, double d)
{
    using K = SegmentMove::Kind;
    const auto &P = routes[edge];
    const qsizetype n = P.size();
    if (n < 3 || anchored.contains(edge) || !(segment == 0 || segment == n - 2))
        return {};
    const Orientation o = orientation(P[segment], P[segment + 1]);
    if (o == Orientation::none)
        return {};
    const bool lastSegment = segment == n - 2;
    const QPointF E = lastSegment ? P.last() : P.first();
    std::optional<QRectF> side;
    for (const auto &raw : nodeFrames) {
        const QRectF f = G::standardized(raw);
        const double c = acrossOf(E, o);
        const double a = alongOf(E, o);
        const double lo = o == Orientation::horizontal ? G::minY(f) : G::minX(f);
        const double hi = o == Orientation::horizontal ? G::maxY(f) : G::maxX(f);
        const double a0 = o == Orientation::horizontal ? G::minX(f) : G::minY(f);
        const double a1 = o == Orientation::horizontal ? G::maxX(f) : G::maxY(f);
        if ((std::abs(c - lo) < 0.5 || std::abs(c - hi) < 0.5) && a >= a0 - 0.5 && a <= a1 + 0.5) {
            side = f;
            break;
        }
    }
    if (!side)
        return {};
    const QPointF moved = across(E, o, d);
    if (const auto inner = G::inset(*side, 0.5, 0.5); inner && G::contains(*inner, moved))
        return {K::blockedThisWay, {}, 0};
    if (lastSegment) {
        const QPointF Q = across(P[n - 2], o, d);
        if (!keepsDirection(acrossOf(Q, o) - acrossOf(P[n - 3], o), acrossOf(P[n - 2], o) - acrossOf(P[n - 3], o)))
            return {K::blockedThisWay, {}, 0};
        QList<QPointF> route = P.mid(0, n - 2);
        route << Q << moved << E;
        return {K::moved, route, n - 2};
    }
    const QPointF Q = across(P[1], o, d);
    if (!keepsDirection(acrossOf(Q, o) - acrossOf(P[2], o), acrossOf(P[1], o) - acrossOf(P[2], o)))
        return {K::blockedThisWay, {}, 0};
    QList<QPointF> route{E, moved, Q};
    route.append(P.mid(2));
    return {K::moved, route, 1};
}

SegmentMove slidePort(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                      const QSet<qsizetype> &anchored, const QList<QRectF> &nodeFrames,
                      const QList<QRectF> &diamonds, double d, double step, const QSet<qsizetype> &invisible)
{
    using K = SegmentMove::Kind;
    const auto &P = routes[edge];
    const qsizetype n = P.size();
    if (n < 4 || anchored.contains(edge) || nodeFrames.isEmpty() || !(segment == 0 || segment == n - 2))
        return {};
    const Orientation o = orientation(P[segment], P[segment + 1]);
    if (o == Orientation::none)
        return {};
    const bool lastSegment = segment == n - 2;
    const qsizetype fi = lastSegment ? n - 1 : 0;
    const qsizetype di = lastSegment ? n - 2 : 1;
    const qsizetype gi = lastSegment ? n - 3 : 2;
    const QPointF E = P[fi];
    // The side runs across the segment: along the side is the segment's across axis.
    std::optional<QRectF> frame;
    for (const auto &raw : nodeFrames) {
        const QRectF f = G::standardized(raw);
        const double c = alongOf(E, o);
        const double v = acrossOf(E, o);
        const double lo = o == Orientation::horizontal ? G::minX(f) : G::minY(f);
        const double hi = o == Orientation::horizontal ? G::maxX(f) : G::maxY(f);
        const double a0 = o == Orientation::horizontal ? G::minY(f) : G::minX(f);
        const double a1 = o == Orientation::horizontal ? G::maxY(f) : G::maxX(f);
        if ((std::abs(c - lo) < 0.5 || std::abs(c - hi) < 0.5) && v > a0 && v < a1) {
            frame = f;
            break;
        }
    }
    if (!frame)
        return {};
    if (inGrown(E, diamonds))
        return {K::blockedBothWays, {}, 0};
    const double v = acrossOf(E, o);
    const double a = o == Orientation::horizontal ? G::minY(*frame) : G::minX(*frame);
    const double b = o == Orientation::horizontal ? G::maxY(*frame) : G::maxX(*frame);
    const double v2 = v + d;
    const double m = std::min((b - a) * 0.25, 8.0);
    if (std::abs(d) > step || v2 < a + m || v2 > b - m)
        return {K::blockedThisWay, {}, 0};
    const double sideLine = alongOf(E, o);
    const double lo = std::min(v, v2) - 0.5;
    const double hi = std::max(v, v2) + 0.5;
    for (qsizetype f = 0; f < routes.size(); ++f) {
        if (f == edge || invisible.contains(f) || routes[f].isEmpty())
            continue;
        for (const QPointF &p : {routes[f].first(), routes[f].last()}) {
            const double pv = acrossOf(p, o);
            if (std::abs(alongOf(p, o) - sideLine) < 0.5 && std::abs(pv - v) > 0.5 && pv >= lo && pv <= hi)
                return {K::blockedThisWay, {}, 0};
        }
    }
    QList<QPointF> route = P;
    route[fi] = across(P[fi], o, d);
    route[di] = across(P[di], o, d);
    if (n == 4 && std::abs(acrossOf(route[di], o) - acrossOf(P[gi], o)) < 0.5)
        return {K::moved, lastSegment ? QList<QPointF>{P[0], route[fi]} : QList<QPointF>{route[fi], P[3]}, 0};
    if (!keepsDirection(acrossOf(route[di], o) - acrossOf(P[gi], o), acrossOf(P[di], o) - acrossOf(P[gi], o)))
        return {K::blockedThisWay, {}, 0};
    return {K::moved, route, segment};
}

namespace {

// An interior shift's kind and the two points it moves, without the moved route.
struct Shift
{
    SegmentMove::Kind kind = SegmentMove::Kind::notApplicable;
    QPointF a;
    QPointF b;
};

Shift shiftInteriorPoints(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                          const QSet<qsizetype> &anchored, const QList<QRectF> &diamonds, double d, double stub)
{
    using K = SegmentMove::Kind;
    const auto &P = routes[edge];
    const qsizetype n = P.size();
    const qsizetype s = segment;
    if (anchored.contains(edge) || s <= 0 || s + 2 >= n)
        return {K::blockedBothWays, {}, {}};
    const Orientation o = orientation(P[s], P[s + 1]);
    const Orientation other = o == Orientation::horizontal ? Orientation::vertical : Orientation::horizontal;
    if (o == Orientation::none || orientation(P[s - 1], P[s]) != other || orientation(P[s + 1], P[s + 2]) != other)
        return {K::blockedBothWays, {}, {}};
    const QPointF a = across(P[s], o, d);
    const QPointF b = across(P[s + 1], o, d);
    if (!keepsDirection(acrossOf(a, o) - acrossOf(P[s - 1], o), acrossOf(P[s], o) - acrossOf(P[s - 1], o))
        || !keepsDirection(acrossOf(b, o) - acrossOf(P[s + 2], o), acrossOf(P[s + 1], o) - acrossOf(P[s + 2], o)))
        return {K::blockedThisWay, {}, {}};
    if (s == 1 && !inGrown(P.first(), diamonds)) {
        const double before = G::distance(P[0], P[1]);
        const double after = G::distance(P[0], a);
        if (after < before && after < stub)
            return {K::blockedThisWay, {}, {}};
    }
    if (s + 2 == n - 1 && !inGrown(P.last(), diamonds)) {
        const double before = G::distance(P[n - 2], P[n - 1]);
        const double after = G::distance(b, P[n - 1]);
        if (after < before && after < stub)
            return {K::blockedThisWay, {}, {}};
    }
    return {K::moved, a, b};
}

// A route with points s and s + 1 replaced, read without copying it. An interior shift never
// moves the ends, so the ends are the base route's.
struct ShiftedRoute
{
    const QList<QPointF> &base;
    qsizetype s;
    QPointF a;
    QPointF b;
    qsizetype size() const { return base.size(); }
    QPointF operator[](qsizetype k) const { return k == s ? a : (k == s + 1 ? b : base[k]); }
    const QList<QPointF> &ends() const { return base; }
};

// A whole route as the same reading.
struct WholeRoute
{
    const QList<QPointF> &route;
    qsizetype size() const { return route.size(); }
    QPointF operator[](qsizetype k) const { return route[k]; }
    const QList<QPointF> &ends() const { return route; }
};

} // namespace

SegmentMove shiftInteriorSegment(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                                 const QSet<qsizetype> &anchored, const QList<QRectF> &diamonds, double d,
                                 double stub)
{
    const Shift shift = shiftInteriorPoints(edge, segment, routes, anchored, diamonds, d, stub);
    if (shift.kind != SegmentMove::Kind::moved)
        return {shift.kind, {}, 0};
    QList<QPointF> route = routes[edge];
    route[segment] = shift.a;
    route[segment + 1] = shift.b;
    return {SegmentMove::Kind::moved, route, segment};
}

namespace {

struct Resolver
{
    QList<QList<QPointF>> &routes;
    const SegmentIndex &index;
    const QSet<qsizetype> &anchored;
    const QSet<qsizetype> &invisible;
    const QList<QRectF> &nodeFrames;
    const QList<QRectF> &diamonds;
    const QList<QRectF> &shrunk;
    const PlacementGrid &shrunkGrid;
    double step;
    double stub;

    template<typename Route>
    bool hitsFrame(const Route &route, qsizetype g) const
    {
        const qsizetype first = std::max<qsizetype>(g - 1, 0);
        const qsizetype last = std::min<qsizetype>(route.size() - 2, g + 1);
        for (qsizetype k = first; k <= last; ++k) {
            const QPointF a = route[k];
            const QPointF b = route[k + 1];
            const QRectF box(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
                             std::abs(a.y() - b.y()));
            if (shrunkGrid.anyCandidate(box, [&](int c) { return G::intersects(box, shrunk[c]); }))
                return true;
        }
        return false;
    }

    // The score of a moved route (0 no overlap pairs near the moved segment, 1 pairs but no
    // conflicts, 2 fewer conflicts than the baseline), or nothing when it is not below
    // `better`. The same answer as counting every pair of `segmentOverlaps`, stopping as soon
    // as the result is known.
    template<typename Route>
    std::optional<int> scoreMove(qsizetype edge, qsizetype g, const Route &route, int baseline, int better) const
    {
        bool pairs = false;
        int conflicts = 0;
        const qsizetype first = std::max<qsizetype>(g - 1, 0);
        const qsizetype last = std::min<qsizetype>(route.size() - 2, g + 1);
        for (qsizetype k = first; k <= last; ++k) {
            const auto line = segmentLine(route[k], route[k + 1]);
            if (!line)
                continue;
            const Orientation o = orientation(route[k], route[k + 1]);
            for (qint64 at = line->at - 1; at <= line->at + 1; ++at) {
                const auto it = index.lines.constFind(Line{line->horizontal, at});
                if (it == index.lines.constEnd())
                    continue;
                for (const SegmentRef &s : *it) {
                    if (s.edge == edge)
                        continue;
                    const auto &other = routes[s.edge];
                    if (s.index + 1 >= other.size())
                        continue;
                    const double overlap = overlapOn(o, route[k], route[k + 1], other[s.index], other[s.index + 1]);
                    if (overlap <= 0.5)
                        continue;
                    pairs = true;
                    if (better <= 1)
                        return std::nullopt;
                    if (overlap > 8 || overlap > overlapTolerance(route.ends(), other)) {
                        ++conflicts;
                        if (better <= 2 || conflicts >= baseline)
                            return std::nullopt;
                    }
                }
            }
        }
        const int score = !pairs ? 0 : (conflicts == 0 ? 1 : 2);
        return score < better ? std::optional<int>(score) : std::nullopt;
    }

    std::optional<Found> resolve(const QList<SegmentRef> &candidates, const QList<double> &whole,
                                 const QList<double> &half) const
    {
        std::optional<Found> best;
        int bestScore = 3;
        for (const auto *ladder : {&whole, &half}) {
            if (ladder == &half && best && bestScore == 0)
                break;
            for (const SegmentRef &c : candidates) {
                const auto &current = routes[c.edge];
                if (c.index + 1 >= current.size())
                    continue;
                int baseline = 0;
                for (const auto &[overlap, tolerance] : segmentOverlaps(c.edge, c.index, current, index, routes))
                    baseline += overlap > tolerance ? 1 : 0;
                bool blockedPositive = false;
                bool blockedNegative = false;
                int mover = 0;  // not known yet, lift an end, slide a port, shift the interior
                for (double d : *ladder) {
                    if ((d > 0 && blockedPositive) || (d < 0 && blockedNegative))
                        continue;
                    // Whether lifting an end or sliding a port applies does not depend on the
                    // distance, so the first distance settles which way the segment moves.
                    SegmentMove move;
                    if (mover <= 1) {
                        move = liftEndSegment(c.edge, c.index, routes, anchored, nodeFrames, d);
                        if (move.kind != SegmentMove::Kind::notApplicable)
                            mover = 1;
                    }
                    if (mover == 0 || mover == 2) {
                        move = slidePort(c.edge, c.index, routes, anchored, nodeFrames, diamonds, d, step, invisible);
                        if (move.kind != SegmentMove::Kind::notApplicable)
                            mover = 2;
                    }
                    // An interior shift is scored on the route as read with its two points moved;
                    // the moved route is made only for a move kept.
                    Shift shift;
                    if (mover == 0 || mover == 3) {
                        shift = shiftInteriorPoints(c.edge, c.index, routes, anchored, diamonds, d, stub);
                        move.kind = shift.kind;
                        move.moved = c.index;
                        mover = 3;
                    }
                    if (move.kind == SegmentMove::Kind::blockedThisWay) {
                        (d > 0 ? blockedPositive : blockedNegative) = true;
                        continue;
                    }
                    if (move.kind == SegmentMove::Kind::blockedBothWays) {
                        blockedPositive = blockedNegative = true;
                        continue;
                    }
                    if (move.kind != SegmentMove::Kind::moved)
                        continue;
                    std::optional<int> score;
                    if (shift.kind == SegmentMove::Kind::moved) {
                        const ShiftedRoute shifted{current, c.index, shift.a, shift.b};
                        score = scoreMove(c.edge, move.moved, shifted, baseline, bestScore);
                        if (!score || hitsFrame(shifted, move.moved))
                            continue;
                        move.route = current;
                        move.route[c.index] = shift.a;
                        move.route[c.index + 1] = shift.b;
                    } else {
                        score = scoreMove(c.edge, move.moved, WholeRoute{move.route}, baseline, bestScore);
                        if (!score || hitsFrame(WholeRoute{move.route}, move.moved))
                            continue;
                    }
                    if (*score == 0)
                        return Found{c.edge, move.route, move.moved};
                    best = Found{c.edge, move.route, move.moved};
                    bestScore = *score;
                }
            }
        }
        return best;
    }
};

} // namespace

QList<std::pair<SegmentRef, SegmentRef>> conflictingPairs(const QList<QList<QPointF>> &routes,
                                                          const SegmentIndex &index)
{
    // Filed segments sorted by line, each paired with those on its line and the next: conflict
    // is symmetric, so sorting the pairs gives the order of asking every segment in turn.
    struct Filed
    {
        Line line;
        qsizetype edge;
        qsizetype segment;
    };
    std::vector<Filed> filed;
    for (qsizetype e = 0; e < index.registered.size() && e < routes.size(); ++e)
        for (qsizetype s = 0; s < index.registered[e].size(); ++s)
            if (const auto &line = index.registered[e][s]; line && s + 1 < routes[e].size())
                filed.push_back({*line, e, s});
    std::sort(filed.begin(), filed.end(), [](const Filed &a, const Filed &b) {
        return a.line.horizontal != b.line.horizontal ? a.line.horizontal < b.line.horizontal
                                                      : a.line.at < b.line.at;
    });
    QList<std::pair<SegmentRef, SegmentRef>> out;
    for (size_t p = 0; p < filed.size(); ++p) {
        const Filed &x = filed[p];
        const auto &route = routes[x.edge];
        const Orientation o = x.line.horizontal ? Orientation::horizontal : Orientation::vertical;
        for (size_t q = p + 1; q < filed.size(); ++q) {
            const Filed &y = filed[q];
            if (y.line.horizontal != x.line.horizontal || y.line.at > x.line.at + 1)
                break;
            if (y.edge == x.edge)
                continue;
            const auto &other = routes[y.edge];
            const double overlap =
                overlapOn(o, route[x.segment], route[x.segment + 1], other[y.segment], other[y.segment + 1]);
            if (overlap > 8 || (overlap > 0.5 && overlap > overlapTolerance(route, other))) {
                const SegmentRef a{x.edge, x.segment};
                const SegmentRef b{y.edge, y.segment};
                out.append(x.edge < y.edge ? std::pair{a, b} : std::pair{b, a});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        return std::tie(a.first.edge, a.first.index, a.second.edge, a.second.index)
               < std::tie(b.first.edge, b.first.index, b.second.edge, b.second.index);
    });
    return out;
}

void separateOverlappingSegments(QList<QList<QPointF>> &routes, const QSet<qsizetype> &anchored,
                                 const QSet<qsizetype> &invisible, const QList<QRectF> &nodeFrames,
                                 const QList<QRectF> &diamonds, double step, double stub)
{
    SegmentIndex index;
    long long budget = 0;
    for (const auto &route : routes)
        budget += std::max<qsizetype>(route.size() - 1, 0);
    // Each visible segment's line first; the first conflicts need no more.
    index.registered.resize(routes.size());
    for (qsizetype e = 0; e < routes.size(); ++e) {
        if (invisible.contains(e) || routes[e].size() < 2)
            continue;
        auto &lines = index.registered[e];
        lines.resize(routes[e].size() - 1);
        for (qsizetype s = 0; s + 1 < routes[e].size(); ++s)
            lines[s] = segmentLine(routes[e][s], routes[e][s + 1]);
    }
    budget *= 4;
    QList<Conflict> conflicts;
    for (const auto &[first, second] : conflictingPairs(routes, index))
        conflicts.append({first.edge, first.index, second.edge, second.index});
    // Without a conflict nothing moves: the segments are filed by line, and the node grid
    // made, only when something will.
    if (conflicts.isEmpty() || budget <= 0)
        return;
    index.lines.reserve(budget / 4);
    for (qsizetype e = 0; e < index.registered.size(); ++e)
        for (qsizetype s = 0; s < index.registered[e].size(); ++s)
            if (const auto &line = index.registered[e][s]) {
                auto &filed = index.lines[*line];
                if (filed.capacity() == 0)
                    filed.reserve(4);
                filed.append(SegmentRef{e, s});
            }
    QList<QRectF> shrunk;
    shrunk.reserve(nodeFrames.size());
    for (const auto &f : nodeFrames)
        shrunk.append(G::insetClamped(G::standardized(f), 1, 1));
    const PlacementGrid grid = PlacementGrid::fromRects(shrunk);
    QList<double> whole, half;
    for (int k = 1; k <= 16; ++k)
        whole << k * step << -k * step;
    for (int k = 0; k <= 15; ++k)
        half << (k + 0.5) * step << -(k + 0.5) * step;
    const Resolver resolver{routes, index, anchored, invisible, nodeFrames, diamonds, shrunk, grid, step, stub};
    for (qsizetype c = 0; c < conflicts.size() && budget > 0; ++c, --budget) {
        const Conflict k = conflicts[c];
        const auto &ra = routes[k.a];
        const auto &rb = routes[k.b];
        if (k.i + 1 >= ra.size() || k.j + 1 >= rb.size())
            continue;
        if (!(overlapTolerance(ra, rb) < parallelOverlap(ra[k.i], ra[k.i + 1], rb[k.j], rb[k.j + 1])))
            continue;
        QList<SegmentRef> candidates;
        candidates.reserve(6);
        candidates.append({k.b, k.j});
        candidates.append({k.a, k.i});
        if (k.j >= 1)
            candidates.append({k.b, k.j - 1});
        if (k.j + 2 < rb.size())
            candidates.append({k.b, k.j + 1});
        if (k.i >= 1)
            candidates.append({k.a, k.i - 1});
        if (k.i + 2 < ra.size())
            candidates.append({k.a, k.i + 1});
        const auto found = resolver.resolve(candidates, whole, half);
        if (!found)
            continue;
        const qsizetype before = routes[found->edge].size();
        routes[found->edge] = found->route;
        const qsizetype count = found->route.size();
        const qsizetype first = std::max<qsizetype>(found->moved - 1, 0);
        const qsizetype last = std::min<qsizetype>(count - 2, found->moved + 1);
        if (count == before) {
            for (qsizetype s = first; s <= last; ++s)
                registerSegment(found->edge, s, index, routes);
        } else {
            registerRoute(found->edge, before, index, routes);
        }
        for (qsizetype m = first; m <= last; ++m)
            for (const SegmentRef &other : conflictingSegments(found->edge, m, routes, index))
                conflicts.append({std::min(found->edge, other.edge),
                                  found->edge < other.edge ? m : other.index,
                                  std::max(found->edge, other.edge),
                                  found->edge < other.edge ? other.index : m});
    }
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
