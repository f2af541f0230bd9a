#include "ZuvedovIdovev/grammar/mindmapgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

bool isBracket(QChar c)
{
    return c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}';
}

qint64 indentation(QStringView line)
{
    qint64 indent = 0;
    for (QChar c : line) {
        if (c == u' ')
            indent += 1;
        else if (c == u'\t')
            indent += 2;
        else
            break;
    }
    return indent;
}

} // namespace

QList<OutlineLine> outlineLines(QStringView body, QStringView header)
{
    QList<OutlineLine> lines;
    bool headerSeen = false;
    for (QStringView line : DiagramText::splitLines(body)) {
        const QStringView text = DiagramText::trimmed(line);
        if (!headerSeen) {
            headerSeen = text.startsWith(header);
            continue;
        }
        if (text.isEmpty() || text.startsWith(u"%%"))
            continue;
        lines.append(OutlineLine{indentation(line), text.toString()});
    }
    return lines;
}

QString mindmapLabel(QStringView trimmedLine)
{
    qsizetype open = -1;
    for (qsizetype i = 0; i < trimmedLine.size(); ++i) {
        const QChar c = trimmedLine.at(i);
        if (c == u'(' || c == u'[' || c == u'{') {
            open = i;
            break;
        }
    }
    qsizetype close = -1;
    for (qsizetype i = trimmedLine.size() - 1; i >= 0; --i) {
        const QChar c = trimmedLine.at(i);
        if (c == u')' || c == u']' || c == u'}') {
            close = i;
            break;
        }
    }
    if (open >= 0 && close > open) {
        QStringView inside = trimmedLine.sliced(open + 1, close - open - 1);
        while (!inside.isEmpty() && isBracket(inside.front()))
            inside = inside.sliced(1);
        while (!inside.isEmpty() && isBracket(inside.back()))
            inside.chop(1);
        inside = DiagramText::trimmed(inside);
        if (!inside.isEmpty())
            return inside.toString();
    }
    return trimmedLine.toString();
}

std::optional<Mindmap> parseMindmap(QStringView body)
{
    struct Entry
    {
        qint64 indent;
        QString label;
        QList<qsizetype> children;
    };
    QList<Entry> entries;
    for (const OutlineLine &line : outlineLines(body, u"mindmap")) {
        if (line.text.startsWith(u':'))
            continue;
        entries.append(Entry{line.indent, mindmapLabel(line.text), {}});
    }
    if (entries.isEmpty())
        return std::nullopt;
    // The path from the root to the latest node, as entry indices.
    QList<qsizetype> path{0};
    for (qsizetype i = 1; i < entries.size(); ++i) {
        while (path.size() > 1 && entries.at(path.last()).indent >= entries.at(i).indent)
            path.removeLast();
        entries[path.last()].children.append(i);
        path.append(i);
    }
    // Children always come after their parent, so building from the end finds every subtree
    // finished before its parent needs it.
    QList<MindmapNode> built(entries.size());
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        built[i].label = std::move(entries[i].label);
        built[i].children.reserve(entries.at(i).children.size());
        for (qsizetype child : entries.at(i).children)
            built[i].children.append(std::move(built[child]));
    }
    return Mindmap{std::move(built[0])};
}

std::optional<MermaidDiagram> mindmapGrammar(const GrammarInput &input)
{
    std::optional<Mindmap> mindmap = parseMindmap(input.bodyText);
    if (!mindmap)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::mindmap, std::move(*mindmap));
}

} // namespace ZuvedovIdovev::MermaidParser
