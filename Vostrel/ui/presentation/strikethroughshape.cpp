#include "Vostrel/ui/presentation/strikethroughshape.h"

#include <algorithm>

namespace Vostrel {

QRectF StrikeThroughShape::bar(int index) const
{
    if (index < 0 || index >= lines.size())
        return {};
    const QRectF &line = lines[index];
    const qreal total = qreal(lines.size()) * progress;
    const qreal remaining = total - index;
    const qreal t = remaining > 0 ? std::min<qreal>(1, remaining) : 0;
    const qreal start = index == 0 ? line.left() - overhang : line.left();
    const qreal a = line.left() - overshoot;
    const qreal b = line.right() + overshoot;
    const qreal left = start + (a - start) * t;
    const qreal right = start + (b - start) * t;
    const qreal width = right - left;
    if (!(width > 0))
        return {};
    const qreal height = std::min(width, thickness);
    return QRectF(left, line.center().y() - height / 2, width, height);
}

QPainterPath StrikeThroughShape::path() const
{
    QPainterPath path;
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF rect = bar(i);
        if (rect.isEmpty())
            continue;
        path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    }
    return path;
}

} // namespace Vostrel
