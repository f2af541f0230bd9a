#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZuvedovIdovev {

// Rectangle and point rules of the diagram layouts, shared by every layout and scene builder.
// They differ from QRectF on purpose: rectangles that only touch intersect, a zero-thickness
// rectangle still intersects what it lies on, and `contains` leaves out the right and bottom
// edges. Every operation reads a rectangle in its standardized form (non-negative width and
// height), so a rectangle built with a negative extent behaves as the one it covers.
class DiagramGeometry
{
public:
    static QRectF standardized(const QRectF &rect);

    static double minX(const QRectF &rect);
    static double midX(const QRectF &rect);
    static double maxX(const QRectF &rect);
    static double minY(const QRectF &rect);
    static double midY(const QRectF &rect);
    static double maxY(const QRectF &rect);
    static QPointF center(const QRectF &rect);

    // Closed on both sides: touching and zero-thickness rectangles intersect.
    static bool intersects(const QRectF &a, const QRectF &b);
    // Half-open: the left and top edges are inside, the right and bottom edges are not.
    static bool contains(const QRectF &rect, const QPointF &point);
    // True when every point of `inner` lies within `outer` (edges included).
    static bool contains(const QRectF &outer, const QRectF &inner);
    // The common part, or nothing when the rectangles are apart; touching rectangles give a
    // zero-thickness rectangle.
    static std::optional<QRectF> intersection(const QRectF &a, const QRectF &b);
    static QRectF united(const QRectF &a, const QRectF &b);
    // The smallest rectangle over all given ones, or nothing for an empty list.
    static std::optional<QRectF> united(const QList<QRectF> &rects);
    // Shrinks by dx on the left and right and dy on the top and bottom (negative values grow);
    // nothing when the result would have a negative extent.
    static std::optional<QRectF> inset(const QRectF &rect, double dx, double dy);
    // Like `inset` but a rectangle too small to shrink collapses to its centre line instead.
    static QRectF insetClamped(const QRectF &rect, double dx, double dy);
    static QRectF offset(const QRectF &rect, double dx, double dy);
    static QRectF rectAround(const QPointF &center, const QSizeF &size);

    static double distance(const QPointF &a, const QPointF &b);
    // Coordinates within `tolerance` count as equal (routes use half a point).
    static bool nearlyEqual(double a, double b, double tolerance = 0.5);
    static bool nearlyEqual(const QPointF &a, const QPointF &b, double tolerance = 0.5);

    // The point at fraction t (clamped to [0, 1]) of the polyline's length. (0, 0) for an empty
    // polyline; the first point when the length is 0.
    static QPointF polylinePointAtFraction(const QList<QPointF> &points, double t);
    static double polylineLength(const QList<QPointF> &points);
    // Length of the part of segment a-b inside the rectangle; 0 when it misses it.
    static double clippedSegmentLength(const QPointF &a, const QPointF &b, const QRectF &rect);
};

// Small and called in every inner loop of the layouts: defined here so they inline.

inline QRectF DiagramGeometry::standardized(const QRectF &rect)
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

inline double DiagramGeometry::minX(const QRectF &rect) { return std::min(rect.x(), rect.x() + rect.width()); }

inline double DiagramGeometry::maxX(const QRectF &rect) { return std::max(rect.x(), rect.x() + rect.width()); }

inline double DiagramGeometry::midX(const QRectF &rect) { return rect.x() + rect.width() / 2; }

inline double DiagramGeometry::minY(const QRectF &rect) { return std::min(rect.y(), rect.y() + rect.height()); }

inline double DiagramGeometry::maxY(const QRectF &rect) { return std::max(rect.y(), rect.y() + rect.height()); }

inline double DiagramGeometry::midY(const QRectF &rect) { return rect.y() + rect.height() / 2; }

inline QPointF DiagramGeometry::center(const QRectF &rect) { return {midX(rect), midY(rect)}; }

inline bool DiagramGeometry::intersects(const QRectF &a, const QRectF &b)
{
    return minX(a) <= maxX(b) && minX(b) <= maxX(a) && minY(a) <= maxY(b) && minY(b) <= maxY(a);
}

inline bool DiagramGeometry::contains(const QRectF &rect, const QPointF &point)
{
    return point.x() >= minX(rect) && point.x() < maxX(rect) && point.y() >= minY(rect)
           && point.y() < maxY(rect);
}

inline bool DiagramGeometry::contains(const QRectF &outer, const QRectF &inner)
{
    return minX(inner) >= minX(outer) && maxX(inner) <= maxX(outer) && minY(inner) >= minY(outer)
           && maxY(inner) <= maxY(outer);
}

inline std::optional<QRectF> DiagramGeometry::intersection(const QRectF &a, const QRectF &b)
{
    if (!intersects(a, b))
        return std::nullopt;
    const double left = std::max(minX(a), minX(b));
    const double top = std::max(minY(a), minY(b));
    const double right = std::min(maxX(a), maxX(b));
    const double bottom = std::min(maxY(a), maxY(b));
    return QRectF(left, top, right - left, bottom - top);
}

inline QRectF DiagramGeometry::united(const QRectF &a, const QRectF &b)
{
    const double left = std::min(minX(a), minX(b));
    const double top = std::min(minY(a), minY(b));
    const double right = std::max(maxX(a), maxX(b));
    const double bottom = std::max(maxY(a), maxY(b));
    return QRectF(left, top, right - left, bottom - top);
}

inline std::optional<QRectF> DiagramGeometry::inset(const QRectF &rect, double dx, double dy)
{
    const QRectF r = standardized(rect);
    const double width = r.width() - 2 * dx;
    const double height = r.height() - 2 * dy;
    if (width < 0 || height < 0)
        return std::nullopt;
    return QRectF(r.x() + dx, r.y() + dy, width, height);
}

inline QRectF DiagramGeometry::insetClamped(const QRectF &rect, double dx, double dy)
{
    const QRectF r = standardized(rect);
    const double width = std::max(0.0, r.width() - 2 * dx);
    const double height = std::max(0.0, r.height() - 2 * dy);
    return QRectF(midX(r) - width / 2, midY(r) - height / 2, width, height);
}

inline QRectF DiagramGeometry::offset(const QRectF &rect, double dx, double dy)
{
    return rect.translated(dx, dy);
}

inline QRectF DiagramGeometry::rectAround(const QPointF &center, const QSizeF &size)
{
    return QRectF(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(),
                  size.height());
}

inline double DiagramGeometry::distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

inline bool DiagramGeometry::nearlyEqual(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

inline bool DiagramGeometry::nearlyEqual(const QPointF &a, const QPointF &b, double tolerance)
{
    return nearlyEqual(a.x(), b.x(), tolerance) && nearlyEqual(a.y(), b.y(), tolerance);
}

} // namespace ZuvedovIdovev
