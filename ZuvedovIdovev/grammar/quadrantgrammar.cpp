#include "ZuvedovIdovev/grammar/quadrantgrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

std::optional<QString> nonEmpty(QStringView text)
{
    const QStringView trimmedText = DiagramText::trimmed(text);
    if (trimmedText.isEmpty())
        return std::nullopt;
    return trimmedText.toString();
}

bool isLabelEdge(QChar c)
{
    return c == u'"' || c == u'\'' || DiagramText::isHorizontalSpace(c.unicode());
}

double unitClamped(double value)
{
    return value <= 0 ? 0.0 : value > 1 ? 1.0 : value;
}

} // namespace

std::pair<std::optional<QString>, std::optional<QString>> quadrantAxis(QStringView text)
{
    const qsizetype arrow = text.indexOf(u"-->");
    if (arrow < 0)
        return {nonEmpty(text), std::nullopt};
    return {nonEmpty(text.first(arrow)), nonEmpty(text.sliced(arrow + 3))};
}

std::optional<QuadrantChart::Point> quadrantPoint(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    const qsizetype open = line.indexOf(u'[');
    const qsizetype close = line.lastIndexOf(u']');
    if (colon < 0 || open < 0 || close < open)
        return std::nullopt;
    QStringView label = line.first(colon);
    while (!label.isEmpty() && isLabelEdge(label.front()))
        label = label.sliced(1);
    while (!label.isEmpty() && isLabelEdge(label.back()))
        label.chop(1);
    if (label.isEmpty())
        return std::nullopt;
    QList<QStringView> pieces;
    for (QStringView piece : line.sliced(open + 1, close - open - 1).split(u',', Qt::SkipEmptyParts))
        pieces.append(DiagramText::trimmed(piece));
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<double> x = parseNumber(pieces.at(0));
    const std::optional<double> y = parseNumber(pieces.at(1));
    if (!x || !y)
        return std::nullopt;
    return QuadrantChart::Point{label.toString(), unitClamped(*x), unitClamped(*y)};
}

std::optional<QuadrantChart> parseQuadrant(const QList<QString> &lines)
{
    QuadrantChart chart;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"title ")) {
            chart.title = DiagramText::trimmed(view.sliced(6)).toString();
            continue;
        }
        if (view.startsWith(u"x-axis ")) {
            std::tie(chart.xAxisLeft, chart.xAxisRight) = quadrantAxis(view.sliced(7));
            continue;
        }
        if (view.startsWith(u"y-axis ")) {
            std::tie(chart.yAxisBottom, chart.yAxisTop) = quadrantAxis(view.sliced(7));
            continue;
        }
        if (view.startsWith(u"quadrant-") && view.size() > 9) {
            const char16_t digit = view.at(9).unicode();
            if (digit >= u'1' && digit <= u'4') {
                const qsizetype space = view.indexOf(u' ');
                chart.quadrants[digit - u'1'] =
                    space < 0 ? std::nullopt : nonEmpty(view.sliced(space));
                continue;
            }
        }
        if (std::optional<QuadrantChart::Point> point = quadrantPoint(view))
            chart.points.append(std::move(*point));
    }
    if (chart.points.isEmpty())
        return std::nullopt;
    return chart;
}

std::optional<MermaidDiagram> quadrantGrammar(const GrammarInput &input)
{
    std::optional<QuadrantChart> chart = parseQuadrant(input.bodyLines);
    if (!chart)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::quadrant, std::move(*chart));
}

} // namespace ZuvedovIdovev::MermaidParser
