#include "Vostrel/ui/presentation/appcursorshape.h"

#include <QtCore/QLineF>
#include <QtCore/QRectF>

#include <algorithm>
#include <cmath>

namespace Vostrel {

const AppCursorShape::Corner (&AppCursorShape::corners())[4]
{
    static const Corner points[4] = {
        {{0.12, 0.06}, 0.077}, // tip
        {{0.82, 0.47}, 0.07},  // right wing
        {{0.45, 0.55}, 0.306}, // inner notch
        {{0.25, 0.89}, 0.068}, // tail
    };
    return points;
}

QPainterPath AppCursorShape::path(const QRectF &square)
{
    const qreal side = std::min(square.width(), square.height());
    const auto map = [&](QPointF unit) { return square.topLeft() + unit * side; };
    const Corner (&points)[4] = corners();
    QPainterPath path;
    // Each corner is cut back along both edges by a tangent length and joined by a quadratic curve
    // through the corner, which reads as the rounded corner at these sizes.
    for (int i = 0; i < 4; ++i) {
        const QPointF previous = map(points[(i + 3) % 4].point);
        const QPointF corner = map(points[i].point);
        const QPointF next = map(points[(i + 1) % 4].point);
        const QLineF in(corner, previous);
        const QLineF out(corner, next);
        // The angle between the two edges at the corner; a circle of the radius touches both
        // edges at radius / tan(angle / 2) from the corner.
        const qreal cosine = std::clamp((in.dx() * out.dx() + in.dy() * out.dy()) / (in.length() * out.length()),
                                        -1.0, 1.0);
        const qreal half = std::max(std::acos(cosine) / 2, 1e-6);
        qreal tangent = points[i].radius * side / std::tan(half);
        tangent = std::min({tangent, in.length() / 2, out.length() / 2});
        const QPointF start = in.pointAt(tangent / in.length());
        const QPointF end = out.pointAt(tangent / out.length());
        if (i == 0)
            path.moveTo(start);
        else
            path.lineTo(start);
        path.quadTo(corner, end);
    }
    path.closeSubpath();
    return path;
}

} // namespace Vostrel
