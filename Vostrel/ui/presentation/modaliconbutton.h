#pragma once

#include "Vostrel/ui/design/styledwidget.h"

#include <functional>

namespace Vostrel {

// Any picture (an avatar, an icon) as a button with a round pencil badge at its bottom trailing
// corner, sticking out 2 points: a click anywhere on it, badge included, calls the action once;
// the content itself takes no clicks.
class ModalIconButton : public StyledWidget
{
    Q_OBJECT
public:
    static constexpr qreal badgeSize = 22;
    static constexpr qreal badgeShift = 2;

    ModalIconButton(QWidget *content, std::function<void()> action, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    QWidget *badge() const { return m_badge; }
    // The badge's circle in this widget.
    QRectF badgeRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    QWidget *m_badge;
    std::function<void()> m_action;
};

} // namespace Vostrel
