#include "ZuvedovIdovev/grammar/treeviewgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

bool isBoxDrawing(QChar c)
{
    return c == u'\u2502' || c == u'\u251C' || c == u'\u2514' || c == u'\u2500';
}

qint64 indentationWidth(QStringView line)
{
    qint64 width = 0;
    for (QChar c : line) {
        if (c == u' ')
            width += 1;
        else if (c == u'\t')
            width += 4;
        else
            break;
    }
    return width;
}

// The name without every "icon(...)": each match runs from "icon(" to the first ")" after it.
QString withoutIcons(QStringView name)
{
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = name.indexOf(u"icon(", from);
        if (start < 0)
            break;
        const qsizetype close = name.indexOf(u')', start + 5);
        if (close < 0)
            break;
        result += name.sliced(from, start - from);
        from = close + 1;
    }
    result += name.sliced(from);
    return result;
}

std::optional<TreeViewRow> rowFor(QStringView line)
{
    QString replaced = line.toString();
    for (QChar &c : replaced) {
        if (isBoxDrawing(c))
            c = u' ';
    }
    const QStringView entry = DiagramText::trimmed(replaced);
    if (entry.isEmpty())
        return std::nullopt;
    TreeViewRow row;
    row.depth = indentationWidth(replaced);
    QStringView name = entry;
    if (const qsizetype hashes = entry.indexOf(u"##"); hashes >= 0) {
        row.node.desc = DiagramText::trimmed(entry.sliced(hashes + 2)).toString();
        name = DiagramText::trimmed(entry.first(hashes));
    }
    if (const qsizetype classAt = name.indexOf(u":::"); classAt >= 0)
        name = DiagramText::trimmed(name.first(classAt));
    const QString withoutIcon = withoutIcons(name);
    name = DiagramText::trimmed(withoutIcon);
    if (name.endsWith(u'/')) {
        row.node.dir = true;
        name.chop(1);
    }
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.sliced(1, name.size() - 2);
    if (name.isEmpty())
        return std::nullopt;
    row.node.label = name.toString();
    return row;
}

} // namespace

std::optional<TreeViewDiagram> parseTreeView(QStringView body)
{
    QList<TreeViewRow> rows;
    bool headerSeen = false;
    for (QStringView line : DiagramText::splitLines(body)) {
        const QStringView text = DiagramText::trimmed(line);
        if (text.isEmpty() || text.startsWith(u"%%"))
            continue;
        if (!headerSeen) {
            headerSeen = text.startsWith(u"treeView");
            continue;
        }
        if (std::optional<TreeViewRow> row = rowFor(line))
            rows.append(std::move(*row));
    }
    if (rows.isEmpty())
        return std::nullopt;
    qsizetype index = 0;
    return TreeViewDiagram{buildTreeViewNodes(0, index, rows)};
}

QList<TreeViewNode> buildTreeViewNodes(qint64 minimumDepth, qsizetype &index,
                                       const QList<TreeViewRow> &rows)
{
    QList<TreeViewNode> group;
    if (index < 0 || index >= rows.size())
        return group;
    const qint64 groupDepth = rows.at(index).depth;
    while (index < rows.size()) {
        const TreeViewRow &row = rows.at(index);
        if (row.depth < minimumDepth || row.depth > groupDepth)
            break;
        ++index;
        TreeViewNode node{row.node.label, row.node.desc, row.node.dir, {}};
        if (index < rows.size() && rows.at(index).depth > row.depth)
            node.children = buildTreeViewNodes(rows.at(index).depth, index, rows);
        group.append(std::move(node));
        if (index < rows.size() && rows.at(index).depth < groupDepth)
            break;
    }
    return group;
}

std::optional<MermaidDiagram> treeViewGrammar(const GrammarInput &input)
{
    std::optional<TreeViewDiagram> diagram = parseTreeView(input.bodyText);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::treeView, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
