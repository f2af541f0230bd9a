#include "ZuvedovIdovev/grammar/piegrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

QStringView withoutDoubleQuotes(QStringView text)
{
    while (text.startsWith(u'"'))
        text = text.sliced(1);
    while (text.endsWith(u'"'))
        text.chop(1);
    return text;
}

} // namespace

std::optional<PieChart> parsePie(const QString &headerLine, const QList<QString> &lines)
{
    PieChart chart;
    qsizetype first = 0;
    const qsizetype titleAt = headerLine.indexOf(u"title ");
    if (titleAt >= 0) {
        chart.title = DiagramText::trimmed(QStringView(headerLine).sliced(titleAt + 6)).toString();
    } else if (!lines.isEmpty() && lines.first().startsWith(u"title ")) {
        chart.title = DiagramText::trimmed(QStringView(lines.first()).sliced(6)).toString();
        first = 1;
    }
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QStringView line = lines.at(i);
        const qsizetype colon = line.lastIndexOf(u':');
        if (colon < 0)
            continue;
        const QStringView label = withoutDoubleQuotes(DiagramText::trimmed(line.first(colon)));
        if (label.isEmpty())
            continue;
        const std::optional<double> value =
            parseNumber(DiagramText::trimmed(line.sliced(colon + 1)));
        if (!value || *value < 0)
            continue;
        chart.slices.append(PieChart::Slice{label.toString(), *value});
    }
    if (chart.slices.isEmpty())
        return std::nullopt;
    return chart;
}

std::optional<MermaidDiagram> pieGrammar(const GrammarInput &input)
{
    std::optional<PieChart> chart = parsePie(input.headerLine, input.bodyLines);
    if (!chart)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::pie, std::move(*chart));
}

} // namespace ZuvedovIdovev::MermaidParser
