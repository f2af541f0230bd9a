#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>

class QPainter;

namespace NoteEditor {

// Geometry and title drawing of the sub-page block's view.
class PageBlockView
{
public:
    // 16 x 20 at x = indent x 24 + 0.5, centred on the first line of paragraph text.
    static QRectF iconRect(int indent);
    // From x = indent x 24 + 26 to the right edge, on the first line of page text.
    static QRectF titleRect(int indent, double width);
    // The title truncated at its tail, or "Untitled" in the secondary label colour when empty.
    static void drawTitle(QPainter *painter, const QString &title, const QRectF &rect);
};

} // namespace NoteEditor
