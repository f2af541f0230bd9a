#include "Vostrel/ui/presentation/popovershadowcontainer.h"

#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/popovercard.h"

#include <QtGui/QPainter>

namespace Vostrel {

PopoverShadowContainer::PopoverShadowContainer(QWidget *parent)
    : QWidget(parent), m_shadow(QColor(0, 0, 0, 38), 20, QPointF(0, 6))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PopoverShadowContainer::setCard(PopoverCard *card)
{
    m_card = card;
    if (m_card) {
        m_card->setParent(this);
        m_card->show();
    }
    update();
}

QRectF PopoverShadowContainer::cardRect() const
{
    return QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void PopoverShadowContainer::setDrawsShadow(bool draws)
{
    m_drawsShadow = draws;
    update();
}

void PopoverShadowContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRectF card = cardRect();
    if (m_card && card.width() > 0 && card.height() > 0)
        m_card->setGeometry(card.toAlignedRect());
}

void PopoverShadowContainer::paintEvent(QPaintEvent *)
{
    const QRectF card = cardRect();
    if (card.width() <= 0 || card.height() <= 0)
        return;
    QPainter painter(this);
    if (m_drawsShadow)
        m_shadow.paint(painter, card, PopoverCard::cornerRadius);
    PopoverCard::paintBackground(painter, card, Theme::scheme(this));
}

} // namespace Vostrel
