#include "NoteEditor/markdown/inlinemarkdown.h"

#include "NoteEditor/markdown/linetext.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringDecoder>

#include <algorithm>

namespace NoteEditor::InlineMarkdown {

namespace {

// Links inside link texts are read this deep; deeper "[" stay literal so hostile input cannot
// exhaust the stack.
constexpr int kMaxLinkDepth = 16;

bool isSpecial(QChar c)
{
    switch (c.unicode()) {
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

std::vector<Token> wantedTokens(const InlineStyles &styles)
{
    std::vector<Token> tokens;
    if (styles.link && !styles.link->isEmpty())
        tokens.push_back({Token::Kind::link, *styles.link, HighlightColor::purple});
    if (styles.highlight) {
        if (auto color = highlightColorFromRawValue(*styles.highlight))
            tokens.push_back({Token::Kind::highlight, {}, *color});
    }
    if (styles.underline)
        tokens.push_back({Token::Kind::underline, {}, HighlightColor::purple});
    if (styles.strike)
        tokens.push_back({Token::Kind::strike, {}, HighlightColor::purple});
    if (styles.bold)
        tokens.push_back({Token::Kind::bold, {}, HighlightColor::purple});
    if (styles.italic)
        tokens.push_back({Token::Kind::italic, {}, HighlightColor::purple});
    return tokens;
}

bool insideLink(const std::vector<Token> &tokens)
{
    return !tokens.empty() && tokens.front().kind == Token::Kind::link;
}

// Escapes text[start, end) of a whole text, looking at neighbours across run boundaries.
void escapeInto(QStringView text, qsizetype start, qsizetype end, bool inLink, QString &out)
{
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
        case u'*':
        case u'~':
        case u'[':
        case u'`':
            out += u'\\';
            out += c;
            break;
        case u']':
            // A "]" inside a link's text would end it early.
            if (inLink)
                out += u'\\';
            out += c;
            break;
        case u'=': {
            const bool before = i > 0 && text[i - 1] == u'=';
            const bool after = i + 1 < text.size() && text[i + 1] == u'=';
            if (before || after)
                out += u'\\';
            out += c;
            break;
        }
        case u'<': {
            const bool tagLike = i + 1 < text.size() && (text[i + 1].isLetter() || text[i + 1] == u'/');
            if (tagLike)
                out += u'\\';
            out += c;
            break;
        }
        default:
            if (LineText::isLineBreak(c))
                out += u"<br>";
            else
                out += c;
        }
    }
}

QString encodeUrl(const QString &url)
{
    QString out;
    out.reserve(url.size());
    for (qsizetype i = 0; i < url.size(); ++i) {
        const QChar c = url[i];
        // Space and ")" as the dialect has them; "%" and "(" so that decoding and the
        // parenthesis count give the same address back; "|" for table cells; "<" and ">" so a
        // paragraph that starts with a link never reads as a file or bookmark line; line breaks
        // and other white space so the address stays on its line and in one piece.
        if (c == u'%' || c == u' ' || c == u'(' || c == u')' || c == u'|' || c == u'<'
            || c == u'>' || c.isSpace()
            || c.category() == QChar::Other_Control) {
            qsizetype length = 1;
            if (c.isHighSurrogate() && i + 1 < url.size() && url[i + 1].isLowSurrogate())
                length = 2;
            const QByteArray bytes = url.mid(i, length).toUtf8();
            for (char byte : bytes)
                out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QChar(u'0')).toUpper();
            i += length - 1;
        } else {
            out += c;
        }
    }
    // A link alone in a paragraph must not read back as a sub-page link.
    out.replace(QStringLiteral(".textbundle"), QStringLiteral("%2Etextbundle"));
    return out;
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
    const QChar::Category category = QChar::category(code);
    switch (category) {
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

// One read of one text. Bracket, parenthesis and closing-marker lookups are tabulated on first
// use so that every question is answered in constant time and hostile lines stay linear.
class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text) {}

