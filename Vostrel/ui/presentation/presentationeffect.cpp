#include "Vostrel/ui/presentation/presentationeffect.h"

#include <QtGui/QPainter>

namespace Vostrel {

PresentationEffect::PresentationEffect(QObject *parent) : QGraphicsEffect(parent)
{
    setEnabled(false);
}

void PresentationEffect::setPivot(const QPointF &pivot)
{
    m_pivot = pivot;
    refresh();
}

void PresentationEffect::setScale(qreal scale)
{
    m_scale = scale;
    refresh();
}

void PresentationEffect::setOffset(const QPointF &offset)
{
    m_offset = offset;
    refresh();
}

void PresentationEffect::setOpacity(qreal opacity)
{
    m_opacity = qBound<qreal>(0, opacity, 1);
    refresh();
}

QPointF PresentationEffect::map(const QPointF &point) const
{
    return m_pivot + m_scale * (point - m_pivot + m_offset);
}

void PresentationEffect::refresh()
{
    setEnabled(!(qFuzzyCompare(m_scale, 1) && m_offset.isNull() && qFuzzyCompare(m_opacity, 1)));
    update();
}

void PresentationEffect::draw(QPainter *painter)
{
    QPoint origin;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QTransform transform;
    transform.translate(m_pivot.x(), m_pivot.y());
    transform.scale(m_scale, m_scale);
    transform.translate(m_offset.x() - m_pivot.x(), m_offset.y() - m_pivot.y());
    painter->setWorldTransform(transform, true);
    painter->drawPixmap(origin, pixmap);
    painter->restore();
}

} // namespace Vostrel
