#include "Vostrel/ui/presentation/accentglassmodifier.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace Vostrel {

void AccentGlassCapsuleModifier::paint(QPainter &painter, const QRectF &bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tint);
    const qreal radius = std::min(bounds.width(), bounds.height()) / 2;
    painter.drawRoundedRect(bounds, radius, radius);
    painter.restore();
}

void AccentGlassCircleModifier::paint(QPainter &painter, const QRectF &bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tint);
    const qreal side = std::min(bounds.width(), bounds.height());
    painter.drawEllipse(QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side));
    painter.restore();
}

} // namespace Vostrel
