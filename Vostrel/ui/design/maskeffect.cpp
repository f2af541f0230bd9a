#include "Vostrel/ui/design/maskeffect.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace Vostrel {

MaskEffect::MaskEffect(MaskPainter mask, QObject *parent) : QGraphicsEffect(parent), m_mask(std::move(mask)) {}

void MaskEffect::setMask(MaskPainter mask)
{
    m_mask = std::move(mask);
    m_cached = QImage();
    update();
}

QImage MaskEffect::maskImage(const QRectF &bounds, qreal devicePixelRatio)
{
    const QSize pixels = (bounds.size() * devicePixelRatio).toSize();
    if (m_cached.isNull() || m_cachedBounds != bounds || m_cached.size() != pixels ||
        m_cached.devicePixelRatio() != devicePixelRatio) {
        m_cached = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cached.setDevicePixelRatio(devicePixelRatio);
        m_cached.fill(Qt::transparent);
        if (m_mask) {
            QPainter painter(&m_cached);
            painter.translate(-bounds.topLeft());
            m_mask(painter, bounds);
        }
        m_cachedBounds = bounds;
    }
    return m_cached;
}

void MaskEffect::applyMask(QImage &image, const QRectF &bounds, const MaskPainter &mask)
{
    if (image.isNull() || !mask)
        return;
    // A mask of its own first: DestinationIn leaves pixels it does not touch alone, and the
    // parts the mask leaves out must go.
    QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
    alpha.setDevicePixelRatio(image.devicePixelRatio());
    alpha.fill(Qt::transparent);
    {
        QPainter maskPainter(&alpha);
        maskPainter.translate(-bounds.topLeft());
        mask(maskPainter, bounds);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), alpha);
}

void MaskEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    // The mask is drawn once per size; each frame only multiplies it in.
    const QImage mask = maskImage(QRectF(QPointF(offset), source.deviceIndependentSize()), source.devicePixelRatio());
    QImage image = source.toImage();
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter masking(&image);
        masking.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        masking.drawImage(QPointF(0, 0), mask);
    }
    painter->drawImage(QPointF(offset), image);
}

} // namespace Vostrel
