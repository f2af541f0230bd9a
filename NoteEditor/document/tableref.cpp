#include "NoteEditor/document/tableref.h"

#include <algorithm>

namespace NoteEditor {

TableRef TableRef::make(std::vector<Row> rows, std::vector<Alignment> alignments)
{
    size_t columns = std::max<size_t>(1, alignments.size());
    for (const Row &row : rows)
        columns = std::max(columns, row.size());
    if (rows.empty())
        rows.emplace_back();
    for (Row &row : rows)
        row.resize(columns);
    alignments.resize(columns, Alignment::none);
    return TableRef{std::move(rows), std::move(alignments)};
}

} // namespace NoteEditor
