#include "Vostrel/ui/design/compacttoggle.h"

#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vostrel {

CompactToggle::CompactToggle(Size size, QWidget *parent) : StyledWidget(parent), m_size(size), m_position(0)
{
    setTracksHover(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_position, &AnimatedValue::valueChanged, this, [this] { update(); });
}

void CompactToggle::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    m_position.animateTo(on ? 1 : 0, Animation::spring(0.22, 0.85));
    update();
}

QSizeF CompactToggle::trackSize() const
{
    return m_size == Size::regular ? QSizeF(30, 18) : QSizeF(22, 13);
}

qreal CompactToggle::knobPadding() const
{
    return m_size == Size::regular ? 2 : 1.5;
}

QRectF CompactToggle::knobRect() const
{
    const QSizeF track = trackSize();
    const QRectF trackRect((width() - track.width()) / 2, (height() - track.height()) / 2, track.width(),
                           track.height());
    const qreal d = knobDiameter();
    const qreal travel = track.width() - d - 2 * knobPadding();
    return {trackRect.left() + knobPadding() + travel * m_position.value(), trackRect.top() + knobPadding(), d, d};
}

QColor CompactToggle::trackFill() const
{
    const QColor off = named(u"Background3Transparent");
    const QColor on = accent();
    // The colour changes with the knob.
    const qreal p = qBound<qreal>(0, m_position.value(), 1);
    const QColor window = Theme::windowBackground(scheme());
    const QColor a = Theme::composite(off, window);
    const QColor b = Theme::composite(on, window);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * p, a.greenF() + (b.greenF() - a.greenF()) * p,
                            a.blueF() + (b.blueF() - a.blueF()) * p);
}

QSize CompactToggle::sizeHint() const
{
    const QSizeF track = trackSize();
    return {int(std::ceil(track.width())), int(std::ceil(track.height())) + 1};
}

void CompactToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF track = trackSize();
    const QRectF trackRect((width() - track.width()) / 2, (height() - track.height()) / 2, track.width(),
                           track.height());
    const QColor fill = trackFill();
    const QColor border = named(u"Border1");
    const QRectF knob = knobRect();
    // The whole look at rest is copied; while the knob slides each frame draws anew.
    m_track.draw(painter, QPointF(0, 0), size(),
                 qHashMulti(0, fill.rgba(), border.rgba(), width(), height(), knob.x(), knob.y(), knob.width()),
                 [&](QPainter &layer) {
                     QPainterPath capsule;
                     capsule.addRoundedRect(trackRect, track.height() / 2, track.height() / 2);
                     layer.fillPath(capsule, fill);
                     layer.setPen(QPen(border, 0.5));
                     layer.drawPath(capsule);
                     layer.setPen(Qt::NoPen);
                     layer.setBrush(QColor(0, 0, 0, 38));
                     layer.drawEllipse(knob.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
                     layer.setBrush(Qt::white);
                     layer.drawEllipse(knob);
                 });
}

} // namespace Vostrel
