#include "MermaidRender/diagramimage.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace MermaidRender {

namespace {
constexpr qint64 maxSide = 32768;

// Zeroed pixel memory for a raster, mapped on its own (with huge pages where the kernel gives
// them) when it is large.
struct PixelBuffer
{
    uchar *bits = nullptr;
    size_t bytes = 0;
    bool mapped = false;

    static constexpr size_t mapThreshold = size_t(4) << 20;

    static PixelBuffer *allocate(size_t bytes)
    {
        auto *buffer = new PixelBuffer{nullptr, bytes, false};
        if (bytes >= mapThreshold) {
            void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory != MAP_FAILED) {
                madvise(memory, bytes, MADV_HUGEPAGE); // a hint: refused, the pages stay small
                buffer->bits = static_cast<uchar *>(memory);
                buffer->mapped = true;
                return buffer;
            }
        }
        buffer->bits = static_cast<uchar *>(std::calloc(bytes, 1));
        if (!buffer->bits) {
            delete buffer;
            return nullptr;
        }
        return buffer;
    }

    static void release(PixelBuffer *buffer)
    {
        if (buffer->mapped)
            munmap(buffer->bits, buffer->bytes);
        else
            std::free(buffer->bits);
        delete buffer;
    }
};
} // namespace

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
    // Fresh anonymous memory is zeroed, which is transparent black, so the background costs
    // nothing. Large rasters ask for huge pages: page faults on a 2x diagram otherwise cost
    // more than drawing it.
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
    PixelBuffer *buffer = PixelBuffer::allocate(bytes);
    if (!buffer)
        return {};
    QImage image(buffer->bits, pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                 [](void *owner) { PixelBuffer::release(static_cast<PixelBuffer *>(owner)); }, buffer);
    if (image.isNull()) {
        PixelBuffer::release(buffer);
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
