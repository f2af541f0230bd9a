#include "ZuvedovIdovev/layout/sharedrunrepair.h"

#include "ZuvedovIdovev/layout/overlapseparation.h"
#include "ZuvedovIdovev/layout/placementgrid.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

using Routes = QList<QList<QPointF>>;

// 0: horizontal, 1: vertical, -1: neither (slanted or too short).
int orientationOf(const QPointF &a, const QPointF &b)
{
    const double dx = std::abs(a.x() - b.x());
    const double dy = std::abs(a.y() - b.y());
    if (dy < 0.5 && dx >= 0.5)
        return 0;
    if (dx < 0.5 && dy >= 0.5)
        return 1;
    return -1;
}

bool inAnyGrown(const QPointF &p, const QList<QRectF> &frames)
{
    for (const QRectF &f : frames)
        if (p.x() >= f.left() - 1 && p.x() <= f.right() + 1 && p.y() >= f.top() - 1 && p.y() <= f.bottom() + 1)
            return true;
    return false;
}

// Ends within 2 points, one of them an arrow tip, outside a diamond (whose vertex ends share).
bool endsMeet(const QPointF &p, bool pLast, const QPointF &q, bool qLast, const QList<QRectF> &diamonds)
{
    return (pLast || qLast) && std::hypot(p.x() - q.x(), p.y() - q.y()) < 2 && !inAnyGrown(p, diamonds);
}

// The segments of the routes filed by line (orientation and whole coordinate) and their ends by
// 4-point cell, so that a route meets only what lies near it.
class RunIndex
{
public:
    // One filed run: its route and segment, its line's coordinate and its extent along it.
    struct Entry
    {
        qsizetype route = 0;
        qsizetype segment = 0;
        double at = 0;
        double lo = 0;
        double hi = 0;
    };

    RunIndex(const Routes &routes, const QSet<qsizetype> &ignored) : m_routes(routes), m_ignored(ignored)
    {
        for (qsizetype e = 0; e < routes.size(); ++e)
            add(e);
    }

    void replace(qsizetype e, const QList<QPointF> &previous)
    {
        remove(e, previous);
        add(e);
    }

    struct Hit
    {
        qsizetype segment = 0; // in the route asked about
        qsizetype route = 0;
        qsizetype otherSegment = 0; // for meeting ends, the other route's end segment
    };

    // Runs of other routes alongside the route's runs, closer than `clearance` but not on them.
    int near(qsizetype e, const QList<QPointF> &route, double clearance) const
    {
        int count = 0;
        for (qsizetype k = 0; k + 1 < route.size(); ++k) {
            const int o = orientationOf(route[k], route[k + 1]);
            if (o < 0)
                continue;
            const double c = o == 0 ? route[k].y() : route[k].x();
            const qint64 line = qint64(std::floor(c));
            for (qint64 at = line - qint64(clearance) - 1; at <= line + qint64(clearance) + 1; ++at) {
                const auto found = m_lines.constFind(key(o, at));
                if (found == m_lines.cend())
                    continue;
                const double a0 = o == 0 ? route[k].x() : route[k].y();
                const double a1 = o == 0 ? route[k + 1].x() : route[k + 1].y();
                for (const Entry &entry : *found) {
                    if (entry.route == e)
                        continue;
                    const double d = std::abs(entry.at - c);
                    if (d < 1 || d >= clearance)
                        continue;
                    if (std::min(std::max(a0, a1), entry.hi) - std::max(std::min(a0, a1), entry.lo) > 2)
                        ++count;
                }
            }
        }
        return count;
    }

