#include "NoteEditor/blockviews/fileblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtCore/QFileInfo>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

namespace NoteEditor {

void FileBlockView::draw(QPainter *painter, const QRectF &)
{
    if (!painter || !painter->isActive())
        return;
    const QRectF card = cardRect();
    painter->save();
    drawCard(painter, card);
    const QString name = block().file ? block().file->name : QString();
    const QRectF badge(card.left() + 12, card.top() + 10, 30, 36);
    painter->setPen(Qt::NoPen);
    painter->setBrush(EditorStyle::quaternaryLabel());
    painter->drawRoundedRect(badge, 5, 5);
    QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    small.setPointSizeF(8);
    small.setWeight(QFont::DemiBold);
    painter->setFont(small);
    painter->setPen(EditorStyle::secondaryLabel());
    painter->drawText(badge, Qt::AlignCenter, QFileInfo(name).suffix().left(4).toUpper());
    QFont font = EditorStyle::textStyle(BlockKind::paragraph).font;
    painter->setFont(font);
    painter->setPen(EditorStyle::textColor());
    const QRectF text(badge.right() + 12, card.top(), card.right() - badge.right() - 24,
                      card.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(name, Qt::ElideMiddle, text.width()));
    painter->restore();
}

} // namespace NoteEditor
