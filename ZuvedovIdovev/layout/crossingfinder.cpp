#include "ZuvedovIdovev/layout/crossingfinder.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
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
    std::vector<std::vector<qsizetype>> met(size_t(segments.size()));
    {
        struct Event
        {
            double y;
            int kind; // 0 vertical starts, 1 horizontal asks, 2 vertical ends
            qsizetype segment;
        };
        std::vector<Event> events;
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
        std::set<std::pair<double, qsizetype>> active;
        for (const Event &e : events) {
            const Segment &g = segments[e.segment];
            if (e.kind == 0) {
                active.insert({g.start.x(), e.segment});
            } else if (e.kind == 2) {
                active.erase({g.start.x(), e.segment});
            } else {
                const double x0 = std::min(g.start.x(), g.end.x());
                const double x1 = std::max(g.start.x(), g.end.x());
                auto &list = met[size_t(e.segment)];
                for (auto it = active.lower_bound({x0, std::numeric_limits<qsizetype>::min()});
                     it != active.end() && it->first <= x1; ++it)
                    list.push_back(it->second);
                std::sort(list.begin(), list.end());
            }
        }
    }
    const auto slanted = segmentGrid(Kind::slanted, segments);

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
    // Routes are mostly axis-parallel: without slanted segments the grid has nothing to give.
    const bool anySlanted = !slanted.members.isEmpty();
    for (qsizetype j = 0; j < segments.size(); ++j) {
        if (!anySlanted) {
            for (qsizetype k : met[size_t(j)])
                test(j, k);
            continue;
        }
        const QRectF box = bounds(segments[j]);
        switch (segments[j].kind) {
        case Kind::horizontal: {
            for (qsizetype k : met[size_t(j)])
                test(j, k);
            for (int item : slanted.grid.candidates(box))
                test(j, slanted.members[item]);
            break;
        }
        case Kind::vertical:
            for (int item : slanted.grid.candidates(box))
                test(j, slanted.members[item]);
            break;
        case Kind::slanted:
            for (int item : slanted.grid.candidates(box))
                if (slanted.members[item] > j)
                    test(j, slanted.members[item]);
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
