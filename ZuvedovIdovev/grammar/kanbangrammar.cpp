#include "ZuvedovIdovev/grammar/kanbangrammar.h"

#include "ZuvedovIdovev/grammar/mindmapgrammar.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <limits>

namespace ZuvedovIdovev::MermaidParser {

namespace {

bool isMetadataEdge(QChar c)
{
    return c == u' ' || c == u'\'' || c == u'"';
}

QStringView trimmedMetadata(QStringView text)
{
    while (!text.isEmpty() && isMetadataEdge(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isMetadataEdge(text.back()))
        text.chop(1);
    return text;
}

// Split once at `separator`, dropping empty pieces; an empty piece does not use up the split.
QList<QStringView> splitOnce(QStringView text, QChar separator)
{
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == separator)
        ++begin;
    QList<QStringView> pieces;
    const qsizetype at = text.indexOf(separator, begin);
    if (at < 0) {
        if (begin < text.size())
            pieces.append(text.sliced(begin));
        return pieces;
    }
    pieces.append(text.sliced(begin, at - begin));
    if (at + 1 < text.size())
        pieces.append(text.sliced(at + 1));
    return pieces;
}

} // namespace

QString kanbanLabel(QStringView trimmedText)
{
    const QList<QStringView> pieces = splitOnce(trimmedText, u'@');
    const QStringView piece = pieces.isEmpty() ? QStringView() : pieces.first();
    const qsizetype open = piece.indexOf(u'[');
    const qsizetype close = piece.lastIndexOf(u']');
    if (open >= 0 && close > open)
        return DiagramText::trimmed(piece.sliced(open + 1, close - open - 1)).toString();
    return DiagramText::trimmed(piece).toString();
}

KanbanBoard::Card kanbanCard(QStringView trimmedText)
{
    KanbanBoard::Card card{kanbanLabel(trimmedText), std::nullopt, std::nullopt};
    const qsizetype open = trimmedText.indexOf(u"@{");
    const qsizetype close = trimmedText.lastIndexOf(u'}');
    if (open < 0 || close <= open + 1)
        return card;
    const QStringView metadata = trimmedText.sliced(open + 2, close - open - 2);
    for (QStringView piece : metadata.split(u',', Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = splitOnce(piece, u':');
        if (parts.size() != 2)
            continue;
        const QStringView key = trimmedMetadata(parts.at(0));
        const QString value = trimmedMetadata(parts.at(1)).toString();
        if (key == u"ticket")
            card.ticket = value;
        else if (key == u"priority")
            card.priority = value;
    }
    return card;
}

std::optional<KanbanBoard> parseKanban(QStringView body)
{
    const QList<OutlineLine> lines = outlineLines(body, u"kanban");
    if (lines.isEmpty())
        return std::nullopt;
    qint64 columnLevel = std::numeric_limits<qint64>::max();
    for (const OutlineLine &line : lines)
        columnLevel = std::min(columnLevel, line.indent);
    KanbanBoard board;
    for (const OutlineLine &line : lines) {
        if (line.indent == columnLevel)
            board.columns.append(KanbanBoard::Column{kanbanLabel(line.text), {}});
        else if (!board.columns.isEmpty())
            board.columns.last().cards.append(kanbanCard(line.text));
    }
    return board;
}

std::optional<MermaidDiagram> kanbanGrammar(const GrammarInput &input)
{
    std::optional<KanbanBoard> board = parseKanban(input.bodyText);
    if (!board)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::kanban, std::move(*board));
}

} // namespace ZuvedovIdovev::MermaidParser
