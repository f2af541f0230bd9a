#include "NoteEditor/blockviews/dividerblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QPainter>

namespace NoteEditor {

void DividerBlockView::draw(QPainter *painter, const QRectF &rect)
{
    if (!painter || !painter->isActive())
        return;
    const double x = block().indent * EditorStyle::indentWidth;
    painter->fillRect(QRectF(rect.left() + x, rect.center().y() - 0.5, rect.width() - x, 1),
                      EditorStyle::border());
}

} // namespace NoteEditor
