#include "ZuvedovIdovev/grammar/blockgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QSet>

#include <limits>

namespace ZuvedovIdovev::MermaidParser {

namespace {

QStringView strippedOfQuotesAndSpaces(QStringView text)
{
    const auto stripped = [](QChar c) { return c == u' ' || c == u'"' || c == u'\''; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && stripped(text.at(begin)))
        ++begin;
    while (end > begin && stripped(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

// An optional sign and ASCII digits, nothing else; a value past the 64-bit range saturates.
std::optional<qint64> columnCount(QStringView text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    qint64 value = 0;
    bool saturated = false;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (!saturated && value > (std::numeric_limits<qint64>::max() - digit) / 10)
            saturated = true;
        if (!saturated)
            value = value * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -value : value;
}

bool isSkipped(QStringView line)
{
    return line.startsWith(u"style") || line.startsWith(u"classDef") || line.startsWith(u"class ")
        || line.startsWith(u"block:") || line == u"end";
}

} // namespace

QList<QString> blockTokens(QStringView line)
{
    QList<QString> tokens;
    QString current;
    qsizetype depth = 0;
    bool inQuotes = false;
    for (const QChar c : line) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            current.append(c);
        } else if (inQuotes) {
            current.append(c);
        } else if (c == u'[' || c == u'(' || c == u'{') {
            ++depth;
            current.append(c);
        } else if (c == u']' || c == u')' || c == u'}') {
            depth = std::max<qsizetype>(depth - 1, 0);
            current.append(c);
        } else if (c == u' ' && depth == 0) {
            if (!current.isEmpty())
                tokens.append(current);
            current.clear();
            depth = 0;
            inQuotes = false;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

QString blockLabel(QStringView text)
{
    text = DiagramText::trimmed(text);
    while (text.size() >= 2) {
        const QChar first = text.front();
        const QChar last = text.back();
        if (!((first == u'(' && last == u')') || (first == u'[' && last == u']')
              || (first == u'{' && last == u'}')))
            break;
        text = text.sliced(1, text.size() - 2);
    }
    return strippedOfQuotesAndSpaces(text).toString();
}

std::optional<BlockDiagram::Block> parseBlockToken(QStringView token)
{
    token = DiagramText::trimmed(token);
    if (token.isEmpty())
        return std::nullopt;
    if (token == u"space" || token.startsWith(u"space:"))
        return BlockDiagram::Block{QString(), QString(), BlockDiagram::Shape::space};
    qsizetype bracket = -1;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QChar c = token.at(i);
        if (c == u'[' || c == u'(' || c == u'{') {
            bracket = i;
            break;
        }
    }
    const QStringView id = DiagramText::trimmed(bracket < 0 ? token : token.first(bracket));
    if (id.isEmpty())
        return std::nullopt;
    BlockDiagram::Block block{id.toString(), id.toString(), BlockDiagram::Shape::rectangle};
    if (bracket < 0)
        return block;
    const QStringView rest = token.sliced(bracket);
    block.shape = rest.startsWith(u"((") ? BlockDiagram::Shape::circle
        : rest.startsWith(u'(')          ? BlockDiagram::Shape::rounded
                                         : BlockDiagram::Shape::rectangle;
    const QString label = blockLabel(rest);
    if (!label.isEmpty())
        block.label = label;
    return block;
}

QString blockEndpointID(QStringView text)
{
    text = DiagramText::trimmed(text);
    qsizetype end = 0;
    while (end < text.size()) {
        const char32_t c = DiagramText::codePointAt(text, end);
        if (!DiagramText::isIdCharacter(c))
            break;
        end += DiagramText::codePointLength(text, end);
    }
    return text.first(end).toString();
}

void parseBlockEdgeLine(QStringView line, QList<BlockDiagram::Edge> &edges)
{
    const QList<QStringView> pieces = line.split(u"-->");
    if (pieces.size() < 2)
        return;
    QString previous = blockEndpointID(pieces.first());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QStringView piece = DiagramText::trimmed(pieces.at(i));
        std::optional<QString> label;
        if (piece.startsWith(u'|')) {
            const qsizetype close = piece.indexOf(u'|', 1);
            if (close >= 0) {
                const QStringView text = strippedOfQuotesAndSpaces(piece.sliced(1, close - 1));
                if (!text.isEmpty())
                    label = text.toString();
                piece = DiagramText::trimmed(piece.sliced(close + 1));
            }
        }
        QString current = blockEndpointID(piece);
        if (!previous.isEmpty() && !current.isEmpty())
            edges.append(BlockDiagram::Edge{previous, current, label});
        previous = std::move(current);
    }
}

std::optional<BlockDiagram> parseBlock(const QList<QString> &lines)
{
    qint64 columns = 0;
    qint64 firstRowWidth = 0;
    QList<BlockDiagram::Block> blocks;
    QList<BlockDiagram::Edge> rawEdges;
    for (const QString &text : lines) {
        const QStringView line = DiagramText::trimmed(text);
        if (line.isEmpty() || line.startsWith(u"%%"))
            continue;
        if (line.startsWith(u"columns ")) {
            if (const std::optional<qint64> count = columnCount(DiagramText::trimmed(line.sliced(8))))
                columns = *count;
            continue;
        }
        if (isSkipped(line))
            continue;
        if (line.contains(u"-->")) {
            parseBlockEdgeLine(line, rawEdges);
            continue;
        }
        qint64 yielded = 0;
        for (const QString &token : blockTokens(line)) {
            if (std::optional<BlockDiagram::Block> block = parseBlockToken(token)) {
                blocks.append(std::move(*block));
                ++yielded;
            }
        }
        if (yielded > 0 && firstRowWidth == 0)
            firstRowWidth = yielded;
    }

    QSet<QString> ids;
    for (const BlockDiagram::Block &block : std::as_const(blocks)) {
        if (!block.id.isEmpty())
            ids.insert(block.id);
    }
    if (ids.isEmpty())
        return std::nullopt;

    BlockDiagram diagram;
    diagram.columns = columns >= 1 ? columns
        : firstRowWidth > 0        ? firstRowWidth
                                   : std::max<qint64>(blocks.size(), 1);
    for (BlockDiagram::Edge &edge : rawEdges) {
        if (ids.contains(edge.from) && ids.contains(edge.to))
            diagram.edges.append(std::move(edge));
    }
    diagram.blocks = std::move(blocks);
    return diagram;
}

std::optional<MermaidDiagram> blockGrammar(const GrammarInput &input)
{
    std::optional<BlockDiagram> diagram = parseBlock(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::block, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
