#include "ZuvedovIdovev/grammar/cynefingrammar.h"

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

// A transition line, or nothing when its ends are not exactly two domains.
std::optional<CynefinDiagram::Transition> transition(QStringView line, qsizetype arrow)
{
    const QStringView target = line.sliced(arrow + 3);
    if (target.contains(u"-->"))
        return std::nullopt;
    const std::optional<CynefinDiagram::Domain> from =
        CynefinDiagram::domainFromText(DiagramText::trimmed(line.first(arrow)));
    if (!from)
        return std::nullopt;
    QStringView to = target;
    std::optional<QString> label;
    if (const qsizetype colon = target.indexOf(u':'); colon >= 0) {
        to = target.first(colon);
        label = withoutDoubleQuotes(DiagramText::trimmed(target.sliced(colon + 1))).toString();
    }
    const std::optional<CynefinDiagram::Domain> toDomain =
        CynefinDiagram::domainFromText(DiagramText::trimmed(to));
    if (!toDomain)
        return std::nullopt;
    return CynefinDiagram::Transition{*from, *toDomain, std::move(label)};
}

} // namespace

std::optional<CynefinDiagram> parseCynefin(const QList<QString> &lines)
{
    CynefinDiagram diagram;
    std::optional<CynefinDiagram::Domain> current;
    for (const QString &text : lines) {
        const QStringView line(text);
        if (line.startsWith(u"title ")) {
            diagram.title = DiagramText::trimmed(line.sliced(6)).toString();
            continue;
        }
        if (const qsizetype arrow = line.indexOf(u"-->"); arrow >= 0) {
            // Transition lines never fall through to the other forms, even when malformed.
            if (std::optional<CynefinDiagram::Transition> move = transition(line, arrow))
                diagram.transitions.append(std::move(*move));
            continue;
        }
        if (const std::optional<CynefinDiagram::Domain> domain =
                CynefinDiagram::domainFromText(line)) {
            current = domain;
            // A repeated header resumes the domain's list.
            if (!diagram.items.contains(*domain))
                diagram.items.insert(*domain, {});
            continue;
        }
        if (current && line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
            diagram.items[*current].append(line.sliced(1, line.size() - 2).toString());
    }
    if (diagram.items.isEmpty() && diagram.transitions.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> cynefinGrammar(const GrammarInput &input)
{
    std::optional<CynefinDiagram> diagram = parseCynefin(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::cynefin, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
