#pragma once

#include "Vostrel/ui/design/axis.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace Vostrel {

// The 0.5-point divider line, solid or dashed 5 on 5 off; a horizontal one may carry 7.5 points of
// space above and below.
class Separator : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal lineWidth = 0.5;
    static constexpr qreal verticalPadding = 7.5;

    Separator(const QColor &color, Axis axis = Axis::horizontal, bool hasVerticalPadding = false,
              bool isDashed = false, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    Axis axis() const { return m_axis; }
    bool hasVerticalPadding() const { return m_padded; }
    bool isDashed() const { return m_dashed; }

    // The thickness across the line the separator takes, padding included.
    qreal thickness() const;
    // Where the line is drawn in `bounds`.
    QRectF lineRect(const QRectF &bounds) const;
    // Paints the line into `bounds`, for views that draw a separator of their own.
    void paint(QPainter &painter, const QRectF &bounds) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    Axis m_axis;
    bool m_padded;
    bool m_dashed;
};

} // namespace Vostrel
