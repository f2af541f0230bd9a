#include "Vostrel/ui/design/lineshape.h"

#include <QtCore/QRectF>

namespace Vostrel {

QPainterPath LineShape::path(const QRectF &rect, Axis axis)
{
    QPainterPath path;
    if (axis == Axis::horizontal) {
        path.moveTo(rect.left(), rect.center().y());
        path.lineTo(rect.right(), rect.center().y());
    } else {
        path.moveTo(rect.center().x(), rect.top());
        path.lineTo(rect.center().x(), rect.bottom());
    }
    return path;
}

} // namespace Vostrel
