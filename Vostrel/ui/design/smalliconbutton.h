#pragma once

#include "Vostrel/ui/design/styledwidget.h"

namespace Vostrel {

// A compact icon button whose hover background has a caller-chosen size and radius, and whose
// hit area is at least 40 × 40 around its centre (it may overhang the layout size).
class SmallIconButton : public StyledWidget
{
    Q_OBJECT
public:
    SmallIconButton(const QString &symbol, qreal width, qreal height, qreal cornerRadius, QWidget *parent = nullptr);

    void setActive(bool active);
    void setForeground(const QColor &color);
    void setGlyphSize(qreal size);
    QColor hoverColor() const;
    // The clickable square, in the coordinates of this widget (may reach outside it).
    // On this platform a widget takes clicks only inside itself: the 40-point minimum applies
    // when the caller gives the button that room.
    QRectF hitRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitTest(const QPointF &position) const override;

private:
    QString m_symbol;
    qreal m_width;
    qreal m_height;
    qreal m_radius;
    bool m_active = false;
    QColor m_foreground;
    qreal m_glyph = 13;
};

} // namespace Vostrel