    // Shared runs of `route`, standing for route `e`, with every other route; the search stops
    // once `limit` are found.
    QList<Hit> hits(qsizetype e, const QList<QPointF> &route, const QList<QRectF> &diamonds,
                    qsizetype limit = std::numeric_limits<qsizetype>::max()) const
    {
        QList<Hit> out;
        for (qsizetype k = 0; k + 1 < route.size() && out.size() < limit; ++k) {
            const int o = orientationOf(route[k], route[k + 1]);
            if (o < 0)
                continue;
            const double c = o == 0 ? route[k].y() : route[k].x();
            const qint64 line = qint64(std::floor(c));
            const double a0 = o == 0 ? route[k].x() : route[k].y();
            const double a1 = o == 0 ? route[k + 1].x() : route[k + 1].y();
            const double lo = std::min(a0, a1);
            const double hi = std::max(a0, a1);
            for (qint64 at = line - 1; at <= line + 1; ++at) {
                const auto found = m_lines.constFind(key(o, at));
                if (found == m_lines.cend())
                    continue;
                for (const Entry &entry : *found) {
                    if (entry.route == e || std::abs(entry.at - c) >= 1)
                        continue;
                    // The same measure as parallelOverlap against the same allowance as
                    // overlapTolerance, the allowance looked up only when it matters.
                    const double overlap = std::min(hi, entry.hi) - std::max(lo, entry.lo);
                    if (overlap <= 0.5 || (overlap <= 8 && overlapTolerance(route, m_routes[entry.route]) >= overlap))
                        continue;
                    out.append({k, entry.route, entry.segment});
                }
            }
        }
        if (route.size() >= 2) {
            for (const bool last : {false, true}) {
                const QPointF p = last ? route.last() : route.first();
                const qsizetype segment = last ? route.size() - 2 : 0;
                const qint64 cx = qint64(std::floor(p.x() / 4));
                const qint64 cy = qint64(std::floor(p.y() / 4));
                for (qint64 x = cx - 1; x <= cx + 1; ++x)
                    for (qint64 y = cy - 1; y <= cy + 1; ++y) {
                        const auto found = m_ends.constFind({x, y});
                        if (found == m_ends.cend())
                            continue;
                        for (const auto &[f, otherLast] : *found) {
                            if (f == e)
                                continue;
                            const auto &other = m_routes[f];
                            const QPointF q = otherLast ? other.last() : other.first();
                            if (endsMeet(p, last, q, otherLast, diamonds))
                                out.append({segment, f, otherLast ? other.size() - 2 : 0});
                        }
                    }
            }
        }
        return out;
    }

    // Whether another route than `e` ends on the line through `from` and `to` (a run along x when
    // `alongX`), between them, other than at `from`.
    bool endBetween(qsizetype e, const QPointF &from, const QPointF &to, bool alongX) const
    {
        const QRectF span = QRectF(from, to).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        for (qint64 x = qint64(std::floor(span.left() / 4)); x <= qint64(std::floor(span.right() / 4)); ++x)
            for (qint64 y = qint64(std::floor(span.top() / 4)); y <= qint64(std::floor(span.bottom() / 4)); ++y) {
                const auto found = m_ends.constFind({x, y});
                if (found == m_ends.cend())
                    continue;
                for (const auto &[f, last] : *found) {
                    if (f == e)
                        continue;
                    const QPointF p = last ? m_routes[f].last() : m_routes[f].first();
                    const double onLine = alongX ? std::abs(p.y() - from.y()) : std::abs(p.x() - from.x());
                    const double away = alongX ? std::abs(p.x() - from.x()) : std::abs(p.y() - from.y());
                    if (onLine < 0.5 && away > 0.5 && span.contains(p))
                        return true;
                }
            }
        return false;
    }

private:
    static quint64 key(int orientation, qint64 at) { return (quint64(at) << 1) | quint64(orientation); }

    void add(qsizetype e)
    {
        if (m_ignored.contains(e))
            return;
        const auto &route = m_routes[e];
        if (route.size() < 2)
            return;
        for (qsizetype k = 0; k + 1 < route.size(); ++k) {
            const int o = orientationOf(route[k], route[k + 1]);
            if (o < 0)
                continue;
            const double at = o == 0 ? route[k].y() : route[k].x();
            const double a0 = o == 0 ? route[k].x() : route[k].y();
            const double a1 = o == 0 ? route[k + 1].x() : route[k + 1].y();
            m_lines[key(o, qint64(std::floor(at)))].append({e, k, at, std::min(a0, a1), std::max(a0, a1)});
        }
        for (const bool last : {false, true}) {
            const QPointF p = last ? route.last() : route.first();
            m_ends[{qint64(std::floor(p.x() / 4)), qint64(std::floor(p.y() / 4))}].append({e, last});
        }
    }

