#include "ZuvedovIdovev/grammar/radargrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>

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

struct CurveDraft
{
    QString label;
    QList<double> positional;
    QHash<QString, double> keyed;
};

CurveDraft readCurve(QStringView rest)
{
    CurveDraft curve;
    const qsizetype open = rest.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : rest.indexOf(u']', open + 1);
    if (open >= 0 && close > open) {
        curve.label = quoteTrimmed(rest.sliced(open + 1, close - open - 1)).toString();
    } else {
        const qsizetype brace = rest.indexOf(u'{');
        curve.label = DiagramText::trimmed(brace < 0 ? rest : rest.first(brace)).toString();
    }
    const qsizetype blockOpen = rest.indexOf(u'{');
    const qsizetype blockClose = rest.lastIndexOf(u'}');
    if (blockOpen < 0 || blockClose <= blockOpen)
        return curve;
    for (QStringView piece :
         rest.sliced(blockOpen + 1, blockClose - blockOpen - 1).split(u',', Qt::SkipEmptyParts)) {
        qsizetype begin = 0;
        while (begin < piece.size() && piece.at(begin) == u':')
            ++begin;
        QList<QStringView> parts;
        const qsizetype colon = piece.indexOf(u':', begin);
        if (colon < 0) {
            if (begin < piece.size())
                parts.append(piece.sliced(begin));
        } else {
            parts.append(piece.sliced(begin, colon - begin));
            if (colon + 1 < piece.size())
                parts.append(piece.sliced(colon + 1));
        }
        if (parts.size() == 1) {
            if (const std::optional<double> value = parseNumber(DiagramText::trimmed(parts.at(0))))
                curve.positional.append(*value);
        } else if (parts.size() == 2) {
            if (const std::optional<double> value = parseNumber(DiagramText::trimmed(parts.at(1))))
                curve.keyed.insert(DiagramText::trimmed(parts.at(0)).toString(), *value);
        }
    }
    return curve;
}

} // namespace

QList<QString> splitOutsideBrackets(QStringView text, QChar separator)
{
    QList<QString> pieces;
    QString piece;
    qint64 depth = 0;
    for (QChar c : text) {
        if (c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u']' || c == u'}') {
            depth = std::max<qint64>(0, depth - 1);
        } else if (c == separator && depth == 0) {
            pieces.append(std::exchange(piece, QString()));
            continue;
        }
        piece.append(c);
    }
    if (!DiagramText::trimmed(piece).isEmpty())
        pieces.append(piece);
    return pieces;
}

std::optional<RadarChart> parseRadar(const QList<QString> &lines)
{
    RadarChart chart;
    QList<CurveDraft> curves;
    double declaredMax = 100;
    double declaredMin = 0;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"title ")) {
            chart.title = DiagramText::trimmed(view.sliced(6)).toString();
        } else if (view.startsWith(u"axis ")) {
            for (const QString &raw : splitOutsideBrackets(view.sliced(5), u',')) {
                const QStringView piece = DiagramText::trimmed(raw);
                if (piece.isEmpty())
                    continue;
                const qsizetype open = piece.indexOf(u'[');
                const qsizetype close = piece.lastIndexOf(u']');
                if (open >= 0 && close > open) {
                    const QString key = DiagramText::trimmed(piece.first(open)).toString();
                    QString label = quoteTrimmed(piece.sliced(open + 1, close - open - 1)).toString();
                    if (label.isEmpty())
                        label = key;
                    chart.axes.append(RadarChart::Axis{key, label});
                } else {
                    chart.axes.append(RadarChart::Axis{piece.toString(), piece.toString()});
                }
            }
        } else if (view.startsWith(u"curve ")) {
            curves.append(readCurve(view.sliced(6)));
        } else if (view.startsWith(u"max ")) {
            if (const std::optional<double> value = parseNumber(DiagramText::trimmed(view.sliced(4))))
                declaredMax = *value;
        } else if (view.startsWith(u"min ")) {
            if (const std::optional<double> value = parseNumber(DiagramText::trimmed(view.sliced(4))))
                declaredMin = *value;
        } else if (view.startsWith(u"ticks ")) {
            if (const std::optional<qint64> ticks =
                    parsePacketInteger(DiagramText::trimmed(view.sliced(6))))
                chart.ticks = std::clamp<qint64>(*ticks, 1, 100);
        }
    }
    if (chart.axes.isEmpty() || curves.isEmpty())
        return std::nullopt;
    chart.minValue = declaredMin;
    chart.maxValue = declaredMax;
    for (const CurveDraft &draft : curves) {
        RadarChart::Curve curve{draft.label, {}};
        curve.values.reserve(chart.axes.size());
        for (qsizetype i = 0; i < chart.axes.size(); ++i) {
            const auto keyed = draft.keyed.constFind(chart.axes.at(i).key);
            const double value = keyed != draft.keyed.cend() ? *keyed
                : i < draft.positional.size()                ? draft.positional.at(i)
                                                             : declaredMin;
            curve.values.append(value);
            chart.maxValue = std::max(chart.maxValue, value);
        }
        chart.curves.append(std::move(curve));
    }
    return chart;
}

std::optional<MermaidDiagram> radarGrammar(const GrammarInput &input)
{
    std::optional<RadarChart> chart = parseRadar(input.bodyLines);
    if (!chart)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::radar, std::move(*chart));
}

} // namespace ZuvedovIdovev::MermaidParser
