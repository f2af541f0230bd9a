#pragma once

#include <QtGui/QPainterPath>

class QRectF;

namespace Vostrel {

// A pie wedge from twelve o'clock clockwise through `progress` of a turn, closed at the centre of
// the rectangle, of radius half its smaller side; empty unless `progress` is above 0.
class ProgressPieShape
{
public:
    static QPainterPath path(const QRectF &rect, qreal progress);
};

} // namespace Vostrel
