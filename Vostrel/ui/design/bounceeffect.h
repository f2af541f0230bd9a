#pragma once

#include <QtCore/QRectF>
#include <QtGui/QTransform>

namespace Vostrel {

// Scales what it is applied to by 1 + amount about the centre of its rectangle: 0.3 is 130 %,
// −0.5 half size, 0 unchanged.
class BounceEffect
{
public:
    explicit BounceEffect(qreal amount = 0) : m_amount(amount) {}
    qreal amount() const { return m_amount; }
    QTransform transform(const QRectF &rect) const;

private:
    qreal m_amount;
};

} // namespace Vostrel
