#pragma once

#include "Vostrel/ui/design/animatedvalue.h"

#include <QtWidgets/QGraphicsEffect>

#include <functional>

namespace Vostrel {

// How a tag enters and leaves: it slides in from `offset` points to the side while fading in,
// and slides out by the same distance while fading out. Drawn as an effect on the tag, so its
// layout place stays where it is.
class TagSlideTransition : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit TagSlideTransition(qreal offset, QObject *parent = nullptr);

    qreal offset() const { return m_offset; }
    // 0: fully out (moved by `offset`, transparent); 1: in place and opaque.
    qreal presence() const { return m_presence.value(); }
    qreal currentOffset() const { return m_offset * (1 - presence()); }
    qreal currentOpacity() const { return presence(); }

    // Starts `tag` out of place and brings it in; the effect belongs to the tag.
    static TagSlideTransition *insert(QWidget *tag, qreal offset);
    // Takes the tag out, then calls `done` (typically to delete or hide it).
    void remove(std::function<void()> done);

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_offset;
    AnimatedValue m_presence;
};

} // namespace Vostrel
