#pragma once

#include "NoteEditor/document/blockkind.h"

#include <QtGui/QColor>
#include <QtGui/QFont>

class QPainter;
class QRectF;

namespace NoteEditor {

// The editor's look of each block kind, shared by the editor, previews and the block views.
// Colours that depend on the appearance read DrawingAppearance::current().
class EditorStyle
{
public:
    struct Metrics
    {
        QFont font;
        double lineHeight = 0;
        double top = 0;    // space above the text
        double bottom = 0; // space below the text
        QColor color;
    };

    // The text metrics of a kind, made once per kind.
    static const Metrics &textStyle(BlockKind kind);
    // Where the baseline sits inside a line: floor((line height - (ascent + descent)) / 2).
    static double baselineOffset(BlockKind kind);

    static QColor border();
    static QColor cardFill();
    static QColor cardBackground();
    static QColor secondaryLabel();
    static QColor tertiaryLabel();
    static QColor quaternaryLabel();
    static QColor textColor();
    static QColor quoteColor();

    // The toggle's disclosure triangle centred in the rectangle, pointing down when expanded.
    static void drawToggleChevron(QPainter *painter, bool expanded, const QRectF &rect);

    static constexpr double indentWidth = 24; // one indent level
    static constexpr double dividerHeight = 24;
};

} // namespace NoteEditor
