#include "Vostrel/ui/design/bounceeffect.h"

namespace Vostrel {

QTransform BounceEffect::transform(const QRectF &rect) const
{
    const QPointF c = rect.center();
    const qreal scale = 1 + m_amount;
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(scale, scale);
    t.translate(-c.x(), -c.y());
    return t;
}

} // namespace Vostrel
