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

QString cellText(const AttributedText &cell)
{
    QString text = LineText::protectEdges(InlineMarkdown::write(cell), true);
    // A body row of alignment-like cells would start a new table on reading.
    if (isAlignmentCell(text))
        text.prepend(u'\\');
    text.replace(u'|', QStringLiteral("\\|"));
    return text;
}

} // namespace

QStringList tableLines(const std::optional<TableRef> &table, const QString &prefix)
{
    const TableRef ref = table ? TableRef::make(table->rows, table->alignments)
                               : TableRef::make(std::vector<TableRef::Row>(3, TableRef::Row(3)), {});
    auto rowLine = [&](const TableRef::Row &row) -> QString {
        QStringList cells;
        for (const AttributedText &cell : row)
            cells.append(cellText(cell));
        return prefix + QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    };
    QStringList lines;
    lines.append(rowLine(ref.rows.front()));
    QStringList forms;
    for (TableRef::Alignment alignment : ref.alignments)
        forms.append(alignmentForm(alignment));
    lines.append(prefix + QStringLiteral("| ") + forms.join(QStringLiteral(" | ")) + QStringLiteral(" |"));
    for (size_t i = 1; i < ref.rows.size(); ++i)
        lines.append(rowLine(ref.rows[i]));
    return lines;
}

std::optional<QStringList> tableRowCells(QStringView line)
{
    const QStringView trimmed = trimSpacesAndTabs(line);
    if (trimmed.size() <= 1 || trimmed[0] != u'|')
        return std::nullopt;
    QStringList cells;
    QString current;
    bool escaped = false;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (escaped) {
            current += c;
            escaped = false;
        } else if (c == u'\\') {
            current += c;
            escaped = true;
        } else if (c == u'|') {
            cells.append(trimSpacesAndTabs(current).toString());
            current.clear();
        } else {
            current += c;
        }
    }
    const QStringView last = trimSpacesAndTabs(current);
    if (!last.isEmpty())
        cells.append(last.toString());
    return cells;
}

std::optional<std::vector<TableRef::Alignment>> tableAlignmentRow(QStringView line)
{
    const auto cells = tableRowCells(line);
    if (!cells || cells->isEmpty())
        return std::nullopt;
    std::vector<TableRef::Alignment> alignments;
    for (const QString &cell : *cells) {
        if (!isAlignmentCell(cell))
            return std::nullopt;
        const bool left = cell.startsWith(u':');
        const bool right = cell.endsWith(u':');
        alignments.push_back(left && right ? TableRef::Alignment::center
                             : left        ? TableRef::Alignment::leading
                             : right       ? TableRef::Alignment::trailing
                                           : TableRef::Alignment::none);
    }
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
