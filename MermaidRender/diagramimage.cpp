#include "MermaidRender/diagramimage.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace MermaidRender {

namespace {
constexpr qint64 maxSide = 32768;
}

DiagramImage::DiagramImage(QSizeF size, QPointF offset, std::shared_ptr<const Drawing> drawing)
    : m_size(size), m_offset(offset), m_drawing(std::move(drawing))
{
}

void DiagramImage::paint(QPainter &painter, const QRectF &target) const
{
    if (!m_drawing || !*m_drawing || m_size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.translate(m_offset);
    (*m_drawing)(painter);
    painter.restore();
}

void DiagramImage::paint(QPainter &painter, const QPointF &topLeft) const
{
    paint(painter, QRectF(topLeft, m_size));
}

QSize DiagramImage::pixelSize(QSizeF points, double scale)
{
    const double w = std::ceil(points.width() * scale - 1e-9);
    const double h = std::ceil(points.height() * scale - 1e-9);
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > double(maxSide)
        || h > double(maxSide))
        return {};
    return QSize(int(w), int(h));
}

QImage DiagramImage::toImage(double scale) const
{
    const QSize pixels = pixelSize(m_size, scale);
    if (pixels.isEmpty() || !(scale > 0))
        return {};
    // 64-bit byte count: refuse rather than overflow the allocation.
    if (qint64(pixels.width()) * qint64(pixels.height()) * 4 > qint64(std::numeric_limits<int>::max()))
        return {};
    // Zeroed memory is transparent black: calloc hands large blocks out as untouched zero
    // pages, so the background costs nothing where the drawing leaves it empty.
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    void *bits = std::calloc(size_t(bytesPerLine) * size_t(pixels.height()), 1);
    if (!bits)
        return {};
    QImage image(static_cast<uchar *>(bits), pixels.width(), pixels.height(), bytesPerLine,
                 QImage::Format_ARGB32_Premultiplied, [](void *memory) { std::free(memory); }, bits);
    if (image.isNull()) {
        std::free(bits);
        return {};
    }
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    paint(painter, QPointF(0, 0));
    painter.end();
    return image;
}

} // namespace MermaidRender
