#include "ZuvedovIdovev/grammar/eventmodelinggrammar.h"

#include "ZuvedovIdovev/grammar/packetgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <algorithm>

namespace ZuvedovIdovev::MermaidParser {

namespace {

// The text without its "[[...]]" references (no "]" inside), found left to right without
// overlapping, as a regular expression would.
QString withoutReferences(QStringView text)
{
    QString result;
    qsizetype copied = 0;
    qsizetype at = text.indexOf(u"[[");
    while (at >= 0) {
        const qsizetype close = text.indexOf(u']', at + 2);
        // Without a later "]" no reference can follow at all.
        if (close < 0)
            break;
        if (close + 1 < text.size() && text.at(close + 1) == u']') {
            result += text.sliced(copied, at - copied);
            copied = close + 2;
            at = text.indexOf(u"[[", copied);
        } else {
            // Every "[[" before this "]" meets the same lone "]"; go on after it.
            at = text.indexOf(u"[[", close + 1);
        }
    }
    result += text.sliced(copied);
    return result;
}

} // namespace

std::optional<EventModelingDiagram::Kind> eventModelingKind(QStringView word)
{
    using Kind = EventModelingDiagram::Kind;
    const QString lower = word.toString().toLower();
    if (const std::optional<Kind> kind = EventModelingDiagram::kindFromText(lower))
        return kind;
    if (lower == u"cmd")
        return Kind::command;
    if (lower == u"rmo")
        return Kind::readmodel;
    if (lower == u"evt")
        return Kind::event;
    if (lower == u"pcr")
        return Kind::processor;
    return std::nullopt;
}

std::optional<EventModelingDiagram> parseEventModeling(const QList<QString> &lines)
{
    EventModelingDiagram diagram;
    for (const QString &text : lines) {
        QStringView line(text);
        if (const qsizetype brace = line.indexOf(u'{'); brace >= 0)
            line = line.first(brace);
        const QString kept = withoutReferences(line);
        const QList<QStringView> words = QStringView(kept).split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 4 || (words.at(0) != u"tf" && words.at(0) != u"timeframe"))
            continue;
        const std::optional<qint64> timeframe = parsePacketInteger(words.at(1));
        if (!timeframe)
            continue;
        const std::optional<EventModelingDiagram::Kind> kind = eventModelingKind(words.at(2));
        if (!kind)
            continue;
        QString entity;
        for (qsizetype i = 3; i < words.size(); ++i) {
            if (i > 3)
                entity += u' ';
            entity += words.at(i);
        }
        const QStringView trimmed = DiagramText::trimmed(entity);
        if (trimmed.isEmpty())
            continue;
        diagram.frames.append(EventModelingDiagram::Frame{*timeframe, *kind, trimmed.toString()});
    }
    if (diagram.frames.isEmpty())
        return std::nullopt;
    std::ranges::stable_sort(diagram.frames, {}, &EventModelingDiagram::Frame::timeframe);
    return diagram;
}

std::optional<MermaidDiagram> eventModelingGrammar(const GrammarInput &input)
{
    std::optional<EventModelingDiagram> diagram = parseEventModeling(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::eventModeling, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
