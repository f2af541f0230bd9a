#pragma once

#include "Vostrel/values/colorscheme.h"
#include "Vostrel/ui/design/animatedvalue.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

// Base of the design system's painted controls: the scheme and accent of its surroundings, a
// hover flag (false at first) with its 0.15 s fade, the pressed state and clicks. Disabled
// controls are dimmed by opacity, never recoloured.
class StyledWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StyledWidget(QWidget *parent = nullptr);

    ColorScheme scheme() const;
    QColor accent() const;
    QColor named(QStringView name) const;

    bool isHovered() const { return m_hovered; }
    // 0..1, fading with the hover animation.
    qreal hoverProgress() const { return m_hover.value(); }
    bool isPressed() const { return m_pressed; }

    // Opacity the control draws at when enabled, pressed, and disabled.
    void setOpacities(qreal enabled, qreal pressed, qreal disabled);
    qreal drawOpacity() const;

    // Whether pointer hover changes the look.
    void setTracksHover(bool tracks) { m_tracksHover = tracks; }

Q_SIGNALS:
    void clicked();
    void rightClicked(const QPoint &globalPosition);
    void hoveredChanged(bool hovered);

protected:
    // Where a press counts as a click; the whole widget unless overridden.
    virtual bool hitTest(const QPointF &position) const;
    void setHovered(bool hovered);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    AnimatedValue m_hover;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_tracksHover = true;
    qreal m_enabledOpacity = 1;
    qreal m_pressedOpacity = 1;
    qreal m_disabledOpacity = 1;
};

} // namespace Vostrel