    void remove(qsizetype e, const QList<QPointF> &route)
    {
        if (m_ignored.contains(e) || route.size() < 2)
            return;
        for (qsizetype k = 0; k + 1 < route.size(); ++k) {
            const int o = orientationOf(route[k], route[k + 1]);
            if (o < 0)
                continue;
            auto found = m_lines.find(key(o, qint64(std::floor(o == 0 ? route[k].y() : route[k].x()))));
            if (found != m_lines.end())
                found->removeIf([e, k](const Entry &entry) { return entry.route == e && entry.segment == k; });
        }
        for (const bool last : {false, true}) {
            const QPointF p = last ? route.last() : route.first();
            auto found = m_ends.find({qint64(std::floor(p.x() / 4)), qint64(std::floor(p.y() / 4))});
            if (found != m_ends.end())
                found->removeAll(std::pair<qsizetype, bool>{e, last});
        }
    }

    const Routes &m_routes;
    const QSet<qsizetype> &m_ignored;
    QHash<quint64, QList<Entry>> m_lines;
    QHash<std::pair<qint64, qint64>, QList<std::pair<qsizetype, bool>>> m_ends;
};

// How far the route runs inside node frames (each shrunk by 2), counted per segment and frame.
int frameHits(const QList<QPointF> &route, const QList<QRectF> &frames, const PlacementGrid &grid)
{
    int hits = 0;
    for (qsizetype k = 0; k + 1 < route.size(); ++k) {
        const QRectF span = QRectF(route[k], route[k + 1]).normalized();
        for (const int item : grid.candidates(span.adjusted(-1, -1, 1, 1))) {
            const QRectF inner = frames[item].adjusted(2, 2, -2, -2);
            if (inner.width() <= 0 || inner.height() <= 0)
                continue;
            const double x0 = std::max(span.left(), inner.left());
            const double x1 = std::min(span.right(), inner.right());
            const double y0 = std::max(span.top(), inner.top());
            const double y1 = std::min(span.bottom(), inner.bottom());
            if (x1 - x0 >= 0 && y1 - y0 >= 0 && std::max(x1 - x0, y1 - y0) > 1)
                ++hits;
        }
    }
    return hits;
}

// Consecutive repeated points and points inside straight runs go.
QList<QPointF> tidied(const QList<QPointF> &route)
{
    QList<QPointF> out;
    for (const QPointF &p : route) {
        if (!out.isEmpty() && std::abs(out.last().x() - p.x()) < 0.01 && std::abs(out.last().y() - p.y()) < 0.01)
            continue;
        if (out.size() >= 2) {
            const QPointF &a = out[out.size() - 2];
            const QPointF &b = out.last();
            if ((std::abs(a.x() - b.x()) < 0.01 && std::abs(b.x() - p.x()) < 0.01)
                || (std::abs(a.y() - b.y()) < 0.01 && std::abs(b.y() - p.y()) < 0.01))
                out.removeLast();
        }
        out.append(p);
    }
    return out;
}

class Repair
{
public:
    Repair(Routes &routes, const QSet<qsizetype> &fixed, const QSet<qsizetype> &ignored, const QList<QRectF> &frames,
           const QList<QRectF> &diamonds, const SharedRunOptions &options)
        : m_routes(routes), m_fixed(fixed), m_ignored(ignored), m_frames(frames), m_diamonds(diamonds),
          m_options(options), m_grid(PlacementGrid::fromRects(frames)), m_index(routes, ignored)
    {
        for (double d = options.step; d <= options.reach + 1e-9; d += options.step) {
            m_ladder.append(d);
            m_ladder.append(-d);
        }
        qsizetype segments = 0;
        for (const auto &route : routes)
            segments += std::max<qsizetype>(route.size() - 1, 0);
        m_budget = 1000 + 2 * segments;
    }

