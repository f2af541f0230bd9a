#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QImage;
class QPainter;

namespace MermaidRender {

// A resolution-independent diagram picture: a size in points and the drawing that paints it,
// run again at whatever scale the picture is drawn. Copies share the drawing, which is
// immutable; the accessibility description belongs to each copy.
class DiagramImage
{
public:
    using Drawing = std::function<void(QPainter &)>;

    DiagramImage(QSizeF size, QPointF offset, std::shared_ptr<const Drawing> drawing);

    QSizeF size() const { return m_size; }
    // Where the drawing's origin lands inside the picture.
    QPointF offset() const { return m_offset; }
    const QString &accessibilityDescription() const { return m_accessibility; }
    void setAccessibilityDescription(const QString &text) { m_accessibility = text; }

    // Paints the picture stretched into `target` (in the painter's coordinates); nothing outside
    // what the drawing paints is touched.
    void paint(QPainter &painter, const QRectF &target) const;
    void paint(QPainter &painter, const QPointF &topLeft = {}) const;

    // The picture rasterised at `scale` pixels per point on a transparent background (device
    // pixel ratio `scale`); a null image when the size in pixels is out of range.
    QImage toImage(double scale) const;
    // Pixel size at `scale`: each side rounded up, at least 1; {0, 0} when out of range.
    static QSize pixelSize(QSizeF points, double scale);

private:
    QSizeF m_size;
    QPointF m_offset;
    std::shared_ptr<const Drawing> m_drawing;
    QString m_accessibility;
};

} // namespace MermaidRender
