#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QRectF>

class QPainter;

namespace NoteEditor {

// Base of the card-like block views that previews make for one drawing: given a frame, they
// draw themselves into a painter in their own coordinates.
class CardBlockView
{
public:
    explicit CardBlockView(Block block, double cardHeight = 56);
    virtual ~CardBlockView();

    const Block &block() const { return m_block; }
    double cardHeight() const { return m_cardHeight; }
    void setCardHeight(double height) { m_cardHeight = height; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    // The card: (indent x 24, 6) across the rest of the width, cardHeight high.
    QRectF cardRect() const;

    // Draws the view within rect of its own coordinates; nothing without an active painter.
    virtual void draw(QPainter *painter, const QRectF &rect) = 0;

protected:
    static void drawCard(QPainter *painter, const QRectF &card);

private:
    Block m_block;
    double m_cardHeight;
    QRectF m_frame;
};

} // namespace NoteEditor
