#include "Vostrel/ui/presentation/fadingoverflowmodifier.h"

#include "Vostrel/ui/design/maskeffect.h"
#include "Vostrel/ui/presentation/fadingoverflowlayout.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace Vostrel {

qreal FadingOverflowModifier::solidWidth(qreal width) const
{
    const qreal fade = std::max(0.0, m_fadeWidth);
    // With a maximum the band sits at the same place whatever the content's width.
    return std::max(0.0, (m_maxWidth ? *m_maxWidth : width) - fade);
}

qreal FadingOverflowModifier::alphaAt(qreal x, qreal width) const
{
    const qreal solid = solidWidth(width);
    if (x < 0)
        return 1; // the mask reaches a band's width before the leading edge
    if (x < solid)
        return 1;
    if (m_fadeWidth <= 0)
        return 0;
    return std::clamp(1 - (x - solid) / m_fadeWidth, 0.0, 1.0);
}

void FadingOverflowModifier::paintMask(QPainter &painter, const QRectF &bounds) const
{
    const qreal fade = std::max(0.0, m_fadeWidth);
    const qreal solid = solidWidth(bounds.width());
    painter.fillRect(QRectF(bounds.left() - fade, bounds.top(), fade + solid, bounds.height()), Qt::black);
    if (fade > 0) {
        const qreal start = bounds.left() + solid;
        QLinearGradient gradient(start, 0, start + fade, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(start, bounds.top(), fade, bounds.height()), gradient);
    }
}

QWidget *FadingOverflowModifier::wrap(QWidget *content, QWidget *parent) const
{
    auto *container = new QWidget(parent);
    auto *layout = new FadingOverflowLayout(m_maxWidth, container);
    layout->addWidget(content);
    const FadingOverflowModifier fade = *this;
    container->setGraphicsEffect(new MaskEffect(
        [fade](QPainter &painter, const QRectF &bounds) { fade.paintMask(painter, bounds); }, container));
    return container;
}

} // namespace Vostrel
