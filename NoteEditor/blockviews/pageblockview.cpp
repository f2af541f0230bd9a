#include "NoteEditor/blockviews/pageblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

namespace NoteEditor {

QRectF PageBlockView::iconRect(int indent)
{
    const EditorStyle::Metrics &m = EditorStyle::textStyle(BlockKind::paragraph);
    return QRectF(indent * 24 + 0.5, m.top + m.lineHeight / 2 - 10, 16, 20);
}

QRectF PageBlockView::titleRect(int indent, double width)
{
    const EditorStyle::Metrics &m = EditorStyle::textStyle(BlockKind::page);
    const double x = indent * 24 + 26;
    return QRectF(x, m.top, width - x, m.lineHeight);
}

void PageBlockView::drawTitle(QPainter *painter, const QString &title, const QRectF &rect)
{
    if (!painter || !painter->isActive())
        return;
    QFont font = EditorStyle::textStyle(BlockKind::page).font;
    font.setWeight(QFont::Medium);
    const bool empty = title.isEmpty();
    const QString shown = empty ? QStringLiteral("Untitled") : title;
    painter->save();
    painter->setFont(font);
    painter->setPen(empty ? EditorStyle::secondaryLabel() : EditorStyle::textColor());
    const QString elided = QFontMetricsF(font).elidedText(shown, Qt::ElideRight, rect.width());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, elided);
    painter->restore();
}

} // namespace NoteEditor