    void run()
    {
        // The first sweep looks at every route, later ones only at the routes the sweep before
        // moved: what no move helped stays as it is unless something next to it changes.
        QList<qsizetype> check;
        for (qsizetype e = 0; e < m_routes.size(); ++e)
            check.append(e);
        for (int sweep = 0; sweep < 6 && !check.isEmpty(); ++sweep) {
            QList<SharedRun> found;
            QSet<std::pair<qsizetype, qsizetype>> seen;
            for (const qsizetype e : std::as_const(check)) {
                if (m_ignored.contains(e) || std::as_const(m_routes)[e].size() < 2)
                    continue;
                for (const auto &hit : m_index.hits(e, std::as_const(m_routes)[e], m_diamonds)) {
                    const SharedRun run = hit.route > e ? SharedRun{e, hit.segment, hit.route, hit.otherSegment}
                                                        : SharedRun{hit.route, hit.otherSegment, e, hit.segment};
                    if (!seen.contains({run.first, run.second}) || hit.route > e) {
                        seen.insert({run.first, run.second});
                        found.append(run);
                    }
                }
            }
            QSet<qsizetype> moved;
            for (const SharedRun &run : std::as_const(found)) {
                if (m_budget <= 0)
                    return;
                for (const auto &[e, s] : {std::pair{run.second, run.secondSegment}, std::pair{run.first, run.firstSegment}}) {
                    if (m_fixed.contains(e) || s + 1 >= std::as_const(m_routes)[e].size())
                        continue;
                    if (improve(e, s)) {
                        moved.insert(e);
                        break;
                    }
                }
            }
            check = moved.values();
            std::sort(check.begin(), check.end());
        }
    }

private:
    struct Score
    {
        qsizetype shared = 0;
        int hits = 0;
        int near = 0; // runs moved off another one should not end up right beside it
        double moved = 0;
        bool operator<(const Score &o) const
        {
            return std::tie(shared, hits, near, moved) < std::tie(o.shared, o.hits, o.near, o.moved);
        }
    };

    // What a route stands at now: its shared runs and the node frames it runs through.
    Score current(qsizetype e, const QList<QPointF> &route)
    {
        --m_budget;
        return {m_index.hits(e, route, m_diamonds).size(), frameHits(route, m_frames, m_grid), 0, 0};
    }

    bool onDiamond(const QPointF &p) const { return inAnyGrown(p, m_diamonds); }

    // Points s and s + 1 of an inner segment moved by d across it, or nothing when a neighbour
    // would turn round, vanish, or leave an end run too short.
    std::optional<QList<QPointF>> shifted(const QList<QPointF> &route, qsizetype s, double d) const
    {
        const qsizetype n = route.size();
        if (s <= 0 || s + 2 >= n)
            return std::nullopt;
        const int o = orientationOf(route[s], route[s + 1]);
        if (o < 0)
            return std::nullopt;
        QList<QPointF> out = route;
        const auto across = [o](const QPointF &p) { return o == 0 ? p.y() : p.x(); };
        for (const qsizetype i : {s, s + 1})
            out[i] = o == 0 ? QPointF(out[i].x(), out[i].y() + d) : QPointF(out[i].x() + d, out[i].y());
        for (const auto &[moved, anchor] : {std::pair{s, s - 1}, std::pair{s + 1, s + 2}}) {
            const double before = across(route[moved]) - across(route[anchor]);
            const double after = across(out[moved]) - across(out[anchor]);
            if (std::abs(after) < 2 || (before > 0) != (after > 0))
                return std::nullopt;
            const bool endRun = anchor == 0 || anchor == n - 1;
            if (endRun && !onDiamond(route[anchor]) && std::abs(after) < std::abs(before)
                && std::abs(after) < m_options.stub)
                return std::nullopt;
        }
        return out;
    }

    // Whether route e's end may slide from `end` to `moved` along the side of its node (across an
    // end run of orientation o): off a diamond's tip, a quarter of the side (at most 8) from its
    // corners, and over no other route's end.
    bool endSlides(qsizetype e, const QPointF &end, const QPointF &moved, int o) const
    {
        if (onDiamond(end))
            return false;
        for (const int item : m_grid.candidates(QRectF(end - QPointF(1, 1), QSizeF(2, 2)))) {
            const QRectF &f = m_frames[item];
            const bool on = o == 1 ? (std::abs(end.y() - f.top()) < 0.5 || std::abs(end.y() - f.bottom()) < 0.5)
                                         && end.x() >= f.left() - 0.5 && end.x() <= f.right() + 0.5
                                   : (std::abs(end.x() - f.left()) < 0.5 || std::abs(end.x() - f.right()) < 0.5)
                                         && end.y() >= f.top() - 0.5 && end.y() <= f.bottom() + 0.5;
            if (!on)
                continue;
            const double lo = o == 1 ? f.left() : f.top();
            const double hi = o == 1 ? f.right() : f.bottom();
            const double margin = std::min((hi - lo) * 0.25, 8.0);
            const double at = o == 1 ? moved.x() : moved.y();
            if (at < lo + margin || at > hi - margin)
                return false;
            // Never over another route's end on the same side.
            return !m_index.endBetween(e, end, moved, o == 1);
        }
        return false;
    }

