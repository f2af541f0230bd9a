#include "ZuvedovIdovev/parse/classgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>

namespace ZuvedovIdovev::MermaidParser {

namespace {

using Kind = ClassDiagram::RelationKind;

struct Arrow
{
    QStringView text;
    Kind kind;
    bool reversed;
};

// Longest first; at one place the first that fits wins.
constexpr Arrow arrows[] = {
    {u"<|--", Kind::inheritance, true},  {u"--|>", Kind::inheritance, false},
    {u"<|..", Kind::realization, true},  {u"..|>", Kind::realization, false},
    {u"*--", Kind::composition, true},   {u"--*", Kind::composition, false},
    {u"o--", Kind::aggregation, true},   {u"--o", Kind::aggregation, false},
    {u"<--", Kind::association, true},   {u"-->", Kind::association, false},
    {u"<..", Kind::dependency, true},    {u"..>", Kind::dependency, false},
    {u"--", Kind::link, false},          {u"..", Kind::link, false},
};

QStringView trim(QStringView text)
{
    return DiagramText::trimmed(text);
}

bool isIdAt(QStringView text, qsizetype index)
{
    return index >= 0 && index < text.size() && DiagramText::isIdCharacter(text.at(index).unicode());
}

struct Found
{
    const Arrow *arrow = nullptr;
    qsizetype at = -1;
};

Found findArrow(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c != u'<' && c != u'-' && c != u'.' && c != u'*' && c != u'o')
            continue;
        for (const Arrow &arrow : arrows) {
            if (!line.sliced(i).startsWith(arrow.text))
                continue;
            const qsizetype end = i + arrow.text.size();
            if (arrow.text.front() == u'o' && isIdAt(line, i - 1))
                continue;
            if (arrow.text.back() == u'o' && isIdAt(line, end))
                continue;
            return {&arrow, i};
        }
    }
    return {};
}

struct NameAndGeneric
{
    QString name;
    std::optional<QString> generic;
};

NameAndGeneric splitGeneric(QStringView text)
{
    const qsizetype first = text.indexOf(u'~');
    if (first > 0 && text.endsWith(u'~') && first != text.size() - 1) {
        const QString generic = trim(text.sliced(first + 1, text.size() - first - 2)).toString();
        return {trim(text.first(first)).toString(),
                generic.isEmpty() ? std::nullopt : std::optional<QString>(generic)};
    }
    return {text.toString(), std::nullopt};
}

// A quoted multiplicity at the end of the left side or the start of the right side.
QStringView withoutTrailingQuoted(QStringView text)
{
    if (!text.endsWith(u'"'))
        return text;
    const qsizetype open = text.lastIndexOf(u'"', text.size() - 2);
    if (open < 0)
        return text;
    return trim(text.first(open));
}

QStringView withoutLeadingQuoted(QStringView text)
{
    if (!text.startsWith(u'"'))
        return text;
    const qsizetype close = text.indexOf(u'"', 1);
    if (close < 0)
        return text;
    return trim(text.sliced(close + 1));
}

class ClassReader
{
public:
    std::optional<ClassDiagram> read(const QList<QString> &lines)
    {
        for (const QString &line : lines)
            readLine(line);
        if (m_order.isEmpty())
            return std::nullopt;
        for (const QString &name : std::as_const(m_order))
            m_diagram.classes.append(m_classes.value(name));
        return std::move(m_diagram);
    }

private:
    QString registerClass(QStringView text)
    {
        NameAndGeneric split = splitGeneric(text);
        if (split.name.isEmpty())
            return {};
        auto found = m_classes.find(split.name);
        if (found == m_classes.end()) {
            m_classes.insert(split.name, ClassDiagram::Class{split.name, split.generic, {}, {}});
            m_order.append(split.name);
        } else if (!found->generic) {
            found->generic = split.generic;
        }
        return split.name;
    }

