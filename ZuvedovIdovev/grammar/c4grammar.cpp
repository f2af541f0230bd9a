#include "ZuvedovIdovev/grammar/c4grammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QSet>

namespace ZuvedovIdovev::MermaidParser {

namespace {

std::optional<QString> present(const QList<QString> &arguments, qsizetype index)
{
    if (index >= arguments.size() || arguments.at(index).isEmpty())
        return std::nullopt;
    return arguments.at(index);
}

} // namespace

QList<QString> c4Arguments(QStringView text)
{
    QList<QString> arguments;
    QString current;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u',' && !inQuotes) {
            arguments.append(DiagramText::trimmed(current).toString());
            current.clear();
            inQuotes = false;
        } else {
            current.append(c);
        }
    }
    const QStringView last = DiagramText::trimmed(current);
    if (!last.isEmpty())
        arguments.append(last.toString());
    return arguments;
}

std::optional<C4MacroKind> c4ElementKind(QStringView name)
{
    const bool external = name.contains(u"_Ext");
    if (name.endsWith(u"_Ext"))
        name.chop(4);
    if (name.startsWith(u"Person"))
        return C4MacroKind{C4Diagram::ElementKind::person, external};
    if (name.startsWith(u"Container"))
        return C4MacroKind{C4Diagram::ElementKind::container, external};
    if (name.startsWith(u"Component"))
        return C4MacroKind{C4Diagram::ElementKind::component, external};
    if (name.startsWith(u"System"))
        return C4MacroKind{C4Diagram::ElementKind::system, external};
    return std::nullopt;
}

std::optional<C4Diagram> parseC4(const QList<QString> &lines)
{
    C4Diagram diagram;
    QSet<QString> aliases;
    for (const QString &text : lines) {
        const QStringView line(text);
        if (line.startsWith(u"title ")) {
            diagram.title = DiagramText::trimmed(line.sliced(6)).toString();
            continue;
        }
        if (line == u"{" || line == u"}")
            continue;
        const qsizetype open = line.indexOf(u'(');
        if (open < 0)
            continue;
        const QStringView name = DiagramText::trimmed(line.first(open));
        if (name.isEmpty())
            continue;
        const qsizetype close = line.lastIndexOf(u')');
        if (close < open)
            continue;
        QList<QString> arguments = c4Arguments(line.sliced(open + 1, close - open - 1));

        if (name.startsWith(u"Rel") || name.startsWith(u"BiRel")) {
            if (name.startsWith(u"RelIndex") && !arguments.isEmpty())
                arguments.removeFirst();
            if (arguments.size() < 3)
                continue;
            diagram.relations.append(C4Diagram::Relation{arguments.at(0), arguments.at(1),
                                                         arguments.at(2), present(arguments, 3)});
            continue;
        }
        if (name.contains(u"Boundary") || name.endsWith(u"Node"))
            continue;
        const std::optional<C4MacroKind> kind = c4ElementKind(name);
        if (!kind || arguments.isEmpty() || arguments.first().isEmpty()
            || aliases.contains(arguments.first()))
            continue;

        C4Diagram::Element element;
        element.alias = arguments.first();
        element.label = present(arguments, 1).value_or(element.alias);
        element.kind = kind->kind;
        element.external = kind->external;
        if (kind->kind == C4Diagram::ElementKind::container
            || kind->kind == C4Diagram::ElementKind::component) {
            element.technology = present(arguments, 2);
            element.descr = present(arguments, 3);
        } else {
            element.descr = present(arguments, 2);
        }
        aliases.insert(element.alias);
        diagram.elements.append(std::move(element));
    }
    if (diagram.elements.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> c4Grammar(const GrammarInput &input)
{
    std::optional<C4Diagram> diagram = parseC4(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::c4, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
