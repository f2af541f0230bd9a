#include "Vostrel/ui/design/droptargetborder.h"

#include <QtGui/QPainter>

namespace Vostrel {

DropTargetBorder::DropTargetBorder(qreal cornerRadius, QWidget *parent) : StyledWidget(parent), m_radius(cornerRadius)
{
    setTracksHover(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAcceptDrops(false);
}

void DropTargetBorder::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    update();
}

QRectF DropTargetBorder::outlineRect() const
{
    return QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
}

void DropTargetBorder::paintEvent(QPaintEvent *)
{
    if (!m_targeted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(accent(), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outlineRect(), m_radius, m_radius);
}

} // namespace Vostrel
