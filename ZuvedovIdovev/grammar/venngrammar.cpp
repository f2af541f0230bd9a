#include "ZuvedovIdovev/grammar/venngrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

std::pair<QString, std::optional<QString>> splitBracketLabel(QStringView text)
{
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.lastIndexOf(u']');
    if (open < 0 || close <= open)
        return {text.toString(), std::nullopt};
    QStringView label = DiagramText::trimmed(text.sliced(open + 1, close - open - 1));
    while (label.startsWith(u'"'))
        label = label.sliced(1);
    while (label.endsWith(u'"'))
        label.chop(1);
    return {text.first(open).toString() + text.sliced(close + 1), label.toString()};
}

std::optional<VennDiagram> parseVenn(const QList<QString> &lines)
{
    VennDiagram diagram;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"style"))
            continue;
        if (view.startsWith(u"set ")) {
            const auto [rest, label] = splitBracketLabel(view.sliced(4));
            QStringView idText(rest);
            double size = 1;
            if (const qsizetype colon = idText.indexOf(u':'); colon >= 0) {
                if (const std::optional<double> written =
                        parseNumber(DiagramText::trimmed(idText.sliced(colon + 1))))
                    size = std::clamp(*written, 0.1, 1000.0);
                idText = idText.first(colon);
            }
            const QStringView id = DiagramText::trimmed(idText);
            if (!id.isEmpty())
                diagram.sets.append(VennDiagram::SetItem{id.toString(), label, size});
            continue;
        }
        const qsizetype keyword = view.startsWith(u"union ") ? 6
            : view.startsWith(u"intersection ")             ? 13
                                                            : 0;
        if (keyword == 0)
            continue;
        const auto [rest, label] = splitBracketLabel(view.sliced(keyword));
        if (!label)
            continue;
        QList<QString> ids;
        for (QStringView piece : QStringView(rest).split(u',')) {
            const QStringView id = DiagramText::trimmed(piece);
            if (!id.isEmpty())
                ids.append(id.toString());
        }
        if (ids.size() >= 2)
            diagram.overlaps.append(VennDiagram::Overlap{std::move(ids), *label});
    }
    if (diagram.sets.isEmpty() || diagram.sets.size() > vennMaxSets)
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> vennGrammar(const GrammarInput &input)
{
    std::optional<VennDiagram> diagram = parseVenn(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::venn, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
