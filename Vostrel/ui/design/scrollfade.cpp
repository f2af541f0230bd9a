#include "Vostrel/ui/design/scrollfade.h"

#include "Vostrel/ui/design/maskeffect.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace Vostrel {

qreal ScrollFade::alphaAt(qreal y, qreal total) const
{
    if (m_height <= 0)
        return 1;
    qreal alpha = std::clamp(y / m_height, 0.0, 1.0);
    if (m_fadesBottom)
        alpha = std::min(alpha, std::clamp((total - y) / m_height, 0.0, 1.0));
    return alpha;
}

void ScrollFade::paintMask(QPainter &painter, const QRectF &bounds) const
{
    const qreal fade = std::max(0.0, m_height);
    QLinearGradient top(bounds.left(), bounds.top(), bounds.left(), bounds.top() + fade);
    top.setColorAt(0, Qt::transparent);
    top.setColorAt(1, Qt::black);
    painter.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width(), fade), top);
    const qreal bottomFade = m_fadesBottom ? fade : 0;
    const qreal solid = std::max(0.0, bounds.height() - fade - bottomFade);
    painter.fillRect(QRectF(bounds.left(), bounds.top() + fade, bounds.width(), solid), Qt::black);
    if (m_fadesBottom) {
        const qreal start = bounds.top() + fade + solid;
        QLinearGradient bottom(bounds.left(), start, bounds.left(), start + fade);
        bottom.setColorAt(0, Qt::black);
        bottom.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(bounds.left(), start, bounds.width(), fade), bottom);
    }
}

MaskEffect *ScrollFade::apply(QWidget *content) const
{
    const ScrollFade fade = *this;
    auto *effect = new MaskEffect([fade](QPainter &painter, const QRectF &bounds) { fade.paintMask(painter, bounds); },
                                  content);
    content->setGraphicsEffect(effect);
    return effect;
}

} // namespace Vostrel
