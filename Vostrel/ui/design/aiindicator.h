#pragma once

#include "Vostrel/ui/design/frameloop.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include <array>

namespace Vostrel {

// Agent activity: a 3 × 3 grid of rounded dots playing a 40-frame pattern of brightening and
// dimming dots (0.18 s a frame, 7.2 s a loop), in the label colour of its scheme. It plays only
// while shown.
class AIIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int frameCount = 40;
    static constexpr qreal frameDuration = 0.18;

    explicit AIIndicator(qreal size, QWidget *parent = nullptr);

    // The 40 frames, each the opacity of the nine dots (index = row × 3 + column).
    static const QList<std::array<qreal, 9>> &animationFrames();
    // The dot's square, computed once from the size the indicator was made with.
    QRectF dotRect(int index) const;
    qreal dotCornerRadius() const { return m_dot / 4; }
    // Opacity of `index` at `seconds` into the loop: eased between consecutive frames.
    static qreal opacityAt(int index, qreal seconds);
    bool isPlaying() const { return m_loop.isRunning(); }
    qreal elapsed() const { return m_loop.elapsed(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_size;
    qreal m_dot;
    qreal m_step;
    FrameLoop m_loop;
};

} // namespace Vostrel
