#include "Vostrel/ui/design/taskprogresspie.h"

#include "Vostrel/ui/design/progresspieshape.h"

#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

namespace {

qreal clamped(qreal progress)
{
    // NaN counts as nothing done.
    return progress > 0 ? std::min(progress, 1.0) : 0.0;
}

} // namespace

TaskProgressPie::TaskProgressPie(qreal progress, const QColor &tint, qreal size, QWidget *parent)
    : QWidget(parent), m_progress(clamped(progress)), m_tint(tint), m_size(size), m_shown(m_progress)
{
    setFixedSize(sizeHint());
    connect(&m_shown, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void TaskProgressPie::setProgress(qreal progress)
{
    const qreal next = clamped(progress);
    if (next == m_progress)
        return;
    m_progress = next;
    m_shown.animateTo(next, Animation::defaultAnimation());
}

void TaskProgressPie::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

void TaskProgressPie::paint(QPainter &painter, const QRectF &frame, qreal progress, const QColor &tint)
{
    const qreal size = std::min(frame.width(), frame.height());
    const QRectF square(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = wedgeInset(size);
    painter.fillPath(ProgressPieShape::path(square.adjusted(inset, inset, -inset, -inset), clamped(progress)), tint);
    // The ring is stroked inside the frame: its centre line runs half a width in.
    const qreal ring = ringWidth(size);
    QPen pen(tint, ring);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    painter.restore();
}

QSize TaskProgressPie::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void TaskProgressPie::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_size, m_size), m_shown.value(), m_tint);
}

} // namespace Vostrel
