#include "Vostrel/ui/design/completionbutton.h"

#include "Vostrel/ui/design/bounceeffect.h"
#include "Vostrel/ui/design/completionbuttonshape.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include <cmath>

namespace Vostrel {

namespace {

qreal smooth(qreal t)
{
    t = qBound<qreal>(0, t, 1);
    return t * t * (3 - 2 * t);
}

// The first `progress` of `path`, as a polyline.
QPainterPath traced(const QPainterPath &path, qreal progress)
{
    QPainterPath out;
    if (progress <= 0)
        return out;
    const qreal upTo = qMin<qreal>(progress, 1);
    const int steps = 32;
    out.moveTo(path.pointAtPercent(0));
    for (int i = 1; i <= steps; ++i)
        out.lineTo(path.pointAtPercent(upTo * i / steps));
    return out;
}

} // namespace

CompletionButton::CompletionButton(StatusCategory category, qreal size, bool emitsTail, QWidget *parent)
    : StyledWidget(parent), m_category(category), m_size(size), m_emitsTail(emitsTail)
{
    setTracksHover(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const bool closed = isClosed(category);
    m_closed.setValue(closed ? 1 : 0);
    m_tail.setValue(emitsTail && closed ? 1 : 0);
    m_mark.setValue(closed ? 1 : 0);
    m_reveal.setValue(revealFraction(category) * innerSquareSide());
    for (AnimatedValue *value : {&m_closed, &m_tail, &m_mark, &m_reveal, &m_bounce})
        connect(value, &AnimatedValue::valueChanged, this, [this] { update(); });
}

bool CompletionButton::isClosed(StatusCategory category)
{
    return category == StatusCategory::done || category == StatusCategory::cancelled;
}

qreal CompletionButton::revealFraction(StatusCategory category)
{
    switch (category) {
    case StatusCategory::active:
        return 0.65;
    case StatusCategory::review:
        return 1.0;
    default:
        return 0;
    }
}

void CompletionButton::setInert(bool inert)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, inert);
}

void CompletionButton::setStatusCategory(StatusCategory category)
{
    if (category == m_category)
        return;
    const bool wasClosed = isClosed(m_category);
    const bool closed = isClosed(category);
    m_category = category;
    if (wasClosed != closed) {
        const Animation a = m_emitsTail ? Animation::spring(0.45, 0.7) : Animation::defaultAnimation(2.25);
        m_closed.animateTo(closed ? 1 : 0, a);
        if (closed && m_emitsTail) {
            m_tail.setValue(0);
            m_tail.animateTo(1, a);
        } else {
            m_tail.setValue(0);
        }
        m_mark.animateTo(closed ? 1 : 0, Animation::spring(0.3, 1.0).delayed(0.05));
        m_bounce.setValue(0);
        m_bounce.animateTo(1, Animation::linear(0.3));
    }
    m_reveal.animateTo(revealFraction(category) * innerSquareSide(), Animation::spring(0.25, 1.0));
    update();
}

qreal CompletionButton::bounceAmount() const
{
    if (!m_bounce.isRunning())
        return 0;
    const qreal t = m_bounce.value() * 0.3;
    return t < 0.15 ? 0.3 * smooth(t / 0.15) : 0.3 * (1 - smooth((t - 0.15) / 0.15));
}

QSize CompletionButton::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

bool CompletionButton::hitTest(const QPointF &position) const
{
    const QPointF c = QRectF(rect()).center();
    const qreal dx = position.x() - c.x(), dy = position.y() - c.y();
    return dx * dx + dy * dy <= (m_size / 2) * (m_size / 2);
}

void CompletionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    const bool resting = !m_closed.isRunning() && !m_tail.isRunning() && !m_mark.isRunning() &&
                         !m_reveal.isRunning() && !m_bounce.isRunning();
    // Lists show many buttons at rest: their antialiased paths are drawn once per look and
    // then copied (each path fill is a full pass of the raster engine). Only where the copy
    // lands exactly on device pixels.
    const bool pixelAligned = device.type() <= QTransform::TxScale && scale > 0 && qFuzzyCompare(scale, device.m22()) &&
                              qFuzzyCompare(device.dx(), std::round(device.dx())) &&
                              qFuzzyCompare(device.dy(), std::round(device.dy()));
    if (!resting || !pixelAligned) {
        paintShape(painter);
        return;
    }
    const ColorScheme s = scheme();
    const QString key = QStringLiteral("vostrel.completion:%1:%2x%3@%4:%5:%6:%7:%8:%9:%10:%11:%12")
                            .arg(m_size)
                            .arg(width())
                            .arg(height())
                            .arg(scale)
                            .arg(int(m_category))
                            .arg(int(s))
                            .arg(accent().rgba())
                            .arg(m_closed.value())
                            .arg(m_tail.value())
                            .arg(m_mark.value())
                            .arg(m_reveal.value())
                            .arg(bounceAmount());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(QSize(int(std::ceil(width() * scale)), int(std::ceil(height() * scale))));
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        QPainter offscreen(&picture);
        paintShape(offscreen);
        offscreen.end();
        QPixmapCache::insert(key, picture);
    }
    painter.drawPixmap(QPointF(0, 0), picture);
}

void CompletionButton::paintShape(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    painter.setTransform(BounceEffect(bounceAmount()).transform(box), true);

    const ColorScheme s = scheme();
    const qreal closed = qBound<qreal>(0, m_closed.value(), 1);
    const CompletionButtonShape shape(m_tail.value(), isClosed(m_category));
    QColor fill = Theme::fillUnderWhite(Theme::composite(accent(), Theme::windowBackground(s)));
    fill.setAlphaF(closed);
    QColor open = Theme::secondary(s);
    open.setAlphaF(open.alphaF() * 0.45 * (1 - closed));

    painter.fillPath(shape.path(box), fill);
    const qreal ring = ringWidth();
    QPen pen(open, ring, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.strokePath(shape.inset(ring / 2).path(box), pen);

    const qreal side = innerSquareSide();
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const qreal revealed = qBound<qreal>(0, m_reveal.value(), side);
    if (revealed > 0 && open.alpha() > 0) {
        painter.save();
        painter.setClipRect(QRectF(square.left(), square.top(), revealed, side), Qt::IntersectClip);
        QPainterPath inner;
        inner.addRoundedRect(square, innerSquareRadius(), innerSquareRadius());
        painter.fillPath(inner, open);
        painter.restore();
    }

    const qreal mark = m_mark.value();
    if (mark > 0) {
        QPainterPath path;
        const auto at = [&box](qreal x, qreal y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
        QPen markPen(Qt::white, m_size * 1.8 / 17.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(markPen);
        painter.setBrush(Qt::NoBrush);
        if (m_category == StatusCategory::cancelled) {
            QPainterPath a, b;
            a.moveTo(at(0.33, 0.33));
            a.lineTo(at(0.67, 0.67));
            b.moveTo(at(0.67, 0.33));
            b.lineTo(at(0.33, 0.67));
            painter.drawPath(traced(a, mark));
            painter.drawPath(traced(b, mark));
        } else if (m_category == StatusCategory::done || closed > 0) {
            path.moveTo(at(0.29, 0.52));
            path.lineTo(at(0.44, 0.67));
            path.lineTo(at(0.72, 0.35));
            painter.drawPath(traced(path, mark));
        }
    }
}

} // namespace Vostrel
