#include "ZuvedovIdovev/parse/statementsplitter.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace ZuvedovIdovev::MermaidParser {

namespace {

struct Opening
{
    QStringView text;
    std::array<QStringView, 2> closers;
};

// Longest openings first, so that "[(" wins over "[" and "(((" over "((".
const std::array<Opening, 11> &openings()
{
    static const std::array<Opening, 11> table{{
        {u"(((", {u")))", {}}},
        {u"((", {u"))", {}}},
        {u"([", {u"])", {}}},
        {u"[(", {u")]", {}}},
        {u"[[", {u"]]", {}}},
        {u"{{", {u"}}", {}}},
        {u"[/", {u"/]", u"\\]"}},
        {u"[\\", {u"\\]", u"/]"}},
        {u"[", {u"]", {}}},
        {u"(", {u")", {}}},
        {u"{", {u"}", {}}},
    }};
    return table;
}

enum class Mode { plain, quoted, bracketed, piped, linkText };

class Splitter
{
public:
    Splitter(QStringView line, bool splitAtSemicolons)
        : m_line(line), m_split(splitAtSemicolons)
    {
        m_text.reserve(line.size());
        m_syntax.reserve(line.size());
    }

    QList<Written> run();
    // The syntax copy of the whole line read as one statement, or nothing after a comment.
    QString syntaxOnly()
    {
        scan();
        return m_comment ? QString() : std::move(m_syntax);
    }

private:
    void visible(QStringView chars)
    {
        m_text.append(chars);
        m_syntax.append(chars);
    }
    void masked(QChar c)
    {
        m_text.append(c);
        m_syntax.append(c == u' ' || c == u'\t' ? c : QChar(Written::mask));
    }
    // Masks a run of characters at once; the run holds no character that ends the mode.
    void maskedRun(QStringView chars)
    {
        m_text.append(chars);
        const qsizetype at = m_syntax.size();
        m_syntax.resize(at + chars.size());
        QChar *out = m_syntax.data() + at;
        for (QChar c : chars)
            *out++ = c == u' ' || c == u'\t' ? c : QChar(Written::mask);
    }
    // The end of the run from `at` that holds neither `stop` nor any closer's first character.
    qsizetype maskedEnd(qsizetype at, QChar stop) const
    {
        qsizetype end = at;
        while (end < m_line.size()) {
            const QChar c = m_line.at(end);
            if (c == stop || (!m_closers[0].isEmpty() && c == m_closers[0].front())
                || (!m_closers[1].isEmpty() && c == m_closers[1].front()))
                break;
            ++end;
        }
        return end;
    }
    qsizetype plainRunEnd(qsizetype at, QChar stop) const
    {
        qsizetype end = at;
        while (end < m_line.size() && m_line.at(end) != stop)
            ++end;
        return end;
    }
    void endStatement()
    {
        m_done.append(Written{std::move(m_text), std::move(m_syntax)});
        m_text = QString();
        m_syntax = QString();
        m_text.reserve(m_line.size());
        m_syntax.reserve(m_line.size());
        m_atStart = true;
        m_styleLike.reset();
    }
    qsizetype runLength(qsizetype at, QChar c) const
    {
        qsizetype end = at;
        while (end < m_line.size() && m_line.at(end) == c)
            ++end;
        return end - at;
    }
    bool completeLink(qsizetype at, qsizetype run) const
    {
        if (run > 2)
            return true;
        if (run < 2 || at + 2 >= m_line.size())
            return false;
        const QChar next = m_line.at(at + 2);
        return next == u'>' || next == u'x' || next == u'o';
    }
    bool styleLike()
    {
        if (!m_styleLike) {
            qsizetype i = 0;
            while (i < m_text.size() && (m_text.at(i) == u' ' || m_text.at(i) == u'\t'))
                ++i;
            const QStringView rest = QStringView(m_text).sliced(i);
            m_styleLike = DiagramText::startsWithKeyword(rest, u"style")
                || DiagramText::startsWithKeyword(rest, u"classDef")
                || DiagramText::startsWithKeyword(rest, u"linkStyle");
        }
        return *m_styleLike;
    }
    bool endsWithCharacterCode() const
    {
        qsizetype i = m_text.size();
        while (i > 0 && DiagramText::isIdCharacter(DiagramText::codePointBefore(m_text, i)))
            i -= DiagramText::codePointBefore(m_text, i) > 0xFFFF ? 2 : 1;
        return i < m_text.size() && i > 0 && m_text.at(i - 1) == u'#';
    }
    void plain(qsizetype &i);
    void scan();
    static bool ordinary(QChar c)
    {
        switch (c.unicode()) {
        case u';':
        case u'%':
        case u'"':
        case u'[':
        case u'(':
        case u'{':
        case u'>':
        case u'|':
        case u'-':
        case u'=':
            return false;
        default:
            return true;
        }
    }

