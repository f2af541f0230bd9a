#include "Vostrel/ui/design/arcspinner.h"

#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

ArcSpinner::ArcSpinner(qreal size, qreal lineWidth, const QColor &color, QWidget *parent)
    : QWidget(parent), m_size(size), m_lineWidth(lineWidth), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_loop, &FrameLoop::frame, this, [this] { update(); });
}

void ArcSpinner::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ArcSpinner::setColorScheme(std::optional<ColorScheme> scheme)
{
    m_scheme = scheme;
    update();
}

QColor ArcSpinner::arcColor() const
{
    if (m_color.isValid())
        return m_color;
    return Theme::secondary(m_scheme.value_or(Theme::scheme(this)));
}

QColor ArcSpinner::trackColor() const
{
    QColor color = arcColor();
    color.setAlphaF(0.16);
    return color;
}

qreal ArcSpinner::angle() const
{
    const qreal turns = m_loop.elapsed() / period;
    return (turns - std::floor(turns)) * 360.0;
}

QSize ArcSpinner::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void ArcSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_loop.start();
}

void ArcSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_loop.stop();
}

void ArcSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QRectF box((width() - side) / 2 + m_lineWidth / 2, (height() - side) / 2 + m_lineWidth / 2,
                     side - m_lineWidth, side - m_lineWidth);
    QPen pen(trackColor(), m_lineWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(box);
    pen.setColor(arcColor());
    painter.setPen(pen);
    // Qt's angles run counter-clockwise; the arc turns clockwise.
    const int start = qRound(-angle() * 16);
    painter.drawArc(box, start, qRound(0.3 * 360 * 16));
}

} // namespace Vostrel
