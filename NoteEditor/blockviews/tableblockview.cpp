#include "NoteEditor/blockviews/tableblockview.h"

#include <algorithm>
#include <cmath>

namespace NoteEditor {

std::vector<double> TableBlockView::columnWidths(int indent, qsizetype columnCount, double width)
{
    if (columnCount <= 0)
        return {};
    const double usable = std::max(width - indent * 24.0, 120.0);
    const double each = std::floor(usable / double(columnCount));
    std::vector<double> widths(size_t(columnCount), each);
    widths.back() = usable - each * double(columnCount - 1);
    return widths;
}

} // namespace NoteEditor
