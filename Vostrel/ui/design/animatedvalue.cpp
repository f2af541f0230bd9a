#include "Vostrel/ui/design/animatedvalue.h"

#include <cmath>

namespace Vostrel {

AnimatedValue::AnimatedValue(qreal value, QObject *parent) : QObject(parent), m_value(value), m_target(value) {}

void AnimatedValue::setValue(qreal value)
{
    m_timer.cancel();
    const bool wasRunning = m_running;
    m_running = false;
    m_target = value;
    m_velocity = 0;
    apply(value);
    if (wasRunning)
        Q_EMIT finished();
}

void AnimatedValue::animateTo(qreal target, const Animation &animation)
{
    if (animation.kind() == Animation::Kind::none) {
        setValue(target);
        return;
    }
    if (target == m_target && m_running)
        return;
    if (target == m_value && !m_running) {
        m_target = target;
        return;
    }
    if (m_running && m_animation.kind() == Animation::Kind::spring) {
        const auto state = m_animation.springState(m_from - m_target, m_velocity, qMax<qreal>(elapsed(), 0));
        m_velocity = animation.kind() == Animation::Kind::spring ? state.velocity : 0;
    } else {
        m_velocity = 0;
    }
    m_from = m_value;
    m_target = target;
    m_animation = animation;
    m_start = Platform::Clock::current().monotonic();
    m_running = true;
    schedule();
}

qreal AnimatedValue::elapsed() const
{
    const auto since = Platform::Clock::current().monotonic() - m_start;
    return std::chrono::duration<qreal>(since).count() - m_animation.delay();
}

void AnimatedValue::schedule()
{
    m_timer.cancel();
    m_timer = Platform::Clock::current().schedule(frameInterval, this, [this] { tick(); });
}

void AnimatedValue::tick()
{
    if (!m_running)
        return;
    const qreal t = elapsed();
    if (t < 0) {
        schedule();
        return;
    }
    bool done = false;
    qreal value = m_target;
    if (m_animation.kind() == Animation::Kind::curve) {
        const qreal p = m_animation.curveProgress(t);
        value = m_from + (m_target - m_from) * p;
        done = t >= m_animation.duration();
    } else {
        const qreal range = qMax<qreal>(std::abs(m_from - m_target), 1e-9);
        const auto state = m_animation.springState(m_from - m_target, m_velocity, t);
        value = m_target + state.displacement;
        // Settled: within a thousandth of the distance and barely moving.
        done = std::abs(state.displacement) < range * 1e-3 && std::abs(state.velocity) < range * 1e-2;
    }
    if (done) {
        m_running = false;
        m_velocity = 0;
        apply(m_target);
        Q_EMIT finished();
        return;
    }
    apply(value);
    schedule();
}

void AnimatedValue::apply(qreal value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(value);
}

} // namespace Vostrel
