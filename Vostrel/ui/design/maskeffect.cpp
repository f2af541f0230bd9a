#include "Vostrel/ui/design/maskeffect.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace Vostrel {

MaskEffect::MaskEffect(MaskPainter mask, QObject *parent) : QGraphicsEffect(parent), m_mask(std::move(mask)) {}

void MaskEffect::setMask(MaskPainter mask)
{
    m_mask = std::move(mask);
    update();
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
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF bounds(QPointF(offset), source.deviceIndependentSize());
    applyMask(image, bounds, m_mask);
    painter->drawImage(QPointF(offset), image);
}

} // namespace Vostrel
