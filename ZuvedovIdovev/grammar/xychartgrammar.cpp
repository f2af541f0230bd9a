#include "ZuvedovIdovev/grammar/xychartgrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

bool isQuoteEdge(QChar c)
{
    return c == u' ' || c == u'"' || c == u'\'';
}

QStringView quoteTrimmed(QStringView text)
{
    while (!text.isEmpty() && isQuoteEdge(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isQuoteEdge(text.back()))
        text.chop(1);
    return text;
}

QStringView lastWord(QStringView text)
{
    const QList<QStringView> words = text.split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? text : words.last();
}

void readYAxis(QStringView rest, XYChart &chart)
{
    QStringView titleText = rest;
    const qsizetype arrow = rest.indexOf(u"-->");
    if (arrow >= 0) {
        const QStringView low = DiagramText::trimmed(rest.first(arrow));
        const QStringView high = DiagramText::trimmed(rest.sliced(arrow + 3));
        chart.yMax = parseNumber(lastWord(high));
        const QStringView lowWord = lastWord(low);
        if (const std::optional<double> yMin = parseNumber(lowWord)) {
            chart.yMin = yMin;
            titleText = low.first(low.size() - lowWord.size());
        }
    }
    const QStringView title = quoteTrimmed(titleText);
    if (!title.isEmpty())
        chart.yAxisTitle = title.toString();
}

void readXAxis(QStringView rest, XYChart &chart)
{
    if (std::optional<QList<QString>> list = bracketList(rest)) {
        chart.categories = std::move(*list);
        const QStringView title = quoteTrimmed(rest.first(rest.indexOf(u'[')));
        if (!title.isEmpty())
            chart.xAxisTitle = title.toString();
        return;
    }
    chart.xAxisTitle = quoteTrimmed(rest).toString();
}

} // namespace

std::optional<QList<QString>> bracketList(QStringView text)
{
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.lastIndexOf(u']');
    if (open < 0 || close <= open)
        return std::nullopt;
    QList<QString> items;
    for (QStringView piece : text.sliced(open + 1, close - open - 1).split(u',', Qt::SkipEmptyParts)) {
        const QStringView item = quoteTrimmed(piece);
        if (!item.isEmpty())
            items.append(item.toString());
    }
    return items;
}

std::optional<XYChart> parseXYChart(const QList<QString> &lines)
{
    XYChart chart;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"title ")) {
            chart.title = quoteTrimmed(view.sliced(6)).toString();
        } else if (view.startsWith(u"x-axis ")) {
            readXAxis(view.sliced(7), chart);
        } else if (view.startsWith(u"y-axis ")) {
            readYAxis(view.sliced(7), chart);
        } else if (view.startsWith(u"bar ") || view.startsWith(u"line ")) {
            const std::optional<QList<QString>> items = bracketList(view);
            if (!items)
                continue;
            XYChart::Series series{view.startsWith(u"bar ") ? XYChart::SeriesKind::bar
                                                            : XYChart::SeriesKind::line, {}};
            for (const QString &item : *items) {
                const QStringView value = QStringView(item).sliced(item.lastIndexOf(u':') + 1);
                if (const std::optional<double> number = parseNumber(DiagramText::trimmed(value)))
                    series.values.append(*number);
            }
            if (!series.values.isEmpty())
                chart.series.append(std::move(series));
        }
    }
    if (chart.series.isEmpty())
        return std::nullopt;
    if (chart.categories.isEmpty()) {
        qsizetype count = 1;
        for (const XYChart::Series &series : chart.series)
            count = std::max(count, series.values.size());
        for (qsizetype i = 1; i <= count; ++i)
            chart.categories.append(QString::number(i));
    }
    return chart;
}

std::optional<MermaidDiagram> xyChartGrammar(const GrammarInput &input)
{
    std::optional<XYChart> chart = parseXYChart(input.bodyLines);
    if (!chart)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::xychart, std::move(*chart));
}

} // namespace ZuvedovIdovev::MermaidParser
