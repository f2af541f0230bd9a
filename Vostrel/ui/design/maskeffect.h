#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QGraphicsEffect>

#include <functional>

namespace Vostrel {

// An alpha mask over a widget and its children: the painter draws the mask into the widget's
// rectangle (opaque where the content shows); whatever it leaves unpainted is hidden.
class MaskEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    using MaskPainter = std::function<void(QPainter &painter, const QRectF &bounds)>;

    explicit MaskEffect(MaskPainter mask, QObject *parent = nullptr);

    void setMask(MaskPainter mask);
    // The mask as an image for `bounds` at `devicePixelRatio`; kept until the size changes.
    QImage maskImage(const QRectF &bounds, qreal devicePixelRatio);
    // `image` (in logical coordinates of `bounds`) multiplied by the mask.
    static void applyMask(QImage &image, const QRectF &bounds, const MaskPainter &mask);

protected:
    void draw(QPainter *painter) override;

private:
    MaskPainter m_mask;
    QImage m_cached;
    QRectF m_cachedBounds;
};

} // namespace Vostrel
