#include "ZuvedovIdovev/parse/ergrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>

namespace ZuvedovIdovev::MermaidParser {

namespace {

QStringView trim(QStringView text)
{
    return DiagramText::trimmed(text);
}

class ERReader
{
public:
    std::optional<ERDiagram> read(const QList<QString> &lines)
    {
        for (const QString &line : lines)
            readLine(line);
        if (m_order.isEmpty())
            return std::nullopt;
        for (const QString &name : std::as_const(m_order))
            m_diagram.entities.append(ERDiagram::Entity{name, m_attributes.value(name)});
        return std::move(m_diagram);
    }

private:
    void registerEntity(const QString &name)
    {
        if (name.isEmpty() || m_attributes.contains(name))
            return;
        m_attributes.insert(name, {});
        m_order.append(name);
    }

    void readLine(QStringView line)
    {
        if (m_block) {
            if (line == u"}") {
                m_block.reset();
                return;
            }
            const QList<QStringView> words = line.split(u' ', Qt::SkipEmptyParts);
            if (words.size() >= 2)
                m_attributes[*m_block].append({words.at(0).toString(), words.at(1).toString(), {}});
            return;
        }
        if (line.endsWith(u'{') && !line.contains(u"--") && !line.contains(u"..")) {
            const QString name = trim(line.chopped(1)).toString();
            if (!name.isEmpty()) {
                registerEntity(name);
                m_block = name;
            }
            return;
        }
        // "A ||--|| B {" relates A to B and opens B's attribute block.
        if (line.endsWith(u'{')) {
            if (const std::optional<QString> right = readRelation(line.chopped(1)))
                m_block = *right;
            return;
        }
        readRelation(line);
    }

    // The relation's right-hand entity when the line holds a relation.
    std::optional<QString> readRelation(QStringView line)
    {
        for (qsizetype at = 2; at + 4 <= line.size(); ++at) {
            const QStringView connector = line.sliced(at, 2);
            if (connector != u"--" && connector != u"..")
                continue;
            const auto fromCard = erCardinality(line.sliced(at - 2, 2));
            const auto toCard = erCardinality(line.sliced(at + 2, 2));
            if (!fromCard || !toCard)
                continue;
            const QString left = trim(line.first(at - 2)).toString();
            QStringView rest = line.sliced(at + 4);
            QString label;
            if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
                QStringView text = trim(rest.sliced(colon + 1));
                while (text.startsWith(u'"'))
                    text = text.sliced(1);
                while (text.endsWith(u'"'))
                    text.chop(1);
                label = text.toString();
                rest = rest.first(colon);
            }
            const QString right = trim(rest).toString();
            if (left.isEmpty() || right.isEmpty())
                continue;
            registerEntity(left);
            registerEntity(right);
            m_diagram.relations.append({left, right, *fromCard, *toCard, label, connector == u"--"});
            return right;
        }
        return std::nullopt;
    }

    ERDiagram m_diagram;
    QHash<QString, QList<ERDiagram::Attribute>> m_attributes;
    QList<QString> m_order;
    std::optional<QString> m_block;
};

} // namespace

std::optional<ERDiagram::Cardinality> erCardinality(QStringView mark)
{
    using Cardinality = ERDiagram::Cardinality;
    if (mark == u"||")
        return Cardinality::one;
    if (mark == u"|o" || mark == u"o|")
        return Cardinality::zeroOrOne;
    if (mark == u"}|" || mark == u"|{")
        return Cardinality::oneOrMore;
    if (mark == u"}o" || mark == u"o{")
        return Cardinality::zeroOrMore;
    return std::nullopt;
}

std::optional<ERDiagram> parseERDiagram(const QList<QString> &lines)
{
    return ERReader().read(lines);
}

std::optional<MermaidDiagram> erGrammar(const GrammarInput &input)
{
    std::optional<ERDiagram> diagram = parseERDiagram(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::er, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
