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

// The reader's forms of the above: cells as views into the line, filled into a list the caller
// reuses; false when the line is not a row (or the cells are no alignment row).
bool tableRowCellViews(QStringView line, std::vector<QStringView> &cells);
bool tableAlignments(const std::vector<QStringView> &cells, std::vector<TableRef::Alignment> &alignments);
// The writer's form: the table's lines, each led by `prefix` and ended by LF, appended to output.
// No table writes three rows of three cells.
void appendTableLines(const TableRef *table, QStringView prefix, QString &output);

} // namespace NoteEditor
