#include "ZuvedovIdovev/grammar/zenumlgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>

#include <tuple>

namespace ZuvedovIdovev::MermaidParser {

namespace {

// The sender loses the arrow's dashes and heads as well as blanks; a blank is what trimming
// removes, so the message names its sender exactly as the participant list does.
QStringView senderName(QStringView text)
{
    auto isEdge = [](QStringView view, qsizetype at) {
        const QChar c = view.at(at);
        return c == u'-' || c == u'>' || DiagramText::isHorizontalSpace(c.unicode());
    };
    while (!text.isEmpty() && isEdge(text, 0))
        text = text.sliced(1);
    while (!text.isEmpty() && isEdge(text, text.size() - 1))
        text.chop(1);
    return text;
}

// The trimmed texts before and after the separator of `length` characters at `at`.
std::pair<QStringView, QStringView> splitOnce(QStringView text, qsizetype at, qsizetype length)
{
    return {DiagramText::trimmed(text.first(at)), DiagramText::trimmed(text.sliced(at + length))};
}

} // namespace

void noteZenUMLParticipant(QStringView name, ZenUMLParticipantOrder &order)
{
    const QString trimmedName = DiagramText::trimmed(name).toString();
    if (trimmedName.isEmpty() || order.seen.contains(trimmedName))
        return;
    order.seen.insert(trimmedName);
    order.names.append(trimmedName);
}

std::optional<ZenUML> parseZenUML(const QList<QString> &lines)
{
    ZenUML diagram;
    ZenUMLParticipantOrder order;
    QHash<QString, ZenUML::ParticipantKind> kinds;
    for (const QString &written : lines) {
        QStringView line = DiagramText::trimmed(written);
        if (line.isEmpty() || line.startsWith(u"//") || line == u"{" || line == u"}")
            continue;
        if (line.endsWith(u'{') && !line.contains(u"->") && !line.contains(u'.'))
            continue;
        if (const qsizetype assignment = line.indexOf(u" = "); assignment >= 0)
            line = DiagramText::trimmed(line.sliced(assignment + 3));
        if (line.startsWith(u"title ")) {
            diagram.title = DiagramText::trimmed(line.sliced(6)).toString();
            continue;
        }
        if (line.startsWith(u'@')) {
            QStringView rest = line.sliced(1);
            while (rest.startsWith(u' '))
                rest = rest.sliced(1);
            const qsizetype space = rest.indexOf(u' ');
            if (space <= 0)
                continue;
            QStringView remainder = rest.sliced(space);
            while (remainder.startsWith(u' '))
                remainder = remainder.sliced(1);
            if (remainder.isEmpty())
                continue;
            const QString name = DiagramText::trimmed(remainder).toString();
            noteZenUMLParticipant(name, order);
            kinds.insert(name, ZenUML::participantKindFromText(rest.first(space).toString().toLower())
                                   .value_or(ZenUML::ParticipantKind::plain));
            continue;
        }
        const qsizetype arrow = line.indexOf(u"->");
        if (arrow < 0) {
            const qsizetype dot = line.indexOf(u'.');
            if (dot < 0)
                continue;
            const auto [receiver, text] = splitOnce(line, dot, 1);
            if (receiver.isEmpty())
                continue;
            noteZenUMLParticipant(receiver, order);
            diagram.messages.append(
                ZenUML::Message{receiver.toString(), receiver.toString(), text.toString(), true});
            continue;
        }
        const QStringView sender = senderName(line.first(arrow));
        QStringView rest = line.sliced(arrow + 2);
        while (rest.startsWith(u'>'))
            rest = rest.sliced(1);
        rest = DiagramText::trimmed(rest);
        QStringView receiver = rest;
        QStringView text;
        if (const qsizetype colon = rest.indexOf(u':'); colon >= 0)
            std::tie(receiver, text) = splitOnce(rest, colon, 1);
        else if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
            std::tie(receiver, text) = splitOnce(rest, dot, 1);
        if (sender.isEmpty() || receiver.isEmpty())
            continue;
        noteZenUMLParticipant(sender, order);
        noteZenUMLParticipant(receiver, order);
        diagram.messages.append(ZenUML::Message{sender.toString(), receiver.toString(),
                                                text.toString(), sender == receiver});
    }
    for (const QString &name : std::as_const(order.names))
        diagram.participants.append(
            ZenUML::Participant{name, name, kinds.value(name, ZenUML::ParticipantKind::plain)});
    if (diagram.participants.isEmpty() || diagram.messages.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> zenumlGrammar(const GrammarInput &input)
{
    std::optional<ZenUML> diagram = parseZenUML(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::zenuml, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
