#pragma once

#include "Vostrel/ui/design/animatedvalue.h"
#include "Vostrel/ui/presentation/strikethroughshape.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QLabel;

namespace Vostrel {

// An animated strike-through over a text view: an overlay on `target` that sweeps a rounded bar
// across each laid-out line when it turns active (after `delay` seconds) and retracts at once when
// it turns inactive. Lines come from a plain-text label's own layout; any other view publishes
// none and gets no bar.
class StrikeThroughModifier : public QWidget
{
    Q_OBJECT
public:
    StrikeThroughModifier(QWidget *target, bool isActive, const QColor &color, qreal overhang, qreal thickness,
                          qreal overshoot, double delay, const Animation &animation);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Take effect at once, without animation.
    void setColor(const QColor &color);
    void setThickness(qreal thickness);
    void setOvershoot(qreal overshoot);

    // The shape as it is drawn now.
    StrikeThroughShape shape() const;
    // The line boxes of a label's text in the label's coordinates, in reading order.
    static QList<QRectF> lineBoxes(const QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    bool m_active;
    QColor m_color;
    qreal m_overhang;
    qreal m_thickness;
    qreal m_overshoot;
    double m_delay;
    Animation m_animation;
    AnimatedValue m_progress;
};

} // namespace Vostrel
