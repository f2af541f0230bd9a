#pragma once

#include "NoteEditor/blockviews/cardblockview.h"

namespace NoteEditor {

// A hairline across the column at the middle of the block.
class DividerBlockView : public CardBlockView
{
public:
    explicit DividerBlockView(Block block) : CardBlockView(std::move(block), 0) {}
    void draw(QPainter *painter, const QRectF &rect) override;
};

} // namespace NoteEditor
