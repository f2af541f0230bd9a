#include "ZuvedovIdovev/grammar/requirementgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

namespace ZuvedovIdovev::MermaidParser {

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

template<typename Predicate>
QStringView trimmedBy(QStringView text, Predicate edge)
{
    while (!text.isEmpty() && edge(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && edge(text.back()))
        text.chop(1);
    return text;
}

// Values may be quoted and may end their sentence with a full stop; neither is part of them.
QStringView attributeValue(QStringView text)
{
    return trimmedBy(text, [](QChar c) {
        return isSpaceOrTab(c) || c == u'"' || c == u'\'' || c == u'.';
    });
}

std::optional<RequirementDiagram::Relation> relation(QStringView source, QStringView kindText,
                                                     QStringView dest)
{
    const QString kindWord = trimmedBy(kindText, [](QChar c) {
        return isSpaceOrTab(c) || c == u'<' || c == u'>' || c == u'-';
    }).toString().toLower();
    const std::optional<RequirementDiagram::RelationKind> kind =
        RequirementDiagram::relationKindFromText(kindWord);
    if (!kind || source.isEmpty() || dest.isEmpty())
        return std::nullopt;
    return RequirementDiagram::Relation{source.toString(), dest.toString(), *kind};
}

} // namespace

std::optional<RequirementBlock> requirementBlockHeader(QStringView textBeforeBrace)
{
    QStringView words[2];
    qsizetype found = 0;
    qsizetype i = 0;
    const QStringView text = textBeforeBrace;
    while (found < 2 && i < text.size()) {
        while (i < text.size() && isSpaceOrTab(text.at(i)))
            ++i;
        const qsizetype begin = i;
        while (i < text.size() && !isSpaceOrTab(text.at(i)))
            ++i;
        if (i > begin)
            words[found++] = text.sliced(begin, i - begin);
    }
    if (found < 2)
        return std::nullopt;
    return RequirementBlock{words[0].toString(), words[1].toString(), {}};
}

std::optional<QString> requirementAttribute(const QList<QString> &lines, QStringView name)
{
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = trimmedBy(QStringView(line).first(colon), isSpaceOrTab).toString();
        if (key.toLower() != name)
            continue;
        const QStringView value = attributeValue(QStringView(line).sliced(colon + 1));
        if (value.isEmpty())
            return std::nullopt;
        return value.toString();
    }
    return std::nullopt;
}

void closeRequirementBlock(const RequirementBlock &block, RequirementDiagram &diagram)
{
    if (block.keyword == u"element") {
        diagram.elements.append(RequirementDiagram::Element{
            block.name, requirementAttribute(block.lines, u"type"),
            requirementAttribute(block.lines, u"docref")});
        return;
    }
    const std::optional<RequirementDiagram::Kind> kind =
        RequirementDiagram::kindFromText(block.keyword);
    if (!kind)
        return;
    diagram.requirements.append(RequirementDiagram::Requirement{
        block.name, *kind, requirementAttribute(block.lines, u"id"),
        requirementAttribute(block.lines, u"text"), requirementAttribute(block.lines, u"risk"),
        requirementAttribute(block.lines, u"verifymethod")});
}

std::optional<RequirementDiagram::Relation> parseRequirementRelation(QStringView line)
{
    if (const qsizetype arrow = line.indexOf(u"->"); arrow >= 0) {
        const QStringView dest = DiagramText::trimmed(line.sliced(arrow + 2));
        const QStringView before = line.first(arrow);
        const qsizetype dash = before.indexOf(u'-');
        if (dash < 0)
            return std::nullopt;
        return relation(DiagramText::trimmed(before.first(dash)), before.sliced(dash + 1), dest);
    }
    if (const qsizetype arrow = line.indexOf(u"<-"); arrow >= 0) {
        const QStringView dest = DiagramText::trimmed(line.first(arrow));
        const QStringView after = line.sliced(arrow + 2);
        const qsizetype dash = after.indexOf(u'-');
        if (dash < 0)
            return std::nullopt;
        return relation(DiagramText::trimmed(after.sliced(dash + 1)), after.first(dash), dest);
    }
    return std::nullopt;
}

std::optional<RequirementDiagram> parseRequirement(const QList<QString> &lines)
{
    RequirementDiagram diagram;
    std::optional<RequirementBlock> open;
    for (const QString &rawLine : lines) {
        const QStringView line = DiagramText::trimmed(rawLine);
        if (line.isEmpty() || line.startsWith(u"%%"))
            continue;
        if (open) {
            const qsizetype close = line.indexOf(u'}');
            if (close < 0) {
                open->lines.append(line.toString());
                continue;
            }
            const QStringView last = DiagramText::trimmed(line.first(close));
            if (!last.isEmpty())
                open->lines.append(last.toString());
            closeRequirementBlock(*open, diagram);
            open.reset();
            continue;
        }
        const qsizetype brace = line.indexOf(u'{');
        if (brace < 0) {
            if (std::optional<RequirementDiagram::Relation> found = parseRequirementRelation(line))
                diagram.relations.append(std::move(*found));
            continue;
        }
        open = requirementBlockHeader(line.first(brace));
        if (!open)
            continue;
        const QStringView after = line.sliced(brace + 1);
        const qsizetype close = after.indexOf(u'}');
        const QStringView first = DiagramText::trimmed(close < 0 ? after : after.first(close));
        if (!first.isEmpty())
            open->lines.append(first.toString());
        if (close >= 0) {
            closeRequirementBlock(*open, diagram);
            open.reset();
        }
    }
    if (open)
        closeRequirementBlock(*open, diagram);
    if (diagram.requirements.isEmpty() && diagram.elements.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> requirementGrammar(const GrammarInput &input)
{
    std::optional<RequirementDiagram> diagram = parseRequirement(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::requirement, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
