#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QChar>
#include <QtCore/QTextBoundaryFinder>

namespace ZuvedovIdovev::DiagramText {

bool isHorizontalSpace(char32_t c)
{
    return c == u'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool isPatternSpace(char32_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return QChar::category(c) == QChar::Separator_Space;
    }
}

bool isLetterOrNumber(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

bool isIdCharacter(char32_t c)
{
    // A combining mark belongs to the character before it: "e" and U+0301 is one letter, as
    // the precomposed "é" is.
    return c == u'_' || QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

char32_t codePointAt(QStringView text, qsizetype index)
{
    const QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(index + 1));
    return c.unicode();
}

qsizetype codePointLength(QStringView text, qsizetype index)
{
    const QChar c = text.at(index);
    return c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()
        ? 2 : 1;
}

char32_t codePointBefore(QStringView text, qsizetype index)
{
    const QChar c = text.at(index - 1);
    if (c.isLowSurrogate() && index >= 2 && text.at(index - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(index - 2), c);
    return c.unicode();
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(codePointAt(text, begin)))
        begin += codePointLength(text, begin);
    while (end > begin && isHorizontalSpace(codePointBefore(text, end)))
        end -= codePointBefore(text, end) > 0xFFFF ? 2 : 1;
    return text.sliced(begin, end - begin);
}

bool startsWithKeyword(QStringView text, QStringView keyword)
{
    // Most statements differ from a keyword in their first character: settled without a call.
    if (!keyword.isEmpty() && (text.isEmpty() || text.front() != keyword.front()))
        return false;
    if (!text.startsWith(keyword))
        return false;
    if (text.size() == keyword.size())
        return true;
    const QChar next = text.at(keyword.size());
    return next == u' ' || next == u'\t';
}

bool startsWithWord(QStringView text, QStringView keyword)
{
    if (!keyword.isEmpty() && (text.isEmpty() || text.front() != keyword.front()))
        return false;
    if (!text.startsWith(keyword))
        return false;
    return text.size() == keyword.size() || !isIdCharacter(codePointAt(text, keyword.size()));
}

qsizetype characterCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString shortened(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    qsizetype cut = -1;
    qsizetype position = 0;
    while ((position = finder.toNextBoundary()) != -1) {
        ++count;
        if (count == limit - 3)
            cut = position;
        if (count > limit)
            return text.first(cut).toString() + QChar(0x2026);
    }
    return text.toString();
}

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    lines.reserve(text.count(u'\n') + 1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype feed = text.indexOf(u'\n', start);
        qsizetype end = feed < 0 ? text.size() : feed;
        if (feed >= 0 && end > start && text.at(end - 1) == u'\r')
            --end;
        lines.append(text.sliced(start, end - start));
        if (feed < 0)
            return lines;
        start = feed + 1;
    }
}

QString normalizedSource(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    QString result = text.toString();
    if (result.contains(u'\r'))
        result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

} // namespace ZuvedovIdovev::DiagramText
