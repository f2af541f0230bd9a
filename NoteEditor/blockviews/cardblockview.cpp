#include "NoteEditor/blockviews/cardblockview.h"

#include "NoteEditor/editor/editorstyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace NoteEditor {

CardBlockView::CardBlockView(Block block, double cardHeight)
    : m_block(std::move(block)), m_cardHeight(cardHeight)
{
}

CardBlockView::~CardBlockView() = default;

QRectF CardBlockView::cardRect() const
{
    const double x = m_block.indent * EditorStyle::indentWidth;
    return QRectF(x, 6, m_frame.width() - x, m_cardHeight);
}

void CardBlockView::drawCard(QPainter *painter, const QRectF &card)
{
    QPainterPath path;
    path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, EditorStyle::cardFill());
    painter->strokePath(path, QPen(EditorStyle::border(), 1));
}

} // namespace NoteEditor
