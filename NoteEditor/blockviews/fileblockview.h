#pragma once

#include "NoteEditor/blockviews/cardblockview.h"

namespace NoteEditor {

// A card naming an attached file, with a badge of its extension.
class FileBlockView : public CardBlockView
{
public:
    static constexpr double height = 56;
    explicit FileBlockView(Block block) : CardBlockView(std::move(block), height) {}
    void draw(QPainter *painter, const QRectF &rect) override;
};

} // namespace NoteEditor
