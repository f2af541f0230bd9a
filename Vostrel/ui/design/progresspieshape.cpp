#include "Vostrel/ui/design/progresspieshape.h"

#include <QtCore/QRectF>

#include <algorithm>
#include <cmath>

namespace Vostrel {

QPainterPath ProgressPieShape::path(const QRectF &rect, qreal progress)
{
    QPainterPath path;
    if (!(progress > 0))
        return path;
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    const QPointF centre = rect.center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.moveTo(centre);
    // Qt's angles run counter-clockwise from three o'clock: start at 90 and sweep negative.
    path.arcTo(circle, 90, -std::min(progress, 1.0) * 360);
    path.closeSubpath();
    return path;
}

} // namespace Vostrel
