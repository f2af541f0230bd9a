#pragma once

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

namespace Vostrel {

// The bars of an animated strike-through over text lines, in reading order. Each line takes an
// equal share of `progress` and starts when the one before it is complete; a bar grows from the
// start of its line (the first from `overhang` before it) to `overshoot` past both ends, and while
// shorter than `thickness` it is a round blob as high as it is wide.
class StrikeThroughShape
{
public:
    qreal progress = 0;
    qreal overhang = 0;
    qreal thickness = 0;
    qreal overshoot = 0;
    QList<QRectF> lines;

    QPainterPath path() const;
    // The bar of one line, or an empty rectangle when it has no width yet.
    QRectF bar(int index) const;
};

} // namespace Vostrel