    void parse(qsizetype begin, qsizetype end, AttributedText &target, InlineStyles styles,
               int depth);
    std::optional<Link> parseLink(qsizetype position, qsizetype end);

private:
    enum Marker { Bold, Strike, Highlight, Italic, UnderlineClose, MarkerCount };

    bool matches(qsizetype pos, qsizetype end, QStringView marker) const
    {
        // Compared in place: this runs at every special character of every line.
        if (end - pos < marker.size())
            return false;
        for (qsizetype i = 0; i < marker.size(); ++i) {
            if (m_text[pos + i] != marker[i])
                return false;
        }
        return true;
    }
    bool hasClosingMarker(Marker marker, qsizetype start, qsizetype end);
    static QStringView markerText(Marker marker);

    QStringView m_text;
    std::vector<qsizetype> m_next[MarkerCount];
    std::vector<qsizetype> m_bracketMatch;
    std::vector<qsizetype> m_parenMatch;
};

QStringView Reader::markerText(Marker marker)
{
    switch (marker) {
    case Bold: return u"**";
    case Strike: return u"~~";
    case Highlight: return u"==";
    case Italic: return u"*";
    case UnderlineClose: return u"</u>";
    case MarkerCount: break;
    }
    return {};
}

bool Reader::hasClosingMarker(Marker marker, qsizetype start, qsizetype end)
{
    std::vector<qsizetype> &next = m_next[marker];
    const qsizetype n = m_text.size();
    if (next.empty()) {
        // next[p]: where a scan from p, skipping a backslash and the character after it,
        // first meets the marker; n when it never does.
        const QStringView text = markerText(marker);
        next.assign(n + 2, n);
        for (qsizetype p = n - 1; p >= 0; --p) {
            if (m_text[p] == u'\\')
                next[p] = next[std::min(p + 2, n)];
            else if (matches(p, n, text))
                next[p] = p;
            else
                next[p] = next[p + 1];
        }
    }
    if (start >= end)
        return false;
    const qsizetype found = next[start];
    if (found + markerText(marker).size() > end)
        return false;
    return found > start;
}

std::optional<Link> Reader::parseLink(qsizetype position, qsizetype end)
{
    const qsizetype n = m_text.size();
    if (m_bracketMatch.empty()) {
        m_bracketMatch.assign(n, -1);
        m_parenMatch.assign(n, -1);
        std::vector<qsizetype> stack;
        for (qsizetype p = 0; p < n; ++p) {
            const QChar c = m_text[p];
            if (c == u'\\') {
                ++p;
            } else if (c == u'[') {
                stack.push_back(p);
            } else if (c == u']' && !stack.empty()) {
                m_bracketMatch[stack.back()] = p;
                stack.pop_back();
            }
        }
        stack.clear();
        for (qsizetype p = 0; p < n; ++p) {
            const QChar c = m_text[p];
            if (c == u'(') {
                stack.push_back(p);
            } else if (c == u')' && !stack.empty()) {
                m_parenMatch[stack.back()] = p;
                stack.pop_back();
            }
        }
    }
    const qsizetype close = m_bracketMatch[position];
    if (close < 0 || close >= end)
        return std::nullopt;
    if (close + 1 >= end || m_text[close + 1] != u'(' || close == position + 1)
        return std::nullopt;
    const qsizetype open = close + 1;
    const qsizetype urlEnd = m_parenMatch[open];
    if (urlEnd < 0 || urlEnd >= end)
        return std::nullopt;
    const QStringView raw = m_text.mid(open + 1, urlEnd - open - 1).trimmed();
    if (raw.isEmpty() || raw.contains(u' '))
        return std::nullopt;
    return Link{position + 1, close - position - 1, percentDecoded(raw), urlEnd + 1};
}

void Reader::parse(qsizetype begin, qsizetype end, AttributedText &target, InlineStyles styles,
                   int depth)
{
    qsizetype pos = begin;
    while (pos < end) {
        const QChar c = m_text[pos];
        if (!isSpecial(c)) {
            qsizetype stop = pos + 1;
            while (stop < end && !isSpecial(m_text[stop]))
                ++stop;
            target.append(m_text.mid(pos, stop - pos), styles);
            pos = stop;
            continue;
        }
        if (c == u'\\' && pos + 1 < end) {
            char32_t code = m_text[pos + 1].unicode();
            qsizetype length = 1;
            if (m_text[pos + 1].isHighSurrogate() && pos + 2 < end && m_text[pos + 2].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(m_text[pos + 1], m_text[pos + 2]);
                length = 2;
            }
            if (isPunctuationOrSymbol(code)) {
                target.append(m_text.mid(pos + 1, length), styles);
                pos += 1 + length;
                continue;
            }
        }
        if (c == u'<') {
            bool lineBreak = false;
            for (QStringView tag : {QStringView(u"<br>"), QStringView(u"<br/>"), QStringView(u"<br />")}) {
                if (matches(pos, end, tag)) {
                    target.append(QStringView(u"\u2028"), styles);
                    pos += tag.size();
                    lineBreak = true;
                    break;
                }
            }
            if (lineBreak)
                continue;
        }
        if (matches(pos, end, u"**")) {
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
        if (matches(pos, end, u"~~")) {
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
        if (matches(pos, end, u"==")) {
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
            QString name;
            if (!ok && p < end && m_text[p] == u'>') {
                ok = true;
            } else if (ok) {
                p += 12;
                const qsizetype nameStart = p;
                while (p < end && (m_text[p].isLetterOrNumber() || m_text[p] == u'_'
                                   || m_text[p].category() == QChar::Mark_NonSpacing))
                    ++p;
                name = m_text.mid(nameStart, p - nameStart).toString();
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
                styles.highlight = highlightColorFromRawValue(name) ? name : QStringLiteral("purple");
                pos = p + 1;
                continue;
            }
        }
        if (matches(pos, end, u"</mark>")) {
            styles.highlight.reset();
            pos += 7;
            continue;
        }
        if (c == u'[' && depth < kMaxLinkDepth) {
            if (auto link = parseLink(pos, end)) {
                InlineStyles linked = styles;
                linked.link = link->url;
                parse(link->textStart, link->textStart + link->textLength, target, linked, depth + 1);
                pos = link->end;
                continue;
            }
        }
        target.append(m_text.mid(pos, 1), styles);
        ++pos;
    }
}

} // namespace

QString openingMarker(const Token &token)
{
    switch (token.kind) {
    case Token::Kind::link: return QStringLiteral("[");
    case Token::Kind::highlight:
        return QStringLiteral("<mark data-color=\"") + highlightColorRawValue(token.color)
            + QStringLiteral("\">");
    case Token::Kind::underline: return QStringLiteral("<u>");
    case Token::Kind::strike: return QStringLiteral("~~");
    case Token::Kind::bold: return QStringLiteral("**");
    case Token::Kind::italic: return QStringLiteral("*");
    }
    return {};
}

QString closingMarker(const Token &token)
{
    switch (token.kind) {
    case Token::Kind::link: return QStringLiteral("](") + encodeUrl(token.url) + u')';
    case Token::Kind::highlight: return QStringLiteral("</mark>");
    case Token::Kind::underline: return QStringLiteral("</u>");
    case Token::Kind::strike: return QStringLiteral("~~");
    case Token::Kind::bold: return QStringLiteral("**");
    case Token::Kind::italic: return QStringLiteral("*");
    }
    return {};
}

void closeMarkers(const std::vector<Token> &tokens, QString &output)
{
    if (tokens.empty())
        return;
    qsizetype spaces = 0;
    while (spaces < output.size() && output[output.size() - 1 - spaces].isSpace())
        ++spaces;
    const QString trailing = output.right(spaces);
    output.chop(spaces);
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        output += closingMarker(*it);
    output += trailing;
}

namespace {

bool isEmphasis(const Token &token)
{
    return token.kind == Token::Kind::bold || token.kind == Token::Kind::italic;
}

std::vector<Token> outerTokens(const std::vector<Token> &tokens)
{
    std::vector<Token> outer;
    for (const Token &token : tokens) {
        if (!isEmphasis(token))
            outer.push_back(token);
    }
    return outer;
}

bool has(const std::vector<Token> &tokens, Token::Kind kind)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token &t) { return t.kind == kind; });
}

