#include "NoteEditor/markdown/inlinemarkdown.h"

#include "NoteEditor/markdown/inlineparser.h"
#include "NoteEditor/markdown/linetext.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <array>

namespace NoteEditor::InlineMarkdown {

namespace {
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

// Escapes text[start, end) of a whole text, looking at neighbours across run boundaries. Plain
// stretches are copied in one piece.
void escapeInto(QStringView text, qsizetype start, qsizetype end, bool inLink, QString &out)
{
    const char16_t *const chars = text.utf16();
    qsizetype plain = start;
    auto flush = [&](qsizetype upTo) {
        if (upTo > plain)
            out.append(text.mid(plain, upTo - plain));
    };
    for (qsizetype i = start; i < end; ++i) {
        const char16_t c = chars[i];
        // Everything below "<" but the line breaks, and the letters and digits, needs nothing.
        if ((c > u'\\' && c != u']' && c != u'`' && c != u'~' && c < 0x80)
            || (c >= u'0' && c <= u';') || (c >= u'A' && c <= u'Z') || c == u' ')
            continue;
        switch (c) {
        case u'\\':
        case u'*':
        case u'~':
        case u'[':
        case u'`':
            flush(i);
            out.append(u'\\');
            plain = i;
            break;
        case u']':
            // A "]" inside a link's text would end it early.
            if (inLink) {
                flush(i);
                out.append(u'\\');
                plain = i;
            }
            break;
        case u'=': {
            const bool before = i > 0 && chars[i - 1] == u'=';
            const bool after = i + 1 < text.size() && chars[i + 1] == u'=';
            if (before || after) {
                flush(i);
                out.append(u'\\');
                plain = i;
            }
            break;
        }
        case u'<': {
            const bool tagLike = i + 1 < text.size() && (text[i + 1].isLetter() || text[i + 1] == u'/');
            if (tagLike) {
                flush(i);
                out.append(u'\\');
                plain = i;
            }
            break;
        }
        default:
            if (LineText::isLineBreak(QChar(c))) {
                flush(i);
                out.append(u"<br>");
                plain = i + 1;
            }
        }
    }
    flush(end);
}

void appendEncodedUrl(const QString &url, QString &out)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    const qsizetype start = out.size();
    qsizetype plain = 0;
    for (qsizetype i = 0; i < url.size(); ++i) {
        const QChar c = url[i];
        // Space and ")" as the dialect has them; "%" and "(" so that decoding and the
        // parenthesis count give the same address back; "|" for table cells; "<" and ">" so a
        // paragraph that starts with a link never reads as a file or bookmark line; line breaks
        // and other white space so the address stays on its line and in one piece.
        if (!(c == u'%' || c == u' ' || c == u'(' || c == u')' || c == u'|' || c == u'<'
              || c == u'>' || c.isSpace() || c.category() == QChar::Other_Control))
            continue;
        out.append(QStringView(url).mid(plain, i - plain));
        qsizetype length = 1;
        if (c.isHighSurrogate() && i + 1 < url.size() && url[i + 1].isLowSurrogate())
            length = 2;
        for (char byte : QStringView(url).mid(i, length).toUtf8()) {
            const char16_t escape[] = {u'%', hex[uchar(byte) >> 4], hex[uchar(byte) & 0xF]};
            out.append(QStringView(escape, 3));
        }
        i += length - 1;
        plain = i + 1;
    }
    out.append(QStringView(url).mid(plain));
    // A link alone in a paragraph must not read back as a sub-page link.
    static constexpr QStringView bundle = u".textbundle";
    for (qsizetype at = out.indexOf(bundle, start); at >= 0; at = out.indexOf(bundle, at + 13))
        out.replace(at, 1, QStringLiteral("%2E"));
}

void appendOpeningMarker(const Token &token, QString &output)
{
    switch (token.kind) {
    case Token::Kind::link: output += u'['; return;
    case Token::Kind::highlight:
        output += u"<mark data-color=\"";
        output += highlightColorRawValue(token.color);
        output += u"\">";
        return;
    case Token::Kind::underline: output += u"<u>"; return;
    case Token::Kind::strike: output += u"~~"; return;
    case Token::Kind::bold: output += u"**"; return;
    case Token::Kind::italic: output += u'*'; return;
    }
}

void appendClosingMarker(const Token &token, QString &output)
{
    switch (token.kind) {
    case Token::Kind::link:
        output += u"](";
        appendEncodedUrl(token.url, output);
        output += u')';
        return;
    case Token::Kind::highlight: output += u"</mark>"; return;
    case Token::Kind::underline: output += u"</u>"; return;
    case Token::Kind::strike: output += u"~~"; return;
    case Token::Kind::bold: output += u"**"; return;
    case Token::Kind::italic: output += u'*'; return;
    }
}

} // namespace

QString openingMarker(const Token &token)
{
    QString out;
    appendOpeningMarker(token, out);
    return out;
}

