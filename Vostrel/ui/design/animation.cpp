#include "Vostrel/ui/design/animation.h"

#include <QtCore/QPointF>

#include <cmath>
#include <numbers>

namespace Vostrel {

Animation Animation::easeInOut(qreal seconds)
{
    return cubic(0.42, 0, 0.58, 1, seconds);
}

Animation Animation::easeIn(qreal seconds)
{
    return cubic(0.42, 0, 1, 1, seconds);
}

Animation Animation::easeOut(qreal seconds)
{
    return cubic(0, 0, 0.58, 1, seconds);
}

Animation Animation::linear(qreal seconds)
{
    Animation a;
    a.m_kind = Kind::curve;
    a.m_duration = qMax<qreal>(seconds, 0);
    a.m_curve = QEasingCurve(QEasingCurve::Linear);
    return a;
}

Animation Animation::cubic(qreal x1, qreal y1, qreal x2, qreal y2, qreal seconds)
{
    Animation a;
    a.m_kind = Kind::curve;
    a.m_duration = qMax<qreal>(seconds, 0);
    a.m_curve = QEasingCurve(QEasingCurve::BezierSpline);
    a.m_curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return a;
}

Animation Animation::spring(qreal response, qreal dampingFraction)
{
    Animation a;
    a.m_kind = Kind::spring;
    a.m_response = qMax<qreal>(response, 0.001);
    a.m_damping = qMax<qreal>(dampingFraction, 0);
    return a;
}

Animation Animation::defaultAnimation(qreal speed)
{
    return easeInOut(0.35 / qMax<qreal>(speed, 0.01));
}

Animation Animation::delayed(qreal seconds) const
{
    Animation a = *this;
    a.m_delay = qMax<qreal>(seconds, 0);
    return a;
}

qreal Animation::curveProgress(qreal t) const
{
    if (m_duration <= 0 || t >= m_duration)
        return 1;
    if (t <= 0)
        return 0;
    return m_curve.valueForProgress(t / m_duration);
}

Animation::SpringState Animation::springState(qreal x0, qreal v0, qreal t) const
{
    // Unit mass: stiffness (2π / response)², damping 4π·ζ / response.
    const qreal w0 = 2 * std::numbers::pi / m_response;
    const qreal zeta = m_damping;
    if (zeta < 1) {
        const qreal wd = w0 * std::sqrt(1 - zeta * zeta);
        const qreal a = x0;
        const qreal b = (v0 + zeta * w0 * x0) / wd;
        const qreal e = std::exp(-zeta * w0 * t);
        const qreal c = std::cos(wd * t);
        const qreal s = std::sin(wd * t);
        const qreal x = e * (a * c + b * s);
        const qreal v = e * ((-zeta * w0) * (a * c + b * s) + (-a * wd * s + b * wd * c));
        return {x, v};
    }
    if (zeta == 1) {
        const qreal b = v0 + w0 * x0;
        const qreal e = std::exp(-w0 * t);
        return {e * (x0 + b * t), e * (b - w0 * (x0 + b * t))};
    }
    const qreal root = w0 * std::sqrt(zeta * zeta - 1);
    const qreal r1 = -zeta * w0 + root;
    const qreal r2 = -zeta * w0 - root;
    const qreal c2 = (v0 - r1 * x0) / (r2 - r1);
    const qreal c1 = x0 - c2;
    return {c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t), c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t)};
}

} // namespace Vostrel
