#include "Vostrel/ui/presentation/rowdividermodifier.h"

#include "Vostrel/ui/design/separator.h"

#include <QtGui/QPainter>

namespace Vostrel {

QRectF RowDividerModifier::lineRect(const QRectF &row, qreal dividerStart) const
{
    if (!m_visible)
        return {};
    const qreal left = row.left() + dividerStart;
    // As wide as the row from the guide, then clipped to the row's own bounds.
    return QRectF(left, row.bottom() - Separator::lineWidth, row.width(), Separator::lineWidth).intersected(row);
}

void RowDividerModifier::paint(QPainter &painter, const QRectF &row, qreal dividerStart) const
{
    const QRectF line = lineRect(row, dividerStart);
    if (line.isEmpty())
        return;
    painter.fillRect(line, m_color);
}

} // namespace Vostrel
