#pragma once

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
    // `image` (in logical coordinates of `bounds`) multiplied by the mask.
    static void applyMask(QImage &image, const QRectF &bounds, const MaskPainter &mask);

protected:
    void draw(QPainter *painter) override;

private:
    MaskPainter m_mask;
};

} // namespace Vostrel
