#pragma once

#include <QtGui/QPainterPath>

class QRectF;

namespace Vostrel {

// The outline of the application's arrow: four points (tip, right wing, inner notch, tail) in a
// unit square, y down, joined with rounded corners whose radii are fractions of the side.
class AppCursorShape
{
public:
    struct Corner
    {
        QPointF point;
        qreal radius;
    };
    static const Corner (&corners())[4];
    static QPainterPath path(const QRectF &square);
};

} // namespace Vostrel