QString closingMarker(const Token &token)
{
    QString out;
    appendClosingMarker(token, out);
    return out;
}

void closeMarkers(std::span<const Token> tokens, QString &output)
{
    if (tokens.empty())
        return;
    qsizetype spaces = 0;
    while (spaces < output.size() && output[output.size() - 1 - spaces].isSpace())
        ++spaces;
    if (spaces == 0) {
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
            appendClosingMarker(*it, output);
        return;
    }
    QString closing;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        appendClosingMarker(*it, closing);
    output.insert(output.size() - spaces, closing);
}

namespace {

bool isEmphasis(const Token &token)
{
    return token.kind == Token::Kind::bold || token.kind == Token::Kind::italic;
}

// Whether the two lists agree once bold and italic are left out.
bool sameOuterTokens(const std::vector<Token> &a, const std::vector<Token> &b)
{
    auto ia = a.begin();
    auto ib = b.begin();
    while (true) {
        while (ia != a.end() && isEmphasis(*ia))
            ++ia;
        while (ib != b.end() && isEmphasis(*ib))
            ++ib;
        if (ia == a.end() || ib == b.end())
            return ia == a.end() && ib == b.end();
        if (!(*ia == *ib))
            return false;
        ++ia;
        ++ib;
    }
}

bool has(const std::vector<Token> &tokens, Token::Kind kind)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token &t) { return t.kind == kind; });
}

// Writes the leading spaces of text[start, end), then the opening markers, then the rest.
// Returns false, writing only the spaces, when the run holds nothing but spaces: markers around
// nothing would read back as literal text.
bool openAround(std::span<const Token> opening, QStringView whole, qsizetype start,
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
        appendOpeningMarker(token, output);
    escapeInto(whole, spaces, end, inLink, output);
    return true;
}

void appendRunOf(const InlineStyles &styles, QStringView whole, qsizetype start, qsizetype end,
                 std::vector<Token> &openMarkers, QString &output)
{
    if (openMarkers.empty() && styles.isEmpty()) {
        // The common case of plain text between plain text.
        escapeInto(whole, start, end, false, output);
        return;
    }
    std::vector<Token> wanted = wantedTokens(styles);
    const bool inLink = insideLink(wanted);
    if (sameOuterTokens(wanted, openMarkers)) {
        // Only bold and italic change. Both are written with "*", and the reader toggles them
        // by what is set, not by nesting: closing one and reopening the other would make
        // ambiguous runs such as "****", so only the changes are written.
        std::array<Token, 2> closing;
        std::array<Token, 2> opening;
        size_t closes = 0;
        size_t opens = 0;
        const bool wasBold = has(openMarkers, Token::Kind::bold);
        const bool wasItalic = has(openMarkers, Token::Kind::italic);
        // What stays open is built in place: the outer markers, then the kept and new ones.
        std::vector<Token> &kept = openMarkers;
        std::erase_if(kept, isEmphasis);
        for (Token::Kind kind : {Token::Kind::bold, Token::Kind::italic}) {
            const bool was = kind == Token::Kind::bold ? wasBold : wasItalic;
            const bool want = has(wanted, kind);
            const Token token{kind, {}, HighlightColor::purple};
            if (was && !want)
                closing[closes++] = token;
            else if (!was && want)
                opening[opens++] = token;
            else if (was)
                kept.push_back(token);
        }
        closeMarkers(std::span(closing).first(closes), output);
        if (opens == 0) {
            escapeInto(whole, start, end, inLink, output);
        } else if (openAround(std::span(opening).first(opens), whole, start, end, inLink, output)) {
            kept.insert(kept.end(), opening.begin(), opening.begin() + qsizetype(opens));
        }
        return;
    }
    size_t k = 0;
    while (k < openMarkers.size() && k < wanted.size() && openMarkers[k] == wanted[k])
        ++k;
    closeMarkers(std::span(openMarkers).subspan(k), output);
    if (k < wanted.size()) {
        if (!openAround(std::span(wanted).subspan(k), whole, start, end, inLink, output))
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
    write(text, output);
    return output;
}

void write(const AttributedText &text, QString &output)
{
    // Closing markers move in front of trailing white space, never past what this text wrote:
    // a marker is open only after some non-space character of the text was written.
    std::vector<Token> open;
    for (const AttributedText::Run &run : text.runs())
        appendRunOf(run.styles, text.string(), run.start, run.start + run.length, open, output);
    closeMarkers(open, output);
}

void parse(QStringView characters, AttributedText &target, const InlineStyles &styles)
{
    InlineParser parser;
    parser.parse(characters, target, styles);
}

AttributedText read(QStringView characters)
{
    AttributedText text;
    parse(characters, text);
    return text;
}

std::optional<Link> parseLink(QStringView characters, qsizetype position)
{
    InlineParser parser;
    return parser.parseLink(characters, position);
}

} // namespace NoteEditor::InlineMarkdown
