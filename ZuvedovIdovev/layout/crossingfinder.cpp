#include "ZuvedovIdovev/layout/crossingfinder.h"

#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>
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
    // Vertical segments sorted by x: a horizontal segment meets only those within its x range.
    std::vector<std::pair<double, qsizetype>> byX;
    for (qsizetype i = 0; i < segments.size(); ++i)
        if (segments[i].kind == Kind::vertical)
            if (std::isfinite(segments[i].start.x()))
                byX.push_back({segments[i].start.x(), i});
    std::sort(byX.begin(), byX.end());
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
    for (qsizetype j = 0; j < segments.size(); ++j) {
        const QRectF box = bounds(segments[j]);
        switch (segments[j].kind) {
        case Kind::horizontal: {
            const double y = segments[j].start.y();
            auto it = std::lower_bound(byX.begin(), byX.end(), std::pair<double, qsizetype>(box.left(), -1));
            std::vector<qsizetype> met;
            for (; it != byX.end() && it->first <= box.right(); ++it) {
                const Segment &v = segments[it->second];
                if (std::min(v.start.y(), v.end.y()) <= y && y <= std::max(v.start.y(), v.end.y()))
                    met.push_back(it->second);
            }
            std::sort(met.begin(), met.end());
            for (qsizetype k : met)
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
