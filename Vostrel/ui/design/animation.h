#pragma once

#include <QtCore/QEasingCurve>

namespace Vostrel {

// How a value moves to a new target: a timing curve over a duration, or a spring given as the
// design gives it (response in seconds, damping fraction), optionally after a delay.
class Animation
{
public:
    enum class Kind { none, curve, spring };

    static Animation none() { return {}; }
    static Animation easeInOut(qreal seconds);
    static Animation easeIn(qreal seconds);
    static Animation easeOut(qreal seconds);
    static Animation linear(qreal seconds);
    static Animation cubic(qreal x1, qreal y1, qreal x2, qreal y2, qreal seconds);
    static Animation spring(qreal response, qreal dampingFraction);
    // The platform's default animation (ease-in-out, 0.35 s) played `speed` times as fast.
    static Animation defaultAnimation(qreal speed = 1.0);
    // The shared hover fade: ease-in-out over 0.15 s.
    static Animation hover() { return easeInOut(0.15); }

    Animation delayed(qreal seconds) const;

    Kind kind() const { return m_kind; }
    qreal duration() const { return m_duration; }
    qreal delay() const { return m_delay; }
    qreal response() const { return m_response; }
    qreal dampingFraction() const { return m_damping; }

    // Progress 0..1 of a curve at `t` seconds after its start (delay excluded).
    qreal curveProgress(qreal t) const;

    // A spring from displacement `x0` (start minus target) and velocity `v0`, `t` seconds on:
    // the displacement and the velocity.
    struct SpringState
    {
        qreal displacement;
        qreal velocity;
    };
    SpringState springState(qreal x0, qreal v0, qreal t) const;

private:
    Kind m_kind = Kind::none;
    qreal m_duration = 0;
    qreal m_delay = 0;
    qreal m_response = 0;
    qreal m_damping = 1;
    QEasingCurve m_curve;
};

} // namespace Vostrel
