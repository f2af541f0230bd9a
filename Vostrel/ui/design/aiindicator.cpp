#include "Vostrel/ui/design/aiindicator.h"

#include "Vostrel/ui/design/animation.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <initializer_list>

namespace Vostrel {

namespace {

struct FrameSpec
{
    std::initializer_list<int> bright;
    std::initializer_list<int> half;
};

} // namespace

const QList<std::array<qreal, 9>> &AIIndicator::animationFrames()
{
    static const QList<std::array<qreal, 9>> frames = [] {
        // Outer-ring run with a tail; centre, edges, corners; serpentine; diagonal sweep;
        // centre and corners trading; corners and edges; column sweep.
        const FrameSpec specs[frameCount] = {
            {{0}, {3}}, {{1}, {0}}, {{2}, {1}}, {{5}, {2}}, {{8}, {5}}, {{7}, {8}}, {{6}, {7}}, {{3}, {6}},
            {{4}, {}}, {{1, 3, 5, 7}, {4}}, {{0, 2, 6, 8}, {}}, {{}, {}},
            {{0}, {}}, {{1}, {0}}, {{2}, {1}}, {{5}, {2}}, {{4}, {5}}, {{3}, {4}}, {{6}, {3}}, {{7}, {6}}, {{8}, {7}}, {{}, {}},
            {{0}, {}}, {{1, 3}, {0}}, {{2, 4, 6}, {1, 3}}, {{5, 7}, {2, 4, 6}}, {{8}, {5, 7}}, {{}, {}},
            {{4}, {}}, {{0, 2, 6, 8}, {4}}, {{4}, {0, 2, 6, 8}}, {{}, {}},
            {{0, 2, 6, 8}, {4}}, {{1, 3, 5, 7}, {}}, {{0, 2, 6, 8}, {4}}, {{}, {}},
            {{0, 3, 6}, {}}, {{1, 4, 7}, {0, 3, 6}}, {{2, 5, 8}, {1, 4, 7}}, {{}, {}},
        };
        QList<std::array<qreal, 9>> list;
        for (const FrameSpec &spec : specs) {
            std::array<qreal, 9> frame;
            frame.fill(0.2);
            for (int dot : spec.half)
                frame[dot] = 0.55;
            for (int dot : spec.bright)
                frame[dot] = 1.0;
            list.append(frame);
        }
        return list;
    }();
    return frames;
}

AIIndicator::AIIndicator(qreal size, QWidget *parent)
    : QWidget(parent), m_size(size), m_dot(2 * size / 9), m_step(3.5 * size / 9)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_loop, &FrameLoop::frame, this, [this] { update(); });
}

QRectF AIIndicator::dotRect(int index) const
{
    return {(index % 3) * m_step, (index / 3) * m_step, m_dot, m_dot};
}

qreal AIIndicator::opacityAt(int index, qreal seconds)
{
    const auto &frames = animationFrames();
    const qreal loop = frameCount * frameDuration;
    const qreal t = std::fmod(qMax<qreal>(seconds, 0), loop);
    const int segment = qBound(0, int(t / frameDuration), frameCount - 1);
    const qreal local = t - segment * frameDuration;
    static const Animation ease = Animation::easeInOut(frameDuration);
    const qreal p = ease.curveProgress(local);
    const qreal from = frames[segment][index];
    const qreal to = frames[(segment + 1) % frameCount][index];
    return from + (to - from) * p;
}

QSize AIIndicator::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void AIIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_loop.start();
}

void AIIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_loop.stop();
}

void AIIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor label = Theme::primary(Theme::scheme(this));
    const qreal t = m_loop.elapsed();
    for (int i = 0; i < 9; ++i) {
        QColor color = label;
        color.setAlphaF(label.alphaF() * (m_loop.isRunning() ? opacityAt(i, t) : 0.2));
        QPainterPath path;
        path.addRoundedRect(dotRect(i), dotCornerRadius(), dotCornerRadius());
        painter.fillPath(path, color);
    }
}

} // namespace Vostrel
