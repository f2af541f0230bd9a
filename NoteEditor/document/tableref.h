#pragma once

#include "NoteEditor/document/attributedtext.h"

#include <vector>

namespace NoteEditor {

// Payload of a table block; the first row is the header. Build it through make(), which keeps
// every row as wide as the table and one alignment per column.
struct TableRef
{
    enum class Alignment { none, leading, center, trailing };
    using Row = std::vector<AttributedText>;

    std::vector<Row> rows;
    std::vector<Alignment> alignments;

    // Columns = max(1, alignments, longest row); rows and alignments only ever grow to fit.
    static TableRef make(std::vector<Row> rows, std::vector<Alignment> alignments);

    qsizetype columnCount() const { return qsizetype(alignments.size()); }

    friend bool operator==(const TableRef &, const TableRef &) = default;
};

} // namespace NoteEditor
