#pragma once

#include "platform/clock.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

// The flame of a completed-tasks toast: a looping flame, 30 points high with 5 points below it,
// centred in a 40-point circle of the system orange at 30 %. Frames run on the injectable clock.
class ToastFireAnimationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal side = 40;

    explicit ToastFireAnimationView(QWidget *parent = nullptr);

    static QColor circleColor();
    // The frame shown now, 0 ≤ phase < 1 through one loop.
    qreal phase() const { return m_phase; }
    static void paint(QPainter &painter, const QRectF &frame, qreal phase);

    QSize sizeHint() const override { return QSize(int(side), int(side)); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();

    qreal m_phase = 0;
    Platform::TimerHandle m_timer;
};

} // namespace Vostrel
