#include "Vostrel/ui/design/completionbuttonshape.h"

#include <cmath>
#include <numbers>

namespace Vostrel {

CompletionButtonShape CompletionButtonShape::inset(qreal amount) const
{
    CompletionButtonShape copy = *this;
    copy.m_inset += amount;
    return copy;
}

qreal CompletionButtonShape::bulge() const
{
    if (!m_active)
        return 0;
    const qreal q = std::isfinite(m_progress) ? qBound<qreal>(0, m_progress, 1) : 0;
    return std::sin(std::numbers::pi * std::pow(q, 0.6));
}

QPainterPath CompletionButtonShape::path(const QRectF &rect) const
{
    const QRectF r = rect.adjusted(m_inset, m_inset, -m_inset, -m_inset);
    const qreal b = bulge();
    const qreal radius = std::min(std::min(r.width(), r.height()) / 2, rect.width() * 7.0 / 17.0);
    const qreal rr = radius * (1 - 0.45 * b);
    const qreal tip = r.right() + 0.28 * rect.width() * b;
    const qreal minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom(), midY = r.center().y();
    QPainterPath path;
    path.moveTo(minX + radius, minY);
    path.lineTo(maxX - rr, minY);
    path.quadTo(QPointF(maxX, minY), QPointF(maxX, minY + rr));
    path.lineTo(tip, midY);
    path.lineTo(maxX, maxY - rr);
    path.quadTo(QPointF(maxX, maxY), QPointF(maxX - rr, maxY));
    path.lineTo(minX + radius, maxY);
    path.quadTo(QPointF(minX, maxY), QPointF(minX, maxY - radius));
    path.lineTo(minX, minY + radius);
    path.quadTo(QPointF(minX, minY), QPointF(minX + radius, minY));
    path.closeSubpath();
    return path;
}

} // namespace Vostrel
