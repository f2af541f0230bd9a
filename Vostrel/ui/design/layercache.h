#pragma once

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <functional>

class QPainter;

namespace Vostrel {

// One widget's static layer (a filled capsule, a tile), drawn once per look and device scale
// and then copied: the raster engine hands larger antialiased fills to its thread pool, which
// costs more than the copy. A painter that rotates or shears draws directly.
class LayerCache
{
public:
    using Paint = std::function<void(QPainter &painter)>;

    // Draws the layer of `size` at `at`; `paint` draws it in coordinates from (0, 0) and is
    // called only when `key` or the device scale changed.
    void draw(QPainter &painter, const QPointF &at, const QSizeF &size, size_t key, const Paint &paint);
    // Whether the last draw reused the kept layer.
    bool reused() const { return m_reused; }

private:
    QImage m_image;
    size_t m_key = 0;
    qreal m_scale = 0;
    QSizeF m_size;
    bool m_reused = false;
};

} // namespace Vostrel