    void addMember(const QString &name, QStringView member)
    {
        auto found = m_classes.find(name);
        if (found == m_classes.end())
            return;
        const QString text = classMemberText(member);
        if (member.contains(u'('))
            found->methods.append(text);
        else
            found->attributes.append(text);
    }

    void readLine(QStringView line)
    {
        if (m_block) {
            if (line == u"}") {
                m_block.reset();
                return;
            }
            const QString name = registerClass(*m_block);
            if (!name.isEmpty())
                addMember(name, line);
            return;
        }
        if (line.startsWith(u"class ")) {
            QStringView rest = trim(line.sliced(6));
            if (rest.endsWith(u'{')) {
                rest = trim(rest.chopped(1));
                m_block = rest.toString();
            }
            registerClass(rest);
            return;
        }
        if (line.startsWith(u"<<") || DiagramText::startsWithWord(line, u"note"))
            return;
        if (const Found found = findArrow(line); found.arrow) {
            readRelation(line, found);
            return;
        }
        if (const qsizetype colon = line.indexOf(u':'); colon >= 0)
            readMemberLine(line, colon);
    }

    void readRelation(QStringView line, const Found &found)
    {
        const QStringView left = withoutTrailingQuoted(trim(line.first(found.at)));
        QStringView after = line.sliced(found.at + found.arrow->text.size());
        std::optional<QString> label;
        if (const qsizetype colon = after.indexOf(u':'); colon >= 0) {
            label = trim(after.sliced(colon + 1)).toString();
            after = after.first(colon);
        }
        const QStringView right = withoutLeadingQuoted(trim(after));
        if (left.isEmpty() || right.isEmpty())
            return;
        const QString leftName = registerClass(left);
        const QString rightName = registerClass(right);
        if (leftName.isEmpty() || rightName.isEmpty())
            return;
        ClassDiagram::Relation relation;
        relation.kind = found.arrow->kind;
        relation.from = found.arrow->reversed ? rightName : leftName;
        relation.to = found.arrow->reversed ? leftName : rightName;
        relation.label = label;
        m_diagram.relations.append(relation);
    }

    void readMemberLine(QStringView line, qsizetype colon)
    {
        const QStringView owner = trim(line.first(colon));
        const NameAndGeneric split = splitGeneric(owner);
        if (split.name.isEmpty())
            return;
        for (QChar c : split.name) {
            if (!DiagramText::isIdCharacter(c.unicode()) && !c.isSurrogate())
                return;
        }
        const QStringView member = trim(line.sliced(colon + 1));
        if (member.isEmpty())
            return;
        addMember(registerClass(owner), member);
    }

    ClassDiagram m_diagram;
    QHash<QString, ClassDiagram::Class> m_classes;
    QList<QString> m_order;
    std::optional<QString> m_block;
};

} // namespace

QString classMemberText(QStringView member)
{
    if (!member.contains(u'~'))
        return member.toString();
    QString prefix;
    QStringView rest = member;
    if (const QChar first = rest.front();
        first == u'+' || first == u'-' || first == u'#' || first == u'~') {
        prefix = first;
        rest = rest.sliced(1);
    }
    const qsizetype close = rest.lastIndexOf(u')');
    const qsizetype open = close > 0 ? rest.first(close).lastIndexOf(u'(') : -1;
    if (open > 0) {
        return prefix + ClassDiagram::genericDisplayText(rest.first(open).toString()) + u'('
            + ClassDiagram::genericDisplayText(rest.sliced(open + 1, close - open - 1).toString())
            + u')' + ClassDiagram::genericDisplayText(rest.sliced(close + 1).toString());
    }
    return prefix + ClassDiagram::genericDisplayText(rest.toString());
}

std::optional<ClassDiagram> parseClassDiagram(const QList<QString> &lines)
{
    return ClassReader().read(lines);
}

std::optional<MermaidDiagram> classGrammar(const GrammarInput &input)
{
    std::optional<ClassDiagram> diagram = parseClassDiagram(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::classDiagram, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
