#include "Vostrel/ui/design/styledwidget.h"

#include "Vostrel/values/appearance.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>

namespace Vostrel {

StyledWidget::StyledWidget(QWidget *parent) : QWidget(parent), m_hover(0)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(&m_hover, &AnimatedValue::valueChanged, this, [this] { update(); });
    connect(&Appearance::shared(), &Appearance::colorSchemeChanged, this, [this] { update(); });
}

ColorScheme StyledWidget::scheme() const
{
    return Theme::scheme(this);
}

QColor StyledWidget::accent() const
{
    return Theme::accent(this);
}

QColor StyledWidget::named(QStringView name) const
{
    return Theme::named(name, scheme());
}

void StyledWidget::setOpacities(qreal enabled, qreal pressed, qreal disabled)
{
    m_enabledOpacity = enabled;
    m_pressedOpacity = pressed;
    m_disabledOpacity = disabled;
    update();
}

qreal StyledWidget::drawOpacity() const
{
    if (!isEnabled())
        return m_disabledOpacity;
    return m_pressed ? m_pressedOpacity : m_enabledOpacity;
}

bool StyledWidget::hitTest(const QPointF &position) const
{
    return rect().contains(position.toPoint());
}

void StyledWidget::setHovered(bool hovered)
{
    if (!m_tracksHover || hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover.animateTo(hovered ? 1 : 0, Animation::hover());
    update();
    Q_EMIT hoveredChanged(hovered);
}

void StyledWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void StyledWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void StyledWidget::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || !hitTest(event->position())) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton) {
        Q_EMIT rightClicked(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
    event->accept();
}

void StyledWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    update();
    event->accept();
    if (isEnabled() && event->button() == Qt::LeftButton && hitTest(event->position()))
        Q_EMIT clicked();
}

void StyledWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            m_pressed = false;
        update();
    }
}

} // namespace Vostrel
