#include "NoteEditor/markdown/markdowntable.h"

#include "NoteEditor/markdown/inlinemarkdown.h"
#include "NoteEditor/markdown/linetext.h"

namespace NoteEditor {

namespace {

QStringView trimSpacesAndTabs(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.mid(start, end - start);
}

bool isAlignmentCell(QStringView cell)
{
    qsizetype start = 0;
    qsizetype end = cell.size();
    if (start < end && cell[start] == u':')
        ++start;
    if (end > start && cell[end - 1] == u':')
        --end;
    if (end - start < 3)
        return false;
    for (qsizetype i = start; i < end; ++i) {
        if (cell[i] != u'-')
            return false;
    }
    return true;
}

QString alignmentForm(TableRef::Alignment alignment)
{
    switch (alignment) {
    case TableRef::Alignment::none: return QStringLiteral("---");
    case TableRef::Alignment::leading: return QStringLiteral(":---");
    case TableRef::Alignment::center: return QStringLiteral(":---:");
    case TableRef::Alignment::trailing: return QStringLiteral("---:");
    }
    return QStringLiteral("---");
}

void appendCell(const AttributedText &cell, QString &output)
{
    const qsizetype start = output.size();
    InlineMarkdown::write(cell, output);
    LineText::protectEdgesFrom(output, start, true);
    // A body row of alignment-like cells would start a new table on reading.
    if (isAlignmentCell(QStringView(output).mid(start)))
        output.insert(start, u'\\');
    if (QStringView(output).mid(start).contains(u'|')) {
        const QString written = output.mid(start);
        output.truncate(start);
        for (QChar c : written) {
            if (c == u'|')
                output += u'\\';
            output += c;
        }
    }
}

void appendRow(const TableRef::Row &row, QStringView prefix, QString &output)
{
    output += prefix;
    output += u"| ";
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            output += u" | ";
        appendCell(row[i], output);
    }
    output += u" |\n";
}

bool isNormalised(const TableRef &table)
{
    const size_t columns = table.alignments.size();
    return columns >= 1 && !table.rows.empty()
        && std::all_of(table.rows.begin(), table.rows.end(),
                       [&](const TableRef::Row &row) { return row.size() == columns; });
}

} // namespace

void appendTableLines(const TableRef *table, QStringView prefix, QString &output)
{
    // Tables read or built through make() are already normalised; only others are copied.
    std::optional<TableRef> normalised;
    if (!table)
        normalised = TableRef::make(std::vector<TableRef::Row>(3, TableRef::Row(3)), {});
    else if (!isNormalised(*table))
        normalised = TableRef::make(table->rows, table->alignments);
    const TableRef &ref = normalised ? *normalised : *table;
    appendRow(ref.rows.front(), prefix, output);
    output += prefix;
    output += u"| ";
    for (size_t i = 0; i < ref.alignments.size(); ++i) {
        if (i > 0)
            output += u" | ";
        output += alignmentForm(ref.alignments[i]);
    }
    output += u" |\n";
    for (size_t i = 1; i < ref.rows.size(); ++i)
        appendRow(ref.rows[i], prefix, output);
}

QStringList tableLines(const std::optional<TableRef> &table, const QString &prefix)
{
    QString text;
    appendTableLines(table ? &*table : nullptr, prefix, text);
    text.chop(1);
    return text.split(u'\n');
}

bool tableRowCellViews(QStringView line, std::vector<QStringView> &cells)
{
    cells.clear();
    const QStringView trimmed = trimSpacesAndTabs(line);
    if (trimmed.size() <= 1 || trimmed[0] != u'|')
        return false;
    qsizetype cellStart = 1;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == u'\\') {
            // The escaped character stays in the cell, "|" included.
            ++i;
        } else if (c == u'|') {
            cells.push_back(trimSpacesAndTabs(trimmed.mid(cellStart, i - cellStart)));
            cellStart = i + 1;
        }
    }
    const QStringView last = trimSpacesAndTabs(trimmed.mid(std::min(cellStart, trimmed.size())));
    if (!last.isEmpty())
        cells.push_back(last);
    return true;
}

bool tableAlignments(const std::vector<QStringView> &cells, std::vector<TableRef::Alignment> &alignments)
{
    alignments.clear();
    if (cells.empty())
        return false;
    for (QStringView cell : cells) {
        if (!isAlignmentCell(cell))
            return false;
        const bool left = cell.startsWith(u':');
        const bool right = cell.endsWith(u':');
        alignments.push_back(left && right ? TableRef::Alignment::center
                             : left        ? TableRef::Alignment::leading
                             : right       ? TableRef::Alignment::trailing
                                           : TableRef::Alignment::none);
    }
    return true;
}

std::optional<QStringList> tableRowCells(QStringView line)
{
    std::vector<QStringView> views;
    if (!tableRowCellViews(line, views))
        return std::nullopt;
    QStringList cells;
    cells.reserve(qsizetype(views.size()));
    for (QStringView view : views)
        cells.append(view.toString());
    return cells;
}

std::optional<std::vector<TableRef::Alignment>> tableAlignmentRow(QStringView line)
{
    std::vector<QStringView> cells;
    std::vector<TableRef::Alignment> alignments;
    if (!tableRowCellViews(line, cells) || !tableAlignments(cells, alignments))
        return std::nullopt;
    return alignments;
}

std::vector<TableRef::Row> tableCellTexts(const std::vector<QStringList> &rows)
{
    std::vector<TableRef::Row> result;
    result.reserve(rows.size());
    for (const QStringList &row : rows) {
        TableRef::Row cells;
        cells.reserve(size_t(row.size()));
        for (const QString &cell : row)
            cells.push_back(LineText::readInline(cell, true));
        result.push_back(std::move(cells));
    }
    return result;
}

} // namespace NoteEditor
