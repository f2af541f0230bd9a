#include "ZuvedovIdovev/grammar/treemapgrammar.h"

#include "ZuvedovIdovev/grammar/mindmapgrammar.h"
#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

bool isLabelEdge(QChar c)
{
    return c == u' ' || c == u'"' || c == u'\'';
}

} // namespace

std::optional<Treemap> parseTreemap(QStringView body)
{
    struct Entry
    {
        qint64 indent;
        QString label;
        double value;
        QList<qsizetype> children;
    };
    QList<Entry> entries;
    for (const OutlineLine &line : outlineLines(body, u"treemap")) {
        if (line.text.startsWith(u"classDef ") || line.text.startsWith(u"class "))
            continue;
        QStringView text(line.text);
        if (const qsizetype classAt = text.indexOf(u":::"); classAt >= 0)
            text = DiagramText::trimmed(text.first(classAt));
        double value = 0;
        QStringView label = text;
        if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) {
            if (const std::optional<double> written =
                    parseNumber(DiagramText::trimmed(text.sliced(colon + 1)))) {
                value = *written;
                label = text.first(colon);
            }
        }
        while (!label.isEmpty() && isLabelEdge(label.front()))
            label = label.sliced(1);
        while (!label.isEmpty() && isLabelEdge(label.back()))
            label.chop(1);
        entries.append(Entry{line.indent, label.toString(), value, {}});
    }
    if (entries.isEmpty())
        return std::nullopt;
    QList<qsizetype> path{0};
    for (qsizetype i = 1; i < entries.size(); ++i) {
        while (path.size() > 1 && entries.at(path.last()).indent >= entries.at(i).indent)
            path.removeLast();
        entries[path.last()].children.append(i);
        path.append(i);
    }
    // Children come after their parents: from the end, every subtree is finished (and summed)
    // before its parent reads it.
    QList<TreemapNode> built(entries.size());
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        TreemapNode &node = built[i];
        node.label = std::move(entries[i].label);
        node.value = entries.at(i).value;
        if (!entries.at(i).children.isEmpty()) {
            node.value = 0;
            for (qsizetype child : entries.at(i).children) {
                node.value += built.at(child).value;
                node.children.append(std::move(built[child]));
            }
        }
    }
    if (!(built.first().value > 0))
        return std::nullopt;
    return Treemap{std::move(built[0])};
}

std::optional<MermaidDiagram> treemapGrammar(const GrammarInput &input)
{
    std::optional<Treemap> treemap = parseTreemap(input.bodyText);
    if (!treemap)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::treemap, std::move(*treemap));
}

} // namespace ZuvedovIdovev::MermaidParser
