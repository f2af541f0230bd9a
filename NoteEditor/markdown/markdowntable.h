#pragma once

#include "NoteEditor/document/tableref.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace NoteEditor {

// Pipe tables: header row, alignment row, other rows, one line each, cells in inline syntax.

// The lines of a table block, each led by `prefix`. No table writes three rows of three cells.
QStringList tableLines(const std::optional<TableRef> &table, const QString &prefix);
// The raw cells of a table row (escapes kept), or none when the line is not a row.
std::optional<QStringList> tableRowCells(QStringView line);
// The alignments of an alignment row, or none.
std::optional<std::vector<TableRef::Alignment>> tableAlignmentRow(QStringView line);
std::vector<TableRef::Row> tableCellTexts(const std::vector<QStringList> &rows);

} // namespace NoteEditor
