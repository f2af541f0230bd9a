#pragma once

#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

namespace Vostrel {

// The outline of a completion button: a rounded square with quadratic corners whose right edge
// can bulge into a tail while the button closes. `progress` above 1 counts as 1 (no bulge), so
// the tail stays retracted while a spring overshoots.
class CompletionButtonShape
{
public:
    CompletionButtonShape(qreal progress, bool isActive) : m_progress(progress), m_active(isActive) {}

    CompletionButtonShape inset(qreal amount) const;
    qreal insetAmount() const { return m_inset; }
    qreal progress() const { return m_progress; }
    bool isActive() const { return m_active; }

    // 0 when not active; sin(π × q^0.6) for q the clamped progress.
    qreal bulge() const;
    QPainterPath path(const QRectF &rect) const;

private:
    qreal m_progress;
    bool m_active;
    qreal m_inset = 0;
};

} // namespace Vostrel
