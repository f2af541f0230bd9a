#pragma once

#include "Vostrel/ui/design/animation.h"
#include "platform/clock.h"

#include <QtCore/QObject>

#include <chrono>

namespace Vostrel {

// A number that moves to its target under an `Animation`, stepped by frames of the injectable
// clock, so tests drive it by advancing a manual clock. A new target taken mid-flight starts
// from the current value, and a spring keeps its velocity.
class AnimatedValue : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frameInterval{16};

    explicit AnimatedValue(qreal value = 0, QObject *parent = nullptr);

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    bool isRunning() const { return m_running; }

    // Jumps to `value` at once, ending any animation.
    void setValue(qreal value);
    void animateTo(qreal target, const Animation &animation);

Q_SIGNALS:
    void valueChanged(qreal value);
    void finished();

private:
    void tick();
    void schedule();
    qreal elapsed() const;
    void apply(qreal value);

    qreal m_value = 0;
    qreal m_from = 0;
    qreal m_target = 0;
    qreal m_velocity = 0;
    Animation m_animation;
    std::chrono::nanoseconds m_start{0};
    bool m_running = false;
    Platform::TimerHandle m_timer;
};

} // namespace Vostrel
