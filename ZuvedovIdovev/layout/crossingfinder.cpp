#include "ZuvedovIdovev/layout/crossingfinder.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

QRectF bounds(const Segment &s)
{
    return QRectF(std::min(s.start.x(), s.end.x()), std::min(s.start.y(), s.end.y()),
                  std::abs(s.start.x() - s.end.x()), std::abs(s.start.y() - s.end.y()));
}

} // namespace

SegmentGrid segmentGrid(Kind kind, const QList<Segment> &segments)
{
    SegmentGrid out;
    QList<QRectF> rects;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (segments[i].kind != kind)
            continue;
        out.members.append(i);
        rects.append(bounds(segments[i]));
    }
    out.grid = PlacementGrid::fromRects(rects);
    return out;
}

QList<QPointF> segmentCrossings(const QList<QList<QPointF>> &polylines)
{
    QList<Segment> segments;
    {
        qsizetype count = 0;
        for (const auto &line : polylines)
            count += std::max<qsizetype>(line.size() - 1, 0);
        segments.reserve(count);
    }
    for (qsizetype i = 0; i < polylines.size(); ++i) {
        const auto &line = polylines[i];
        for (qsizetype k = 0; k + 1 < line.size(); ++k) {
            const QPointF p = line[k];
            const QPointF q = line[k + 1];
            if (p == q)
                continue;
            const Kind kind = p.y() == q.y()   ? Kind::horizontal
                              : p.x() == q.x() ? Kind::vertical
                                               : Kind::slanted;
            segments.append({i, p, q, kind});
        }
    }
    // Horizontal against vertical: one sweep down the drawing keeps the vertical segments that
    // span the current y ordered by x, so a horizontal segment meets only those in its x range.
    // The verticals each horizontal meets, as one run per horizontal in `met`; `runOf` gives a
    // segment's run (begin, end). Runs are put in vertical order one by one, far cheaper than
    // sorting every meeting at once.
    std::vector<qsizetype> met;
    std::vector<std::pair<size_t, size_t>> runOf(size_t(segments.size()), {0, 0});
    {
        struct Event
        {
            double y;
            int kind; // 0 vertical starts, 1 horizontal asks, 2 vertical ends
            qsizetype segment;
        };
        std::vector<Event> events;
        events.reserve(size_t(segments.size()) * 2);
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const Segment &g = segments[i];
            if (!std::isfinite(g.start.x()) || !std::isfinite(g.start.y()) || !std::isfinite(g.end.x())
                || !std::isfinite(g.end.y()))
                continue;
            if (g.kind == Kind::vertical) {
                events.push_back({std::min(g.start.y(), g.end.y()), 0, i});
                events.push_back({std::max(g.start.y(), g.end.y()), 2, i});
            } else if (g.kind == Kind::horizontal) {
                events.push_back({g.start.y(), 1, i});
            }
        }
        std::sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
            return std::tie(a.y, a.kind, a.segment) < std::tie(b.y, b.kind, b.segment);
        });
        // Few verticals are open at once: a sorted array beats a tree.
        std::vector<std::pair<double, qsizetype>> active;
        for (const Event &e : events) {
            const Segment &g = segments[e.segment];
            if (e.kind == 0) {
                const std::pair<double, qsizetype> key{g.start.x(), e.segment};
                const auto at = std::lower_bound(active.begin(), active.end(), key);
                if (at == active.end() || *at != key)
                    active.insert(at, key);
            } else if (e.kind == 2) {
                const std::pair<double, qsizetype> key{g.start.x(), e.segment};
                const auto at = std::lower_bound(active.begin(), active.end(), key);
                if (at != active.end() && *at == key)
                    active.erase(at);
            } else {
                const double x0 = std::min(g.start.x(), g.end.x());
                const double x1 = std::max(g.start.x(), g.end.x());
                // Segments of one polyline never cross each other; its own corners are many.
                const size_t begin = met.size();
                for (auto it = std::lower_bound(active.begin(), active.end(),
                                                std::pair{x0, std::numeric_limits<qsizetype>::min()});
                     it != active.end() && it->first <= x1; ++it)
                    if (segments[it->second].edge != g.edge)
                        met.push_back(it->second);
                std::sort(met.begin() + qsizetype(begin), met.end());
                runOf[size_t(e.segment)] = {begin, met.size()};
            }
        }
    }
    std::vector<qsizetype> slantedMembers;
    for (qsizetype i = 0; i < segments.size(); ++i)
        if (segments[i].kind == Kind::slanted)
            slantedMembers.push_back(i);
    // A few slanted segments are cheaper to scan than to file; boxes that are plainly apart
    // cannot cross, so the scan tests the same pairs that cross as the grid would.
    constexpr size_t scanLimit = 48;
    const bool scanSlanted = slantedMembers.size() <= scanLimit;
    const SegmentGrid slanted = scanSlanted ? SegmentGrid{} : segmentGrid(Kind::slanted, segments);

    QList<QPointF> crossings;
    auto test = [&](qsizetype j, qsizetype k) {
        const Segment &a = segments[j];
        const Segment &b = segments[k];
        if (a.edge == b.edge)
            return;
        const QPointF r = a.end - a.start;
        const QPointF s = b.end - b.start;
        const double denominator = r.x() * s.y() - r.y() * s.x();
        if (std::abs(denominator) <= 1e-9)
            return;
        const QPointF d = b.start - a.start;
        const double t = (d.x() * s.y() - d.y() * s.x()) / denominator;
        const double u = (d.x() * r.y() - d.y() * r.x()) / denominator;
        if (t <= 1e-6 || t >= 0.999999 || u <= 1e-6 || u >= 0.999999)
            return;
        if (j < k)
            crossings.append(a.start + r * t);
        else
            crossings.append(b.start + s * u);
    };
    // Only finite boxes are told apart: the grid hands out the others to every query.
    auto finite = [](const QRectF &r) {
        return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right())
               && std::isfinite(r.bottom());
    };
    auto apart = [](const QRectF &a, const QRectF &b) {
        return b.left() > a.right() || b.right() < a.left() || b.top() > a.bottom() || b.bottom() < a.top();
    };
    std::vector<QRectF> slantedBoxes;
    std::vector<char> slantedFinite;
    if (scanSlanted)
        for (qsizetype k : slantedMembers) {
            slantedBoxes.push_back(bounds(segments[k]));
            slantedFinite.push_back(finite(slantedBoxes.back()) ? 1 : 0);
        }
    // Slanted segments that may meet segment j, ascending; with `after`, only those past j.
    auto testSlanted = [&](qsizetype j, bool after) {
        const QRectF box = bounds(segments[j]);
        if (scanSlanted) {
            const bool boxFinite = finite(box);
            for (size_t m = 0; m < slantedMembers.size(); ++m)
                if ((!after || slantedMembers[m] > j)
                    && !(boxFinite && slantedFinite[m] && apart(box, slantedBoxes[m])))
                    test(j, slantedMembers[m]);
            return;
        }
        for (int item : slanted.grid.candidates(box))
            if (!after || slanted.members[item] > j)
                test(j, slanted.members[item]);
    };
    // Routes are mostly axis-parallel: without slanted segments there is nothing else to meet.
    const bool anySlanted = !slantedMembers.empty();
    for (qsizetype j = 0; j < segments.size(); ++j) {
        for (size_t m = runOf[size_t(j)].first; m < runOf[size_t(j)].second; ++m)
            test(j, met[m]);
        if (!anySlanted)
            continue;
        switch (segments[j].kind) {
        case Kind::horizontal:
        case Kind::vertical:
            testSlanted(j, false);
            break;
        case Kind::slanted:
            testSlanted(j, true);
            break;
        }
    }
    return crossings;
}

double pointRectDistance(const QPointF &point, const QRectF &rect)
{
    const double dx = std::max({DiagramGeometry::minX(rect) - point.x(),
                                point.x() - DiagramGeometry::maxX(rect), 0.0});
    const double dy = std::max({DiagramGeometry::minY(rect) - point.y(),
                                point.y() - DiagramGeometry::maxY(rect), 0.0});
    return std::hypot(dx, dy);
}

double overlapArea(const QRectF &a, const QRectF &b)
{
    const double w = std::min(DiagramGeometry::maxX(a), DiagramGeometry::maxX(b))
                     - std::max(DiagramGeometry::minX(a), DiagramGeometry::minX(b));
    const double h = std::min(DiagramGeometry::maxY(a), DiagramGeometry::maxY(b))
                     - std::max(DiagramGeometry::minY(a), DiagramGeometry::minY(b));
    return std::max(w, 0.0) * std::max(h, 0.0);
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
