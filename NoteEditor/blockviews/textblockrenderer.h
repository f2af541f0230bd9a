#pragma once

#include "NoteEditor/blockviews/textblockappearance.h"

#include <QtCore/QList>
#include <QtGui/QTextLayout>

class QPainter;

namespace NoteEditor {

// Lays out and draws the text of one block as the editor shows it: the kind's font and
// colours, the inline styles, the indent and the list marker or checkbox.
class TextBlockRenderer
{
public:
    TextBlockRenderer() = default;

    // Where the text starts, from the block's left edge, and how much is kept free at the right.
    static double textLeft(BlockKind kind, int indent);
    static double textRightInset(BlockKind kind);

    // The height of the laid-out text alone at that text width (at least one line).
    double usedHeight(const AttributedText &text, BlockKind kind, double textWidth);
    // The block's height at that block width: space above, the text, space below.
    double height(const AttributedText &text, BlockKind kind, int indent, double width);

    // Draws into the painter from the origin within width x height. Nothing without an
    // active painter.
    void draw(QPainter *painter, const TextBlockAppearance &appearance);

    // The formats the inline styles of the text give, over the kind's font and colour.
    static QList<QTextLayout::FormatRange> formats(const AttributedText &text, BlockKind kind,
                                                   bool checked, const QColor &accent);

private:
    void layoutLines(QTextLayout &layout, double textWidth, double lineHeight);
};

} // namespace NoteEditor
