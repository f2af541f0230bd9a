#include "Vostrel/ui/presentation/toastfireanimationview.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <numbers>

namespace Vostrel {

namespace {

constexpr std::chrono::milliseconds frame{33};
constexpr qreal loopSeconds = 1.2;

// A flame in a `height`-high box whose bottom centre is `base`, its tip swaying with `sway`.
QPainterPath flame(QPointF base, qreal height, qreal sway)
{
    const qreal half = height * 0.32;
    QPainterPath path;
    path.moveTo(base.x() + sway, base.y() - height);
    path.cubicTo(base.x() + half * 0.2 + sway, base.y() - height * 0.7, base.x() + half * 1.3, base.y() - height * 0.45,
                 base.x() + half, base.y() - height * 0.2);
    path.cubicTo(base.x() + half * 0.8, base.y(), base.x() - half * 0.8, base.y(), base.x() - half,
                 base.y() - height * 0.2);
    path.cubicTo(base.x() - half * 1.3, base.y() - height * 0.45, base.x() - half * 0.2 + sway,
                 base.y() - height * 0.7, base.x() + sway, base.y() - height);
    path.closeSubpath();
    return path;
}

} // namespace

ToastFireAnimationView::ToastFireAnimationView(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor ToastFireAnimationView::circleColor()
{
    QColor orange(0xFF, 0x95, 0x00);
    orange.setAlphaF(0.3);
    return orange;
}

void ToastFireAnimationView::paint(QPainter &painter, const QRectF &frame, qreal phase)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor());
    painter.drawEllipse(frame);
    // The 30-point animation with 5 points beneath it, centred in the frame.
    const qreal scale = frame.width() / side;
    const QRectF animation(frame.center().x() - 15 * scale, frame.center().y() - 17.5 * scale, 30 * scale, 30 * scale);
    const qreal wave = std::sin(phase * 2 * std::numbers::pi);
    const QPointF base(animation.center().x(), animation.bottom() - 4 * scale);
    painter.setBrush(QColor(0xFF, 0x6B, 0x00));
    painter.drawPath(flame(base, (21 + wave) * scale, wave * 1.5 * scale));
    painter.setBrush(QColor(0xFF, 0xC8, 0x2E));
    painter.drawPath(flame(base, (12 - wave * 0.8) * scale, -wave * scale));
    painter.restore();
}

void ToastFireAnimationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, side, side), m_phase);
}

void ToastFireAnimationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tick();
}

void ToastFireAnimationView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.cancel();
}

void ToastFireAnimationView::tick()
{
    m_timer.cancel();
    if (!isVisible())
        return;
    const qreal seconds = std::chrono::duration<qreal>(Platform::Clock::current().monotonic()).count();
    m_phase = std::fmod(seconds / loopSeconds, 1.0);
    update();
    m_timer = Platform::Clock::current().schedule(frame, this, [this] { tick(); });
}

} // namespace Vostrel
