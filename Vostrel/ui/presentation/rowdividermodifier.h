#pragma once

#include <QtGui/QColor>

class QPainter;
class QRectF;

namespace Vostrel {

// The divider under a row: a solid 0.5-point line on the row's bottom edge from `dividerStart`
// (the row's leading edge unless the row moves it) to its trailing edge, cut off there.
class RowDividerModifier
{
public:
    RowDividerModifier(bool isVisible, const QColor &color) : m_visible(isVisible), m_color(color) {}

    bool isVisible() const { return m_visible; }
    QColor color() const { return m_color; }
    // Where the line is drawn for a row in `row`; empty when hidden.
    QRectF lineRect(const QRectF &row, qreal dividerStart = 0) const;
    void paint(QPainter &painter, const QRectF &row, qreal dividerStart = 0) const;

private:
    bool m_visible;
    QColor m_color;
};

} // namespace Vostrel
