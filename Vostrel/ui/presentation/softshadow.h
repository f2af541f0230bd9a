#pragma once

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtCore/QRectF>

class QPainter;

namespace Vostrel {

// The soft drop shadow of a rounded card: the card's shape blurred by a radius and moved by an
// offset (y downwards). Rendered once per size and kept until the size changes.
class SoftShadow
{
public:
    SoftShadow(const QColor &color, qreal blurRadius, const QPointF &offset);

    void setColor(const QColor &color);
    void setBlurRadius(qreal radius);
    // Draws the shadow of the rounded rectangle `card` (corner `cornerRadius`).
    void paint(QPainter &painter, const QRectF &card, qreal cornerRadius);

private:
    QColor m_color;
    qreal m_blur;
    QPointF m_offset;
    QImage m_cache;
    QSizeF m_cachedSize;
    qreal m_cachedCorner = -1;
    qreal m_cachedRatio = 0;
};

} // namespace Vostrel
