#include "Vostrel/ui/design/closebutton.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>

namespace Vostrel {

CloseButton::CloseButton(bool isQuiet, QWidget *parent) : StyledWidget(parent), m_quiet(isQuiet)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(20, 20);
}

QColor CloseButton::circleColor() const
{
    const QColor hovered = named(u"Background4Transparent");
    const QColor rest = m_quiet ? QColor(Qt::transparent) : named(u"Background3Transparent");
    const qreal p = hoverProgress();
    if (p <= 0)
        return rest;
    if (p >= 1)
        return hovered;
    // Mix the two as drawn, keeping the result translucent enough to read as a fill.
    QColor mixed = hovered;
    mixed.setAlphaF(rest.alphaF() + (hovered.alphaF() - rest.alphaF()) * p);
    return mixed;
}

void CloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0.5, 0.5, 19, 19);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor());
    painter.drawEllipse(circle);
    QColor mark = Theme::primary(scheme());
    mark.setAlphaF(mark.alphaF() * 0.8);
    // The "×" is drawn as two strokes the size of a 7.5-point glyph.
    QPen pen(mark, 1.3, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QPointF c = circle.center();
    const qreal r = 7.5 * 0.36;
    painter.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    painter.drawLine(QPointF(c.x() + r, c.y() - r), QPointF(c.x() - r, c.y() + r));
}

} // namespace Vostrel
