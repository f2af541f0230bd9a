#include "ZuvedovIdovev/grammar/packetgrammar.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace ZuvedovIdovev::MermaidParser {

namespace {

locale_t posixLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isQuoteOrSpace(QChar c)
{
    return c == u'"' || c == u'\'' || DiagramText::isHorizontalSpace(c.unicode());
}

QStringView trimmedOfQuotes(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isQuoteOrSpace(text.at(begin)))
        ++begin;
    while (end > begin && isQuoteOrSpace(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

// The bit range of a range text, or nothing when it does not read. The text is split at its
// first "-" after any leading ones; empty pieces are dropped and do not use up the split.
std::optional<std::pair<qint64, qint64>> explicitRange(QStringView range)
{
    qsizetype begin = 0;
    while (begin < range.size() && range.at(begin) == u'-')
        ++begin;
    QList<QStringView> pieces;
    const qsizetype dash = range.indexOf(u'-', begin);
    if (dash < 0) {
        if (begin < range.size())
            pieces.append(range.sliced(begin));
    } else {
        pieces.append(range.sliced(begin, dash - begin));
        if (dash + 1 < range.size())
            pieces.append(range.sliced(dash + 1));
    }
    if (pieces.size() == 1) {
        const std::optional<qint64> bit = parsePacketInteger(DiagramText::trimmed(pieces.first()));
        if (!bit)
            return std::nullopt;
        return std::pair{*bit, *bit};
    }
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<qint64> a = parsePacketInteger(DiagramText::trimmed(pieces.at(0)));
    const std::optional<qint64> b = parsePacketInteger(DiagramText::trimmed(pieces.at(1)));
    if (!a || !b)
        return std::nullopt;
    return std::pair{std::min(*a, *b), std::max(*a, *b)};
}

} // namespace

std::optional<double> parseNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QChar first = text.at(0);
    if (first.isSpace() || first.category() == QChar::Other_Control)
        return std::nullopt;
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray bytes = text.toLatin1();
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, posixLocale());
    if (end != bytes.constData() + bytes.size() || end == bytes.constData())
        return std::nullopt;
    if (!std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, -1e12, 1e12);
}

std::optional<qint64> parsePacketInteger(QStringView text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the lowest value fits.
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        return -value;
    }
    return value;
}

std::optional<PacketDiagram> parsePacket(const QList<QString> &lines)
{
    PacketDiagram diagram;
    qint64 nextFree = 0;
    for (const QString &line : lines) {
        if (line.startsWith(u"title ")) {
            diagram.title = DiagramText::trimmed(QStringView(line).sliced(6)).toString();
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView range = DiagramText::trimmed(QStringView(line).first(colon));
        const QString label = trimmedOfQuotes(QStringView(line).sliced(colon + 1)).toString();
        std::optional<std::pair<qint64, qint64>> bits;
        if (range.startsWith(u'+')) {
            const std::optional<qint64> count = parsePacketInteger(range.sliced(1));
            if (count && *count > 0) {
                const qint64 start = nextFree;
                // Saturates: a huge count simply reaches the cap.
                const qint64 end = *count - 1 > packetMaxCountEnd - start
                    ? packetMaxCountEnd : start + *count - 1;
                // A field that would start past the cap cannot end after its start.
                if (end < start)
                    continue;
                bits = std::pair{start, end};
            }
        }
        if (!bits)
            bits = explicitRange(range);
        if (!bits || bits->first < 0 || label.isEmpty())
            continue;
        diagram.fields.append(PacketDiagram::Field{bits->first, bits->second, label});
        if (bits->second < std::numeric_limits<qint64>::max())
            nextFree = std::max(nextFree, bits->second + 1);
        else
            nextFree = bits->second;
    }
    if (diagram.fields.isEmpty())
        return std::nullopt;
    return diagram;
}

std::optional<MermaidDiagram> packetGrammar(const GrammarInput &input)
{
    std::optional<PacketDiagram> diagram = parsePacket(input.bodyLines);
    if (!diagram)
        return std::nullopt;
    return MermaidDiagram(MermaidDiagram::Kind::packet, std::move(*diagram));
}

} // namespace ZuvedovIdovev::MermaidParser
