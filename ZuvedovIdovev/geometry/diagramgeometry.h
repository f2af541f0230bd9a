#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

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

} // namespace ZuvedovIdovev
