#include "NoteEditor/markdown/inlineparser.h"

#include "NoteEditor/document/highlightcolor.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringDecoder>

#include <algorithm>

namespace NoteEditor {

namespace {

// Links inside link texts are read this deep; deeper "[" stay literal so hostile input cannot
// exhaust the stack.
constexpr int kMaxLinkDepth = 16;

bool isSpecial(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'<':
    case u'*':
    case u'~':
    case u'=':
    case u'[':
        return true;
    default:
        return false;
    }
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Percent-decoding as UTF-8; the text itself when an escape is broken or the bytes are no UTF-8.
QString percentDecoded(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (i + 2 >= text.size())
            return text.toString();
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return text.toString();
        bytes.append(text.mid(plainStart, i - plainStart).toUtf8());
        bytes.append(char(high * 16 + low));
        i += 2;
        plainStart = i + 1;
    }
    bytes.append(text.mid(plainStart).toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return text.toString();
    return decoded;
}

bool isPunctuationOrSymbol(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

QStringView markerText(int marker)
{
    static constexpr QStringView texts[] = {u"**", u"~~", u"==", u"*", u"</u>"};
    return texts[marker];
}

} // namespace

void InlineParser::reset(QStringView text)
{
    m_text = text;
    std::fill(std::begin(m_scannedFrom), std::end(m_scannedFrom), -1);
    m_pairsFound = false;
}

void InlineParser::parse(QStringView characters, AttributedText &target, const InlineStyles &styles)
{
    reset(characters);
    m_out.clear();
    m_runs.clear();
    parseRange(0, characters.size(), styles, 0);
    target.appendRuns(m_out, m_runs);
}

void InlineParser::put(QStringView characters, const InlineStyles &styles)
{
    if (characters.isEmpty())
        return;
    const qsizetype start = qsizetype(m_out.size());
    m_out.append(characters.utf16(), size_t(characters.size()));
    if (!m_runs.empty() && m_runs.back().styles == styles)
        m_runs.back().length += characters.size();
    else
        m_runs.push_back({start, characters.size(), styles});
}

std::optional<InlineMarkdown::Link> InlineParser::parseLink(QStringView characters, qsizetype position)
{
    if (position < 0 || position >= characters.size() || characters[position] != u'[')
        return std::nullopt;
    reset(characters);
    // Escapes count from the text's start, so the pairs are too.
    findPairs(0);
    return linkAt(position, characters.size());
}

bool InlineParser::hasClosingMarker(Marker marker, qsizetype start, qsizetype end)
{
    if (start >= end)
        return false;
    const QStringView text = markerText(marker);
    qsizetype &found = m_found[marker];
    qsizetype &from = m_scannedFrom[marker];
    // A scan skips a backslash and the character after it. The reader only asks from positions
    // such a scan from the text's start also reaches, so a later start that the last answer
    // does not pass shares that answer.
    if (from < 0 || start < from || found < start) {
        const qsizetype n = m_text.size();
        qsizetype p = start;
        while (p < n) {
            if (m_text[p] == u'\\')
                p += 2;
            else if (matches(p, n, text))
                break;
            else
                ++p;
        }
        found = std::min(p, n);
        from = start;
    }
    if (found + text.size() > end)
        return false;
    return found > start;
}

void InlineParser::findPairs(qsizetype from)
{
    m_pairsFound = true;
    m_bracketCursor = 0;
    m_parenCursor = 0;
    m_brackets.clear();
    m_parens.clear();
    const qsizetype n = m_text.size();
    const char16_t *const chars = m_text.utf16();
    // Brackets skip a backslash and the character after it; parentheses do not (a URL keeps its
    // backslashes), so they are matched on their own stack.
    m_stack.clear();
    for (qsizetype p = from; p < n; ++p) {
        const char16_t c = chars[p];
        if (c == u'\\') {
            ++p;
        } else if (c == u'[') {
            m_stack.push_back(m_brackets.size());
            m_brackets.push_back({p, -1});
        } else if (c == u']' && !m_stack.empty()) {
            m_brackets[m_stack.back()].close = p;
            m_stack.pop_back();
        }
    }
    m_stack.clear();
    for (qsizetype p = from; p < n; ++p) {
        const char16_t c = chars[p];
        if (c == u'(') {
            m_stack.push_back(m_parens.size());
            m_parens.push_back({p, -1});
        } else if (c == u')' && !m_stack.empty()) {
            m_parens[m_stack.back()].close = p;
            m_stack.pop_back();
        }
    }
}

qsizetype InlineParser::partner(const std::vector<Pair> &pairs, size_t &cursor, qsizetype open)
{
    // A link inside a link's text asks behind the outer link's parenthesis: search back.
    if (cursor >= pairs.size() || pairs[cursor].open > open) {
        cursor = size_t(std::lower_bound(pairs.begin(), pairs.end(), open,
                                         [](const Pair &pair, qsizetype p) { return pair.open < p; })
                         - pairs.begin());
    }
    while (cursor < pairs.size() && pairs[cursor].open < open)
        ++cursor;
    return cursor < pairs.size() && pairs[cursor].open == open ? pairs[cursor].close : -1;
}

std::optional<InlineMarkdown::Link> InlineParser::linkAt(qsizetype position, qsizetype end)
{
    // The reader asks from left to right, and only at positions a scan from the start reaches,
    // so pairs found from the first question on answer all the later ones.
    if (!m_pairsFound)
        findPairs(position);
    const qsizetype close = partner(m_brackets, m_bracketCursor, position);
    if (close < 0 || close >= end)
        return std::nullopt;
    if (close + 1 >= end || m_text[close + 1] != u'(' || close == position + 1)
        return std::nullopt;
    const qsizetype open = close + 1;
    const qsizetype urlEnd = partner(m_parens, m_parenCursor, open);
    if (urlEnd < 0 || urlEnd >= end)
        return std::nullopt;
    const QStringView raw = m_text.mid(open + 1, urlEnd - open - 1).trimmed();
    if (raw.isEmpty() || raw.contains(u' '))
        return std::nullopt;
    return InlineMarkdown::Link{position + 1, close - position - 1, percentDecoded(raw), urlEnd + 1};
}

void InlineParser::parseRange(qsizetype begin, qsizetype end, InlineStyles styles, int depth)
{
    const char16_t *const chars = m_text.utf16();
    qsizetype pos = begin;
    while (pos < end) {
        const char16_t c = chars[pos];
        if (!isSpecial(c)) {
            qsizetype stop = pos + 1;
            while (stop < end && !isSpecial(chars[stop]))
                ++stop;
            put(m_text.mid(pos, stop - pos), styles);
            pos = stop;
            continue;
        }
        if (c == u'\\' && pos + 1 < end) {
            char32_t code = chars[pos + 1];
            qsizetype length = 1;
            if (QChar::isHighSurrogate(code) && pos + 2 < end && QChar::isLowSurrogate(chars[pos + 2])) {
                code = QChar::surrogateToUcs4(chars[pos + 1], chars[pos + 2]);
                length = 2;
            }
            if (isPunctuationOrSymbol(code)) {
                put(m_text.mid(pos + 1, length), styles);
                pos += 1 + length;
                continue;
            }
        }
        if (c == u'<') {
            bool lineBreak = false;
            for (QStringView tag : {QStringView(u"<br>"), QStringView(u"<br/>"), QStringView(u"<br />")}) {
                if (matches(pos, end, tag)) {
                    put(QStringView(u"\u2028"), styles);
                    pos += tag.size();
                    lineBreak = true;
                    break;
                }
            }
            if (lineBreak)
                continue;
        }
        if (c == u'*' && matches(pos, end, u"**")) {
            if (styles.bold) {
                styles.bold = false;
                pos += 2;
                continue;
            }
            if (hasClosingMarker(Bold, pos + 2, end)) {
                styles.bold = true;
                pos += 2;
                continue;
            }
        }
        if (c == u'~' && matches(pos, end, u"~~")) {
            if (styles.strike) {
                styles.strike = false;
                pos += 2;
                continue;
            }
            if (hasClosingMarker(Strike, pos + 2, end)) {
                styles.strike = true;
                pos += 2;
                continue;
            }
        }
        if (c == u'=' && matches(pos, end, u"==")) {
            if (styles.highlight) {
                styles.highlight.reset();
                pos += 2;
                continue;
            }
            if (hasClosingMarker(Highlight, pos + 2, end)) {
                styles.highlight = QStringLiteral("purple");
                pos += 2;
                continue;
            }
        }
        if (c == u'*') {
            if (styles.italic) {
                styles.italic = false;
                pos += 1;
                continue;
            }
            if (hasClosingMarker(Italic, pos + 1, end)) {
                styles.italic = true;
                pos += 1;
                continue;
            }
        }
        if (c == u'<') {
            if (matches(pos, end, u"<u>") && hasClosingMarker(UnderlineClose, pos + 3, end)) {
                styles.underline = true;
                pos += 3;
                continue;
            }
            if (matches(pos, end, u"</u>") && styles.underline) {
                styles.underline = false;
                pos += 4;
                continue;
            }
            if (matches(pos, end, u"<mark")) {
                // "<mark", optional white space, data-color="name", optional white space, ">".
                // The colour attribute may be left out: a bare "<mark>" highlights in purple.
                qsizetype p = pos + 5;
                while (p < end && m_text[p].isSpace())
                    ++p;
                bool ok = matches(p, end, u"data-color=\"");
                QStringView name;
                if (!ok && p < end && m_text[p] == u'>') {
                    ok = true;
                } else if (ok) {
                    p += 12;
                    const qsizetype nameStart = p;
                    while (p < end && (m_text[p].isLetterOrNumber() || m_text[p] == u'_'
                                       || m_text[p].category() == QChar::Mark_NonSpacing))
                        ++p;
                    name = m_text.mid(nameStart, p - nameStart);
                    ok = !name.isEmpty() && p < end && m_text[p] == u'"';
                    if (ok) {
                        ++p;
                        while (p < end && m_text[p].isSpace())
                            ++p;
                        ok = p < end && m_text[p] == u'>';
                    }
                }
                // The tag ends at the first ">" after "<mark": the pattern must end exactly there.
                if (ok) {
                    const qsizetype firstClose = m_text.mid(pos, end - pos).indexOf(u'>');
                    ok = firstClose >= 0 && pos + firstClose == p;
                }
                if (ok) {
                    styles.highlight = highlightColorFromRawValue(name) ? name.toString()
                                                                        : QStringLiteral("purple");
                    pos = p + 1;
                    continue;
                }
            }
            if (matches(pos, end, u"</mark>")) {
                styles.highlight.reset();
                pos += 7;
                continue;
            }
        }
        if (c == u'[' && depth < kMaxLinkDepth) {
            if (auto link = linkAt(pos, end)) {
                InlineStyles linked = styles;
                linked.link = std::move(link->url);
                parseRange(link->textStart, link->textStart + link->textLength, linked, depth + 1);
                pos = link->end;
                continue;
            }
        }
        put(m_text.mid(pos, 1), styles);
        ++pos;
    }
}

} // namespace NoteEditor
