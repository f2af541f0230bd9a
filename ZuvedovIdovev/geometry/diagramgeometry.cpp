#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

std::optional<QRectF> DiagramGeometry::united(const QList<QRectF> &rects)
{
    if (rects.isEmpty())
        return std::nullopt;
    QRectF out = standardized(rects.first());
    for (const auto &rect : rects)
        out = united(out, rect);
    return out;
}

double DiagramGeometry::polylineLength(const QList<QPointF> &points)
{
    double total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += distance(points[i - 1], points[i]);
    return total;
}

QPointF DiagramGeometry::polylinePointAtFraction(const QList<QPointF> &points, double t)
{
    if (points.isEmpty())
        return {0, 0};
    if (points.size() == 1)
        return points.first();
    const double fraction = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    const double total = polylineLength(points);
    if (total == 0)
        return points.first();
    double remaining = fraction * total;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double length = distance(points[i - 1], points[i]);
        if (remaining <= length && length > 0) {
            const double k = remaining / length;
            return points[i - 1] + (points[i] - points[i - 1]) * k;
        }
        remaining -= length;
    }
    return points.last();
}

double DiagramGeometry::clippedSegmentLength(const QPointF &a, const QPointF &b, const QRectF &rect)
{
    // Liang-Barsky: narrow the parameter range [t0, t1] against each side in turn.
    const QRectF r = standardized(rect);
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return 0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return 0;
    }
    return (t1 - t0) * std::hypot(dx, dy);
}

} // namespace ZuvedovIdovev