    // A straight two-point route becomes a step whose ends slide by d1 and d2 along their sides.
    std::optional<QList<QPointF>> split(qsizetype e, const QList<QPointF> &route, double d1, double d2) const
    {
        if (route.size() != 2)
            return std::nullopt;
        const int o = orientationOf(route[0], route[1]);
        if (o < 0)
            return std::nullopt;
        const auto slide = [o](const QPointF &p, double d) {
            return o == 1 ? QPointF(p.x() + d, p.y()) : QPointF(p.x(), p.y() + d);
        };
        const QPointF a = slide(route[0], d1);
        const QPointF b = slide(route[1], d2);
        if ((d1 != 0 && !endSlides(e, route[0], a, o)) || (d2 != 0 && !endSlides(e, route[1], b, o)))
            return std::nullopt;
        const QPointF mid = (route[0] + route[1]) / 2;
        const QPointF p1 = o == 1 ? QPointF(a.x(), mid.y()) : QPointF(mid.x(), a.y());
        const QPointF p2 = o == 1 ? QPointF(b.x(), mid.y()) : QPointF(mid.x(), b.y());
        const double run = o == 1 ? std::abs(mid.y() - route[0].y()) : std::abs(mid.x() - route[0].x());
        if (run < m_options.stub) // the step's end runs would hook
            return std::nullopt;
        return tidied({a, p1, p2, b});
    }

    // The end of segment s (the first or the last) slid by d along the side of its node, with its
    // neighbour; a two-point route slides both ends.
    std::optional<QList<QPointF>> slid(qsizetype e, const QList<QPointF> &route, qsizetype s, double d) const
    {
        const qsizetype n = route.size();
        if (n < 2 || (s != 0 && s != n - 2))
            return std::nullopt;
        const int o = orientationOf(route[s], route[s + 1]);
        if (o < 0)
            return std::nullopt;
        const auto slide = [&](const QPointF &p) {
            return o == 1 ? QPointF(p.x() + d, p.y()) : QPointF(p.x(), p.y() + d);
        };
        const auto onSide = [&](const QPointF &end, const QPointF &moved) { return endSlides(e, end, moved, o); };
        QList<QPointF> out = route;
        if (n == 2) {
            out[0] = slide(route[0]);
            out[1] = slide(route[1]);
            if (!onSide(route[0], out[0]) || !onSide(route[1], out[1]))
                return std::nullopt;
            return out;
        }
        const qsizetype end = s == 0 ? 0 : n - 1;
        const qsizetype neighbour = s == 0 ? 1 : n - 2;
        const qsizetype next = s == 0 ? 2 : n - 3;
        if (!onSide(route[end], slide(route[end])))
            return std::nullopt;
        out[end] = slide(route[end]);
        out[neighbour] = slide(route[neighbour]);
        const auto along = [o](const QPointF &p) { return o == 1 ? p.x() : p.y(); };
        const double before = along(route[neighbour]) - along(route[next]);
        const double after = along(out[neighbour]) - along(out[next]);
        if (std::abs(after) < 0.5 && n == 4)
            return tidied(out); // the middle run vanishes: one straight line
        if (std::abs(after) < 2 || (before > 0) != (after > 0))
            return std::nullopt;
        const bool endRun = next == 0 || next == n - 1;
        if (endRun && !onDiamond(route[next]) && std::abs(after) < std::abs(before) && std::abs(after) < m_options.stub)
            return std::nullopt;
        return out;
    }

