#pragma once

#include <QtCore/QSizeF>

#include <optional>

class QPainter;
class QRectF;

namespace NoteEditor {

// Geometry and failure drawing of the diagram block's view.
class DiagramBlockView
{
public:
    // The natural size shrunk to fit the available width less 32 and 520 points of height,
    // never enlarged, each side rounded to a whole point; none when it cannot be shown.
    static std::optional<QSizeF> fittedSize(const std::optional<QSizeF> &natural,
                                            double availableWidth);
    // "This diagram can't be drawn" in 12 points, tertiary label colour, within the rectangle.
    static void drawFailure(QPainter *painter, const QRectF &rect);
};

} // namespace NoteEditor
