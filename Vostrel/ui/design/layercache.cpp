#include "Vostrel/ui/design/layercache.h"

#include <QtGui/QPainter>

#include <cmath>

namespace Vostrel {

void LayerCache::draw(QPainter &painter, const QPointF &at, const QSizeF &size, size_t key, const Paint &paint)
{
    m_reused = false;
    const QTransform transform = painter.deviceTransform();
    const qreal scale = transform.m11();
    // Widgets paint through a translation; the device's own pixel ratio does the scaling.
    const bool plain = painter.worldTransform().type() <= QTransform::TxTranslate
                       && transform.type() <= QTransform::TxScale && scale > 0 && qFuzzyCompare(scale, transform.m22());
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    // The copy lands on whole device pixels only when the origin does.
    const QPointF device = transform.map(at);
    const bool aligned = std::abs(device.x() - std::round(device.x())) < 1e-6
                         && std::abs(device.y() - std::round(device.y())) < 1e-6;
    if (!plain || !aligned || pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 4'000'000) {
        painter.save();
        painter.translate(at);
        paint(painter);
        painter.restore();
        return;
    }
    if (m_image.isNull() || key != m_key || scale != m_scale || size != m_size) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(scale);
        m_image.fill(Qt::transparent);
        QPainter layer(&m_image);
        layer.setRenderHints(painter.renderHints());
        paint(layer);
        layer.end();
        m_key = key;
        m_scale = scale;
        m_size = size;
    } else {
        m_reused = true;
    }
    // Drawn one to one in device pixels.
    const QPointF target = transform.inverted().map(QPointF(std::round(device.x()), std::round(device.y())));
    painter.drawImage(target, m_image);
}

} // namespace Vostrel
