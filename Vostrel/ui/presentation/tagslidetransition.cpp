#include "Vostrel/ui/presentation/tagslidetransition.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace Vostrel {

TagSlideTransition::TagSlideTransition(qreal offset, QObject *parent)
    : QGraphicsEffect(parent), m_offset(offset), m_presence(1)
{
    connect(&m_presence, &AnimatedValue::valueChanged, this, [this] { update(); });
}

TagSlideTransition *TagSlideTransition::insert(QWidget *tag, qreal offset)
{
    auto *transition = new TagSlideTransition(offset, tag);
    transition->m_presence.setValue(0);
    tag->setGraphicsEffect(transition);
    transition->m_presence.animateTo(1, Animation::defaultAnimation());
    return transition;
}

void TagSlideTransition::remove(std::function<void()> done)
{
    if (presence() == 0 && !m_presence.isRunning()) {
        if (done)
            done();
        return;
    }
    if (done)
        connect(&m_presence, &AnimatedValue::finished, this, [done = std::move(done)] { done(); },
                Qt::SingleShotConnection);
    m_presence.animateTo(0, Animation::defaultAnimation());
}

void TagSlideTransition::draw(QPainter *painter)
{
    QPoint origin;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * currentOpacity());
    painter->drawPixmap(QPointF(origin) + QPointF(currentOffset(), 0), pixmap);
    painter->restore();
}

} // namespace Vostrel
