#pragma once

#include "Vostrel/ui/design/axis.h"

#include <QtGui/QPainterPath>

class QRectF;

namespace Vostrel {

// One straight line through the middle of a rectangle, along `axis`.
class LineShape
{
public:
    static QPainterPath path(const QRectF &rect, Axis axis);
};

} // namespace Vostrel
