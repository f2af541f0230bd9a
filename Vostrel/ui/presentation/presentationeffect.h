#pragma once

#include <QtCore/QPointF>
#include <QtWidgets/QGraphicsEffect>

namespace Vostrel {

// Draws a widget scaled about a pivot, shifted and faded, the way a panel grows in and shrinks
// out. Only the drawing moves: clicks keep the widget's own geometry, which is right for the
// short spans it runs. At identity it steps aside and the widget draws directly.
class PresentationEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit PresentationEffect(QObject *parent = nullptr);

    // The pivot in the widget's own coordinates.
    void setPivot(const QPointF &pivot);
    // A point q of the widget is drawn at pivot + scale * (q - pivot + offset).
    void setScale(qreal scale);
    void setOffset(const QPointF &offset);
    void setOpacity(qreal opacity);

    qreal scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    qreal opacity() const { return m_opacity; }
    QPointF pivot() const { return m_pivot; }
    // Where a point of the widget is drawn now.
    QPointF map(const QPointF &point) const;

protected:
    void draw(QPainter *painter) override;

private:
    void refresh();

    QPointF m_pivot;
    QPointF m_offset;
    qreal m_scale = 1;
    qreal m_opacity = 1;
};

} // namespace Vostrel
