#include "ZuvedovIdovev/geometry/diagramgeometry.h"

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

QRectF DiagramGeometry::standardized(const QRectF &rect)
{
    QRectF out = rect;
    if (out.width() < 0) {
        out.setX(rect.x() + rect.width());
        out.setWidth(-rect.width());
    }
    if (out.height() < 0) {
        out.setY(rect.y() + rect.height());
        out.setHeight(-rect.height());
    }
    return out;
}

double DiagramGeometry::minX(const QRectF &rect) { return std::min(rect.x(), rect.x() + rect.width()); }
double DiagramGeometry::maxX(const QRectF &rect) { return std::max(rect.x(), rect.x() + rect.width()); }
double DiagramGeometry::midX(const QRectF &rect) { return rect.x() + rect.width() / 2; }
double DiagramGeometry::minY(const QRectF &rect) { return std::min(rect.y(), rect.y() + rect.height()); }
double DiagramGeometry::maxY(const QRectF &rect) { return std::max(rect.y(), rect.y() + rect.height()); }
double DiagramGeometry::midY(const QRectF &rect) { return rect.y() + rect.height() / 2; }
QPointF DiagramGeometry::center(const QRectF &rect) { return {midX(rect), midY(rect)}; }

bool DiagramGeometry::intersects(const QRectF &a, const QRectF &b)
{
    return minX(a) <= maxX(b) && minX(b) <= maxX(a) && minY(a) <= maxY(b) && minY(b) <= maxY(a);
}

bool DiagramGeometry::contains(const QRectF &rect, const QPointF &point)
{
    return point.x() >= minX(rect) && point.x() < maxX(rect) && point.y() >= minY(rect)
           && point.y() < maxY(rect);
}

bool DiagramGeometry::contains(const QRectF &outer, const QRectF &inner)
{
    return minX(inner) >= minX(outer) && maxX(inner) <= maxX(outer) && minY(inner) >= minY(outer)
           && maxY(inner) <= maxY(outer);
}

std::optional<QRectF> DiagramGeometry::intersection(const QRectF &a, const QRectF &b)
{
    if (!intersects(a, b))
        return std::nullopt;
    const double left = std::max(minX(a), minX(b));
    const double top = std::max(minY(a), minY(b));
    const double right = std::min(maxX(a), maxX(b));
    const double bottom = std::min(maxY(a), maxY(b));
    return QRectF(left, top, right - left, bottom - top);
}

QRectF DiagramGeometry::united(const QRectF &a, const QRectF &b)
{
    const double left = std::min(minX(a), minX(b));
    const double top = std::min(minY(a), minY(b));
    const double right = std::max(maxX(a), maxX(b));
    const double bottom = std::max(maxY(a), maxY(b));
    return QRectF(left, top, right - left, bottom - top);
}

std::optional<QRectF> DiagramGeometry::united(const QList<QRectF> &rects)
{
    if (rects.isEmpty())
        return std::nullopt;
    QRectF out = standardized(rects.first());
    for (const auto &rect : rects)
        out = united(out, rect);
    return out;
}

std::optional<QRectF> DiagramGeometry::inset(const QRectF &rect, double dx, double dy)
{
    const QRectF r = standardized(rect);
    const double width = r.width() - 2 * dx;
    const double height = r.height() - 2 * dy;
    if (width < 0 || height < 0)
        return std::nullopt;
    return QRectF(r.x() + dx, r.y() + dy, width, height);
}

QRectF DiagramGeometry::insetClamped(const QRectF &rect, double dx, double dy)
{
    const QRectF r = standardized(rect);
    const double width = std::max(0.0, r.width() - 2 * dx);
    const double height = std::max(0.0, r.height() - 2 * dy);
    return QRectF(midX(r) - width / 2, midY(r) - height / 2, width, height);
}

QRectF DiagramGeometry::offset(const QRectF &rect, double dx, double dy)
{
    return rect.translated(dx, dy);
}

QRectF DiagramGeometry::rectAround(const QPointF &center, const QSizeF &size)
{
    return QRectF(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(),
                  size.height());
}

double DiagramGeometry::distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool DiagramGeometry::nearlyEqual(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

bool DiagramGeometry::nearlyEqual(const QPointF &a, const QPointF &b, double tolerance)
{
    return nearlyEqual(a.x(), b.x(), tolerance) && nearlyEqual(a.y(), b.y(), tolerance);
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