// Writes the leading spaces of text[start, end), then the opening markers, then the rest.
// Returns false, writing only the spaces, when the run holds nothing but spaces: markers around
// nothing would read back as literal text.
bool openAround(const std::vector<Token> &opening, QStringView whole, qsizetype start,
                qsizetype end, bool inLink, QString &output)
{
    // Every white-space character, not only the space: a marker followed by, say, a no-break
    // space at the start of a line would read as a list mark.
    qsizetype spaces = start;
    while (spaces < end && whole[spaces].isSpace())
        ++spaces;
    escapeInto(whole, start, spaces, inLink, output);
    if (spaces == end)
        return false;
    for (const Token &token : opening)
        output += openingMarker(token);
    escapeInto(whole, spaces, end, inLink, output);
    return true;
}

void appendRunOf(const InlineStyles &styles, QStringView whole, qsizetype start, qsizetype end,
                 std::vector<Token> &openMarkers, QString &output)
{
    std::vector<Token> wanted = wantedTokens(styles);
    const std::vector<Token> outer = outerTokens(wanted);
    const bool inLink = insideLink(wanted);
    if (outer == outerTokens(openMarkers)) {
        // Only bold and italic change. Both are written with "*", and the reader toggles them
        // by what is set, not by nesting: closing one and reopening the other would make
        // ambiguous runs such as "****", so only the changes are written.
        std::vector<Token> closing;
        std::vector<Token> opening;
        std::vector<Token> kept = outer;
        for (Token::Kind kind : {Token::Kind::bold, Token::Kind::italic}) {
            const bool was = has(openMarkers, kind);
            const bool want = has(wanted, kind);
            const Token token{kind, {}, HighlightColor::purple};
            if (was && !want)
                closing.push_back(token);
            else if (!was && want)
                opening.push_back(token);
            else if (was)
                kept.push_back(token);
        }
        closeMarkers(closing, output);
        if (opening.empty()) {
            escapeInto(whole, start, end, inLink, output);
        } else if (openAround(opening, whole, start, end, inLink, output)) {
            kept.insert(kept.end(), opening.begin(), opening.end());
        }
        openMarkers = std::move(kept);
        return;
    }
    size_t k = 0;
    while (k < openMarkers.size() && k < wanted.size() && openMarkers[k] == wanted[k])
        ++k;
    closeMarkers(std::vector<Token>(openMarkers.begin() + qsizetype(k), openMarkers.end()), output);
    if (k < wanted.size()) {
        if (!openAround(std::vector<Token>(wanted.begin() + qsizetype(k), wanted.end()), whole,
                        start, end, inLink, output))
            wanted.resize(k);
    } else {
        escapeInto(whole, start, end, inLink, output);
    }
    openMarkers = std::move(wanted);
}

} // namespace

void appendRun(const InlineStyles &styles, QStringView run, std::vector<Token> &openMarkers,
               QString &output)
{
    appendRunOf(styles, run, 0, run.size(), openMarkers, output);
}

QString escapeText(QStringView text)
{
    QString out;
    escapeInto(text, 0, text.size(), false, out);
    return out;
}

QString write(const AttributedText &text)
{
    QString output;
    std::vector<Token> open;
    for (const AttributedText::Run &run : text.runs())
        appendRunOf(run.styles, text.string(), run.start, run.start + run.length, open, output);
    closeMarkers(open, output);
    return output;
}

void parse(QStringView characters, AttributedText &target, const InlineStyles &styles)
{
    Reader reader(characters);
    reader.parse(0, characters.size(), target, styles, 0);
}

AttributedText read(QStringView characters)
{
    AttributedText text;
    parse(characters, text);
    return text;
}

std::optional<Link> parseLink(QStringView characters, qsizetype position)
{
    if (position < 0 || position >= characters.size() || characters[position] != u'[')
        return std::nullopt;
    Reader reader(characters);
    return reader.parseLink(position, characters.size());
}

} // namespace NoteEditor::InlineMarkdown
