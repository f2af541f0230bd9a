#include "ZuvedovIdovev/grammar/wardleygrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <algorithm>
#include <array>

namespace ZuvedovIdovev::MermaidParser {

namespace {

double unitClamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// Removes every occurrence of `mark`; whether there was one.
bool takeMark(QString &text, QStringView mark)
{
    if (!text.contains(mark))
        return false;
    text.remove(mark.toString());
    return true;
}

void readComponent(QStringView rest, bool isAnchor, WardleyMap &map)
{
    QString text = rest.toString();
    const bool inertia = takeMark(text, u"(inertia)");
    std::optional<WardleyMap::Decorator> decorator;
    using Decorator = WardleyMap::Decorator;
    for (Decorator candidate :
         std::array{Decorator::build, Decorator::buy, Decorator::outsource, Decorator::market}) {
        if (takeMark(text, QString(u'(' + WardleyMap::decoratorText(candidate) + u')')))
            decorator = candidate;
    }
    const std::optional<WardleyPlacement> placement = parseWardleyPlacement(text);
    if (!placement || placement->name.isEmpty())
        return;
    map.components.append(WardleyMap::Component{placement->name, placement->first,
                                                placement->second, isAnchor, inertia, decorator});
}

void readEvolve(QStringView rest, WardleyMap &map)
{
    const qsizetype space = rest.lastIndexOf(u' ');
    if (space < 0)
        return;
    const std::optional<double> target = parseNumber(DiagramText::trimmed(rest.sliced(space + 1)));
    if (!target)
        return;
    const QStringView name = DiagramText::trimmed(rest.first(space));
    if (name.isEmpty())
        return;
    map.evolves.append(WardleyMap::Evolve{name.toString(), unitClamped(*target)});
}

void readNote(QStringView rest, WardleyMap &map)
{
    const std::optional<WardleyPlacement> placement = parseWardleyPlacement(rest);
    if (!placement)
        return;
    QStringView text(placement->name);
    while (text.startsWith(u'"'))
        text = text.sliced(1);
    while (text.endsWith(u'"'))
        text.chop(1);
    if (text.isEmpty())
        return;
    map.notes.append(WardleyMap::Note{text.toString(), placement->first, placement->second});
}

void readLink(QStringView line, WardleyMap &map)
{
    static constexpr std::array<const char16_t *, 3> arrows{u"+>", u"-->", u"->"};
    for (const char16_t *arrow : arrows) {
        const QStringView token(arrow);
        const qsizetype at = line.indexOf(token);
        if (at < 0)
            continue;
        const QStringView from = DiagramText::trimmed(line.first(at));
        const QStringView to = DiagramText::trimmed(line.sliced(at + token.size()));
        if (!from.isEmpty() && !to.isEmpty())
            map.links.append(WardleyMap::Link{from.toString(), to.toString(), token == u"+>"});
        return;
    }
}

} // namespace

std::optional<WardleyPlacement> parseWardleyPlacement(QStringView text)
{
    const qsizetype open = text.lastIndexOf(u'[');
    const qsizetype close = text.lastIndexOf(u']');
    if (open < 0 || close < 0 || open > close)
        return std::nullopt;
    const QStringView inside = text.sliced(open + 1, close - open - 1);
    std::array<QStringView, 2> pieces;
    qsizetype count = 0;
    for (QStringView piece : inside.tokenize(u',', Qt::SkipEmptyParts)) {
        if (count == 2)
            return std::nullopt;
        pieces[count++] = piece;
    }
    if (count != 2)
        return std::nullopt;
    const std::optional<double> first = parseNumber(DiagramText::trimmed(pieces[0]));
    const std::optional<double> second = parseNumber(DiagramText::trimmed(pieces[1]));
    if (!first || !second)
        return std::nullopt;
    return WardleyPlacement{DiagramText::trimmed(text.first(open)).toString(),
                            unitClamped(*first), unitClamped(*second)};
}

std::optional<WardleyMap> parseWardley(const QList<QString> &lines)
{
    WardleyMap map;
    for (const QString &line : lines) {
        const QStringView view(line);
        if (view.startsWith(u"title "))
            map.title = DiagramText::trimmed(view.sliced(6)).toString();
        else if (view.startsWith(u"component "))
            readComponent(view.sliced(10), false, map);
        else if (view.startsWith(u"anchor "))
            readComponent(view.sliced(7), true, map);
        else if (view.startsWith(u"evolve "))
            readEvolve(view.sliced(7), map);
        else if (view.startsWith(u"note "))
            readNote(view.sliced(5), map);
        else
            readLink(view, map);
    }
    if (map.components.isEmpty())
        return std::nullopt;
    return map;
}

std::optional<MermaidDiagram> wardleyGrammar(const GrammarInput &input)
{
    std::optional<WardleyMap> map = parseWardley(input.bodyLines);
    if (!map)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::wardley, std::move(*map));
}

} // namespace ZuvedovIdovev::MermaidParser
