#pragma once

#include <QtCore/QtGlobal>

#include <vector>

namespace NoteEditor {

// Geometry of the table block's view.
class TableBlockView
{
public:
    // Empty for no columns; else every column floor(usable / count) wide, the last one taking
    // the remainder, where usable = max(width - indent x 24, 120).
    static std::vector<double> columnWidths(int indent, qsizetype columnCount, double width);
};

} // namespace NoteEditor