    bool improve(qsizetype e, qsizetype s)
    {
        const QList<QPointF> current = std::as_const(m_routes)[e];
        const Score now = this->current(e, current);
        if (now.shared == 0)
            return false;
        std::optional<std::pair<Score, QList<QPointF>>> best;
        // The cheap measure first: most candidates fall out on it.
        const auto consider = [&](const QList<QPointF> &candidate, double moved) {
            if (m_budget <= 0)
                return;
            --m_budget;
            Score result;
            result.shared = m_index.hits(e, candidate, m_diamonds, best ? best->first.shared + 1 : now.shared).size();
            if (result.shared >= now.shared || (best && result.shared > best->first.shared))
                return;
            result.hits = frameHits(candidate, m_frames, m_grid);
            if (result.hits > now.hits)
                return;
            result.near = m_index.near(e, candidate, m_options.clearance);
            result.moved = moved;
            if (!best || result < best->first)
                best = std::pair{result, candidate};
        };
        const qsizetype n = current.size();
        const bool inner = s > 0 && s + 2 < n;
        for (const double d : std::as_const(m_ladder)) {
            if (const auto candidate = inner ? shifted(current, s, d) : slid(e, current, s, d))
                consider(*candidate, std::abs(d));
        }
        // A straight line that cannot slide whole splits into a step.
        if (!best && n == 2) {
            QList<double> shifts{0};
            for (const double d : std::as_const(m_ladder))
                if (std::abs(d) <= 6 * m_options.step)
                    shifts.append(d);
            for (const double d1 : std::as_const(shifts))
                for (const double d2 : std::as_const(shifts))
                    if (d1 != d2)
                        if (const auto candidate = split(e, current, d1, d2))
                            consider(*candidate, std::abs(d1) + std::abs(d2));
        }
        // A run moved off another one may leave its arms on the other's arms: the arm's end
        // slides along its node too.
        if (!best && inner) {
            for (const double d : std::as_const(m_ladder)) {
                const auto moved = shifted(current, s, d);
                if (!moved || m_budget <= 0)
                    continue;
                // Only when what is left lies on the arms that end on a node.
                --m_budget;
                const auto left = m_index.hits(e, *moved, m_diamonds);
                QSet<qsizetype> arms;
                bool elsewhere = false;
                for (const auto &hit : left) {
                    if ((hit.segment == 0 || hit.segment == n - 2) && (hit.segment == s - 1 || hit.segment == s + 1))
                        arms.insert(hit.segment);
                    else
                        elsewhere = true;
                }
                if (elsewhere || arms.isEmpty())
                    continue;
                for (const qsizetype end : std::as_const(arms)) {
                    for (const double d2 : std::as_const(m_ladder))
                        if (const auto both = slid(e, *moved, end, d2))
                            consider(*both, std::abs(d) + std::abs(d2));
                }
            }
        }
        if (!best)
            return false;
        m_routes[e] = best->second;
        m_index.replace(e, current);
        return true;
    }

    Routes &m_routes;
    const QSet<qsizetype> &m_fixed;
    const QSet<qsizetype> &m_ignored;
    const QList<QRectF> &m_frames;
    const QList<QRectF> &m_diamonds;
    const SharedRunOptions m_options;
    const PlacementGrid m_grid;
    RunIndex m_index;
    QList<double> m_ladder;
    qint64 m_budget = 0;
};

} // namespace

QList<SharedRun> sharedRuns(const QList<QList<QPointF>> &routes, const QSet<qsizetype> &ignored,
                            const QList<QRectF> &diamonds)
{
    const RunIndex index(routes, ignored);
    QList<SharedRun> out;
    for (qsizetype e = 0; e < routes.size(); ++e) {
        if (ignored.contains(e) || routes[e].size() < 2)
            continue;
        for (const auto &hit : index.hits(e, routes[e], diamonds))
            if (hit.route > e)
                out.append({e, hit.segment, hit.route, hit.otherSegment});
    }
    return out;
}

void repairSharedRuns(QList<QList<QPointF>> &routes, const QSet<qsizetype> &fixed, const QSet<qsizetype> &ignored,
                      const QList<QRectF> &frames, const QList<QRectF> &diamonds, const SharedRunOptions &options)
{
    Repair(routes, fixed, ignored, frames, diamonds, options).run();
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