    QStringView m_line;
    bool m_split;
    Mode m_mode = Mode::plain;
    std::array<QStringView, 2> m_closers;
    QChar m_linkChar;
    bool m_quoteInBrackets = false;
    bool m_atStart = true;
    std::optional<bool> m_styleLike;
    QString m_text;
    QString m_syntax;
    QList<Written> m_done;
    bool m_comment = false;
};

void Splitter::plain(qsizetype &i)
{
    const QChar c = m_line.at(i);
    const QChar next = i + 1 < m_line.size() ? m_line.at(i + 1) : QChar();
    if (c == u';') {
        if (!m_split || (endsWithCharacterCode() && !styleLike()))
            visible(QStringView(&c, 1));
        else
            endStatement();
        ++i;
        return;
    }
    if (c == u'%' && next == u'%' && m_atStart) {
        m_comment = true;
        i = m_line.size();
        return;
    }
    if (c == u'"') {
        visible(u"\"");
        m_mode = Mode::quoted;
        m_quoteInBrackets = false;
        m_atStart = false;
        ++i;
        return;
    }
    if (c == u'[' || c == u'(' || c == u'{') {
        for (const Opening &opening : openings()) {
            if (m_line.sliced(i).startsWith(opening.text)) {
                visible(opening.text);
                m_closers = opening.closers;
                m_mode = Mode::bracketed;
                m_atStart = false;
                i += opening.text.size();
                return;
            }
        }
    }
    if (c == u'>' && !m_text.isEmpty()
        && DiagramText::isIdCharacter(DiagramText::codePointBefore(m_text, m_text.size()))) {
        visible(u">");
        m_closers = {u"]", {}};
        m_mode = Mode::bracketed;
        m_atStart = false;
        ++i;
        return;
    }
    if (c == u'|') {
        visible(u"|");
        m_mode = Mode::piped;
        m_atStart = false;
        ++i;
        return;
    }
    if ((c == u'-' || c == u'=') && next == c) {
        const qsizetype run = runLength(i, c);
        m_atStart = false;
        if (completeLink(i, run)) {
            visible(m_line.sliced(i, run));
            i += run;
        } else {
            visible(m_line.sliced(i, 2));
            m_mode = Mode::linkText;
            m_linkChar = c;
            i += 2;
        }
        return;
    }
    if (c == u'-' && next == u'.') {
        m_atStart = false;
        const QChar after = i + 2 < m_line.size() ? m_line.at(i + 2) : QChar();
        if (after == u'.' || after == u'-') {
            visible(u"-");
            ++i;
        } else {
            visible(u"-.");
            m_mode = Mode::linkText;
            m_linkChar = u'.';
            i += 2;
        }
        return;
    }
    // A run of characters none of the cases above looks at is copied in one go.
    qsizetype end = i + 1;
    while (end < m_line.size() && ordinary(m_line.at(end)))
        ++end;
    for (qsizetype k = i; k < end && m_atStart; ++k)
        if (m_line.at(k) != u' ' && m_line.at(k) != u'\t')
            m_atStart = false;
    visible(m_line.sliced(i, end - i));
    i = end;
}

void Splitter::scan()
{
    qsizetype i = 0;
    while (i < m_line.size() && !m_comment) {
        const QChar c = m_line.at(i);
        switch (m_mode) {
        case Mode::plain:
            plain(i);
            break;
        case Mode::quoted:
            if (c == u'"') {
                if (m_quoteInBrackets) {
                    masked(c);
                    m_mode = Mode::bracketed;
                } else {
                    visible(u"\"");
                    m_mode = Mode::plain;
                }
                ++i;
            } else {
                const qsizetype end = std::max(i + 1, plainRunEnd(i, u'"'));
                maskedRun(m_line.sliced(i, end - i));
                i = end;
            }
            break;
        case Mode::bracketed: {
            if (c == u'"') {
                masked(c);
                m_mode = Mode::quoted;
                m_quoteInBrackets = true;
                ++i;
                break;
            }
            bool closed = false;
            for (QStringView closer : m_closers) {
                if (!closer.isEmpty() && m_line.sliced(i).startsWith(closer)) {
                    visible(closer);
                    i += closer.size();
                    m_mode = Mode::plain;
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                const qsizetype end = std::max(i + 1, maskedEnd(i, u'"'));
                maskedRun(m_line.sliced(i, end - i));
                i = end;
            }
            break;
        }
        case Mode::piped:
            if (c == u'|') {
                visible(u"|");
                m_mode = Mode::plain;
                ++i;
            } else {
                const qsizetype end = std::max(i + 1, plainRunEnd(i, u'|'));
                maskedRun(m_line.sliced(i, end - i));
                i = end;
            }
            break;
        case Mode::linkText:
            if (m_linkChar == u'.') {
                if (c == u'.') {
                    // A run of dots closes the text only when a "-" follows it.
                    const qsizetype run = runLength(i, u'.');
                    if (i + run < m_line.size() && m_line.at(i + run) == u'-') {
                        visible(m_line.sliced(i, run));
                        m_mode = Mode::plain;
                    } else {
                        for (qsizetype k = 0; k < run; ++k)
                            masked(u'.');
                    }
                    i += run;
                    break;
                }
            } else if (c == m_linkChar) {
                const qsizetype run = runLength(i, c);
                if (completeLink(i, run)) {
                    visible(m_line.sliced(i, run));
                    m_mode = Mode::plain;
                    i += run;
                    break;
                }
            }
            masked(c);
            ++i;
            break;
        }
    }
}

QList<Written> Splitter::run()
{
    scan();
    if (!m_comment || !m_text.isEmpty()) {
        if (!m_comment)
            m_done.append(Written{std::move(m_text), std::move(m_syntax)});
    }

    // Most lines hold statements with nothing to trim: they are returned as they stand.
    const bool asTheyStand = std::all_of(m_done.cbegin(), m_done.cend(), [](const Written &statement) {
        const QStringView trimmedText = DiagramText::trimmed(statement.text);
        return !trimmedText.isEmpty() && trimmedText.size() == statement.text.size();
    });
    if (asTheyStand)
        return std::move(m_done);

    QList<Written> statements;
    for (const Written &statement : std::as_const(m_done)) {
        const QStringView trimmedText = DiagramText::trimmed(statement.text);
        if (trimmedText.isEmpty())
            continue;
        if (trimmedText.size() == statement.text.size()) {
            statements.append(statement);
            continue;
        }
        const qsizetype begin = trimmedText.data() - statement.text.constData();
        statements.append(Written{trimmedText.toString(),
                                  statement.syntax.sliced(begin, trimmedText.size())});
    }
    return statements;
}

} // namespace

QList<Written> splitStatements(QStringView line, bool splitAtSemicolons)
{
    return Splitter(line, splitAtSemicolons).run();
}

QString syntaxCopy(QStringView text)
{
    // Without cuts at semicolons the line is one statement holding every character, so only
    // untrimmed text (whose statement would be shorter) and comments give nothing.
    const QStringView trimmedText = DiagramText::trimmed(text);
    if (trimmedText.isEmpty() || trimmedText.size() != text.size())
        return {};
    return Splitter(text, false).syntaxOnly();
}

} // namespace ZuvedovIdovev::MermaidParser
