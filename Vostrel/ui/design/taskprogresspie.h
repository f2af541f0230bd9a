#pragma once

#include "Vostrel/ui/design/animatedvalue.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace Vostrel {

// The round progress of a task collection: a wedge of the completed fraction inside a thin ring,
// both in the tint, `size` points square. A new progress moves there with the default animation.
class TaskProgressPie : public QWidget
{
    Q_OBJECT
public:
    TaskProgressPie(qreal progress, const QColor &tint, qreal size = 21, QWidget *parent = nullptr);

    // Clamped to 0..1.
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    // The fraction drawn now, moving to `progress` while animating.
    qreal shownProgress() const { return m_shown.value(); }
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    qreal pieSize() const { return m_size; }

    // The wedge stands size × 3/14 inside the frame on every side; the ring is size × 8/105 wide.
    static qreal wedgeInset(qreal size) { return size * 3 / 14; }
    static qreal ringWidth(qreal size) { return size * 8 / 105; }
    static void paint(QPainter &painter, const QRectF &frame, qreal progress, const QColor &tint);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_progress;
    QColor m_tint;
    qreal m_size;
    AnimatedValue m_shown;
};

} // namespace Vostrel
