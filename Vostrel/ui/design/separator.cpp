#include "Vostrel/ui/design/separator.h"

#include "Vostrel/ui/design/lineshape.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <cmath>

namespace Vostrel {

Separator::Separator(const QColor &color, Axis axis, bool hasVerticalPadding, bool isDashed, QWidget *parent)
    : QWidget(parent), m_color(color), m_axis(axis), m_padded(hasVerticalPadding), m_dashed(isDashed)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int across = int(std::ceil(thickness()));
    if (axis == Axis::horizontal) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(across);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setFixedWidth(across);
    }
}

qreal Separator::thickness() const
{
    // Padding only ever applies to a horizontal line.
    return lineWidth + (m_axis == Axis::horizontal && m_padded ? 2 * verticalPadding : 0);
}

QRectF Separator::lineRect(const QRectF &bounds) const
{
    if (m_axis == Axis::horizontal) {
        const qreal top = bounds.top() + (m_padded ? verticalPadding : 0);
        return QRectF(bounds.left(), top, bounds.width(), lineWidth);
    }
    return QRectF(bounds.left(), bounds.top(), lineWidth, bounds.height());
}

void Separator::paint(QPainter &painter, const QRectF &bounds) const
{
    const QRectF line = lineRect(bounds);
    painter.save();
    if (m_dashed) {
        QPen pen(m_color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt's dash lengths are in units of the pen width.
        pen.setDashPattern({5 / lineWidth, 5 / lineWidth});
        pen.setDashOffset(0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(LineShape::path(line, m_axis), pen);
    } else {
        painter.fillRect(line, m_color);
    }
    painter.restore();
}

QSize Separator::sizeHint() const
{
    const int across = int(std::ceil(thickness()));
    return m_axis == Axis::horizontal ? QSize(1, across) : QSize(across, 1);
}

void Separator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()));
}

} // namespace Vostrel
