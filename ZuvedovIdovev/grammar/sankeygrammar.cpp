#include "ZuvedovIdovev/grammar/sankeygrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QSet>

namespace ZuvedovIdovev::MermaidParser {

QList<QString> csvFields(QStringView line)
{
    QList<QString> fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != u'"') {
                field.append(c);
            } else if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                field.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(std::exchange(field, QString()));
        } else {
            field.append(c);
        }
    }
    fields.append(field);
    return fields;
}

std::optional<SankeyDiagram> parseSankey(const QList<QString> &lines)
{
    SankeyDiagram diagram;
    QSet<QString> known;
    for (const QString &line : lines) {
        const QStringView trimmedLine = DiagramText::trimmed(line);
        if (trimmedLine.isEmpty())
            continue;
        const QList<QString> fields = csvFields(trimmedLine);
        if (fields.size() < 3)
            continue;
        const QString source = DiagramText::trimmed(fields.at(0)).toString();
        const QString target = DiagramText::trimmed(fields.at(1)).toString();
        if (source.isEmpty() || target.isEmpty())
            continue;
        const std::optional<double> value = parseNumber(DiagramText::trimmed(fields.at(2)));
        if (!value || *value <= 0)
            continue;
        for (const QString &name : {source, target}) {
            if (!known.contains(name)) {
                known.insert(name);
                diagram.nodes.append(name);
            }
        }
        diagram.links.append(SankeyDiagram::Link{source, target, *value});
    }
    if (diagram.links.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> sankeyGrammar(const GrammarInput &input)
{
    std::optional<SankeyDiagram> diagram = parseSankey(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::sankey, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
