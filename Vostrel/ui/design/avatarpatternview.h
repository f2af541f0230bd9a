#pragma once

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QPolygonF>
#include <QtWidgets/QWidget>

class QPainter;

namespace Vostrel {

// The diagonal bands over an avatar's coloured tile: black bands at falling opacity, leaning
// from top left to bottom right, together covering the whole tile.
class AvatarPatternView : public QWidget
{
    Q_OBJECT
public:
    static const QList<qreal> &avatarBandOpacities(); // 0.35, 0.18, 0.06, 0

    AvatarPatternView(const QColor &color, QList<qreal> bandOpacities, QWidget *parent = nullptr);

    // The band quadrilaterals for a canvas of `size`; empty without opacities.
    static QList<QPolygonF> bands(QSizeF size, int count);
    static void paint(QPainter &painter, const QRectF &rect, const QList<qreal> &bandOpacities);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QList<qreal> m_opacities;
};

} // namespace Vostrel
