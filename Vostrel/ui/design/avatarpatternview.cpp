#include "Vostrel/ui/design/avatarpatternview.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace Vostrel {

const QList<qreal> &AvatarPatternView::avatarBandOpacities()
{
    static const QList<qreal> opacities{0.35, 0.18, 0.06, 0.0};
    return opacities;
}

AvatarPatternView::AvatarPatternView(const QColor &color, QList<qreal> bandOpacities, QWidget *parent)
    : QWidget(parent), m_color(color), m_opacities(std::move(bandOpacities))
{
}

QList<QPolygonF> AvatarPatternView::bands(QSizeF size, int count)
{
    QList<QPolygonF> list;
    if (count <= 0)
        return list;
    const qreal w = size.width(), h = size.height();
    const qreal slant = 0.8 * h;
    const qreal band = (w + slant) / count;
    for (int i = 0; i < count; ++i) {
        const qreal x = i * band;
        list.append(QPolygonF({QPointF(x - slant, 0), QPointF(x - slant + band, 0), QPointF(x + band, h), QPointF(x, h)}));
    }
    return list;
}

void AvatarPatternView::paint(QPainter &painter, const QRectF &rect, const QList<qreal> &bandOpacities)
{
    const QList<QPolygonF> polygons = bands(rect.size(), bandOpacities.size());
    painter.save();
    painter.translate(rect.topLeft());
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < polygons.size(); ++i) {
        painter.setBrush(QColor(0, 0, 0, qRound(qBound<qreal>(0, bandOpacities[i], 1) * 255)));
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(polygons[i]);
        path.closeSubpath();
        painter.drawPath(path);
    }
    painter.restore();
}

void AvatarPatternView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_color);
    paint(painter, rect(), m_opacities);
}

} // namespace Vostrel
