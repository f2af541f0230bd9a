#include "Vostrel/ui/presentation/modalheaderbutton.h"

#include "Vostrel/ui/design/buttonglyph.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>

namespace Vostrel {

ModalHeaderButton::ModalHeaderButton(const QString &symbol, QWidget *parent)
    : CloseButton(false, parent), m_symbol(symbol)
{
    setCursor(Qt::ArrowCursor);
}

void ModalHeaderButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0.5, 0.5, 19, 19);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor());
    painter.drawEllipse(circle);
    QColor mark = Theme::primary(scheme());
    mark.setAlphaF(mark.alphaF() * 0.8);
    ButtonGlyph::paint(painter, circle.adjusted(5, 5, -5, -5), m_symbol, 7.5, mark);
}

} // namespace Vostrel
