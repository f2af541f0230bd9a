#include "Vostrel/ui/presentation/horizontaledgefademodifier.h"

#include "Vostrel/ui/design/maskeffect.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace Vostrel {

qreal HorizontalEdgeFadeModifier::alphaAt(qreal x, qreal width) const
{
    if (m_fadeWidth <= 0)
        return x >= 0 && x <= width ? 1 : 0;
    qreal alpha = 1;
    if (m_edges & Edge::leading)
        alpha = std::min(alpha, std::clamp(x / m_fadeWidth, 0.0, 1.0));
    if (m_edges & Edge::trailing)
        alpha = std::min(alpha, std::clamp((width - x) / m_fadeWidth, 0.0, 1.0));
    return alpha;
}

void HorizontalEdgeFadeModifier::paintMask(QPainter &painter, const QRectF &bounds) const
{
    const qreal fade = std::max(0.0, m_fadeWidth);
    const qreal leading = m_edges & Edge::leading ? fade : 0;
    const qreal trailing = m_edges & Edge::trailing ? fade : 0;
    const qreal solid = std::max(0.0, bounds.width() - leading - trailing);
    qreal x = bounds.left();
    if (leading > 0) {
        QLinearGradient gradient(x, 0, x + leading, 0);
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(1, Qt::black);
        painter.fillRect(QRectF(x, bounds.top(), leading, bounds.height()), gradient);
        x += leading;
    }
    painter.fillRect(QRectF(x, bounds.top(), solid, bounds.height()), Qt::black);
    x += solid;
    if (trailing > 0) {
        QLinearGradient gradient(x, 0, x + trailing, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(x, bounds.top(), trailing, bounds.height()), gradient);
    }
}

MaskEffect *HorizontalEdgeFadeModifier::apply(QWidget *content) const
{
    const HorizontalEdgeFadeModifier fade = *this;
    auto *effect = new MaskEffect([fade](QPainter &painter, const QRectF &bounds) { fade.paintMask(painter, bounds); },
                                  content);
    content->setGraphicsEffect(effect);
    return effect;
}

} // namespace Vostrel
