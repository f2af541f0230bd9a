#include "ZuvedovIdovev/parse/flowchartlinks.h"

#include "ZuvedovIdovev/parse/statementsplitter.h"
#include "ZuvedovIdovev/text/diagramtext.h"
#include "ZuvedovIdovev/text/labeldecoder.h"

#include <QtCore/QVarLengthArray>

#include <algorithm>

namespace ZuvedovIdovev::MermaidParser {

namespace {

using Shape = Flowchart::NodeShape;
using Head = Flowchart::Edge::Head;

bool isSpaceAt(QStringView s, qsizetype i)
{
    return DiagramText::isPatternSpace(s.at(i).unicode());
}

bool isLabelContent(QChar c)
{
    return c == QChar(Written::mask) || c == u' ' || c == u'\t';
}

bool allLabelContent(QStringView syntax)
{
    return std::all_of(syntax.begin(), syntax.end(), isLabelContent);
}

QString trimQuotes(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u'"')
        ++begin;
    while (end > begin && text.at(end - 1) == u'"')
        --end;
    return text.sliced(begin, end - begin).toString();
}

qsizetype runLength(QStringView s, qsizetype at, QChar c)
{
    qsizetype end = at;
    while (end < s.size() && s.at(end) == c)
        ++end;
    return end - at;
}

// The "(?=[\s|]|$)" after a circle or cross head.
bool headBoundary(QStringView s, qsizetype at)
{
    return at >= s.size() || isSpaceAt(s, at) || s.at(at) == u'|';
}

// The body of a link at `q`, tried in the order of the ten link forms: its end, or -1.
qsizetype linkBodyEnd(QStringView s, qsizetype q)
{
    if (q >= s.size())
        return -1;
    const QChar c = s.at(q);
    if (c == u'-' || c == u'=') {
        const qsizetype run = runLength(s, q, c);
        const qsizetype after = q + run;
        if (run >= 2 && after < s.size() && s.at(after) == u'>')
            return after + 1;
        if (run >= 2 && after < s.size() && (s.at(after) == u'o' || s.at(after) == u'x')
            && headBoundary(s, after + 1))
            return after + 1;
        if (run >= 3)
            return after;
    }
    if (c == u'-' && q + 1 < s.size() && s.at(q + 1) == u'.') {
        const qsizetype dots = runLength(s, q + 1, u'.');
        const qsizetype dash = q + 1 + dots;
        if (dash < s.size() && s.at(dash) == u'-') {
            const qsizetype after = dash + 1;
            if (after < s.size() && s.at(after) == u'>')
                return after + 1;
            if (after < s.size() && (s.at(after) == u'o' || s.at(after) == u'x')
                && headBoundary(s, after + 1))
                return after + 1;
            return after;
        }
    }
    if (c == u'~') {
        const qsizetype run = runLength(s, q, u'~');
        if (run >= 3)
            return q + run;
    }
    return -1;
}

struct Match
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype prefix = -1; // position of the prefix character, or -1
    qsizetype groupStart = 0;
    qsizetype labelStart = 0;
    qsizetype labelEnd = 0;
    qsizetype tailStart = 0;
};

// Inline link text: "cc" + blanks + text + blanks + a closing link run of c ("-" or "="), or
// "-." + blanks + text + blanks + a dotted close. The text never holds the link character, so
// the closing run begins at the first such character after the opening: one forward look,
// no backtracking.
class InlineLabelRule
{
public:
    explicit InlineLabelRule(QChar c) : m_c(c) {}

    std::optional<Match> core(QStringView s, qsizetype q, qsizetype &nextStop) const
    {
        const bool dotted = m_c == u'.';
        if (dotted) {
            if (q + 1 >= s.size() || s.at(q) != u'-' || s.at(q + 1) != u'.')
                return std::nullopt;
        } else if (q + 1 >= s.size() || s.at(q) != m_c || s.at(q + 1) != m_c) {
            return std::nullopt;
        }
        const qsizetype r = q + 2;
        qsizetype blanksEnd = r;
        while (blanksEnd < s.size() && isSpaceAt(s, blanksEnd))
            ++blanksEnd;
        if (blanksEnd == r)
            return std::nullopt;
        qsizetype j = r;
        if (dotted) {
            while (j < s.size() && s.at(j) != u'.' && s.at(j) != u'|')
                ++j;
            if (j >= s.size() || s.at(j) == u'|')
                return std::nullopt;
        } else {
            while (j < s.size() && s.at(j) != m_c)
                ++j;
            if (j >= s.size())
                return std::nullopt;
        }
        nextStop = j;
        if (!isSpaceAt(s, j - 1))
            return std::nullopt;
        qsizetype closingBlanks = j;
        while (closingBlanks > r && isSpaceAt(s, closingBlanks - 1))
            --closingBlanks;
        qsizetype a = std::min(blanksEnd, j - 2);
        if (a == blanksEnd && !dotted && (s.at(a) == u'|' || s.at(a) == u'>'))
            a = blanksEnd - 1;
        if (a < r + 1)
            return std::nullopt;
        const qsizetype e = std::max(a + 1, closingBlanks);
        if (e > j - 1)
            return std::nullopt;
        const qsizetype tailEnd = tail(s, j);
        if (tailEnd < 0)
            return std::nullopt;
        Match match;
        match.groupStart = q;
        match.labelStart = a;
        match.labelEnd = e;
        match.tailStart = j;
        match.end = tailEnd;
        return match;
    }

    qsizetype tail(QStringView s, qsizetype j) const
    {
        if (m_c == u'.') {
            const qsizetype dots = runLength(s, j, u'.');
            const qsizetype dash = j + dots;
            if (dash >= s.size() || s.at(dash) != u'-')
                return -1;
            const qsizetype after = dash + 1;
            if (after < s.size() && s.at(after) == u'>')
                return after + 1;
            if (after < s.size() && (s.at(after) == u'o' || s.at(after) == u'x')
                && headBoundary(s, after + 1))
                return after + 1;
            return after;
        }
        const qsizetype run = runLength(s, j, m_c);
        const qsizetype after = j + run;
        if (run >= 2 && after < s.size() && s.at(after) == u'>')
            return after + 1;
        if (run >= 2 && after < s.size() && (s.at(after) == u'o' || s.at(after) == u'x')
            && headBoundary(s, after + 1))
            return after + 1;
        if (run >= 3)
            return after;
        return -1;
    }

    // Whether a match can start anywhere: the opening pair followed by a blank. Most statements
    // hold none, and then the text stays as it is.
    bool mayMatch(QStringView s) const
    {
        const QChar second = m_c == u'.' ? QChar(u'.') : m_c;
        const QChar first = m_c == u'.' ? QChar(u'-') : m_c;
        for (qsizetype q = 0; q + 2 < s.size(); ++q)
            if (s.at(q) == first && s.at(q + 1) == second && isSpaceAt(s, q + 2))
                return true;
        return false;
    }

    Written apply(const Written &w) const
    {
        const QStringView s = w.syntax;
        if (!mayMatch(s))
            return w;
        Written out;
        qsizetype copied = 0;
        qsizetype p = 0;
        while (p < s.size()) {
            std::optional<Match> match;
            qsizetype stop = p + 1;
            const QChar c = s.at(p);
            const bool prefixable = ((c == u'o' || c == u'x') && (p == 0 || isSpaceAt(s, p - 1)))
                || c == u'<';
            if (prefixable) {
                match = core(s, p + 1, stop);
                if (match)
                    match->prefix = p;
            }
            if (!match) {
                const QChar before = p > 0 ? s.at(p - 1) : QChar();
                if (p == 0 || (before != u'-' && before != u'=' && before != u'.' && before != u'~'))
                    match = core(s, p, stop);
            }
            if (!match) {
                ++p;
                continue;
            }
            match->start = match->prefix >= 0 ? match->prefix : match->groupStart;
            auto both = [&](qsizetype from, qsizetype to) {
                out.text.append(QStringView(w.text).sliced(from, to - from));
                out.syntax.append(s.sliced(from, to - from));
            };
            both(copied, match->start);
            if (match->prefix >= 0)
                both(match->prefix, match->prefix + 1);
            if (m_c == u'.') {
                out.text.append(u'-');
                out.syntax.append(u'-');
            }
            both(match->tailStart, match->end);
            out.text.append(u'|');
            out.syntax.append(u'|');
            both(match->labelStart, match->labelEnd);
            out.text.append(u'|');
            out.syntax.append(u'|');
            copied = match->end;
            p = match->end;
        }
        if (copied == 0)
            return w; // nothing rewritten: the statement is shared, not copied
        out.text.append(QStringView(w.text).sliced(copied));
        out.syntax.append(s.sliced(copied));
        return out;
    }

private:
    QChar m_c;
};

// " e1@" before a link: a link id, dropped.
Written dropLinkIds(const Written &w)
{
    const QStringView s = w.syntax;
    if (!s.contains(u'@'))
        return w;
    Written out;
    qsizetype copied = 0;
    qsizetype p = 0;
    auto linkAhead = [&](qsizetype at) {
        const QStringView rest = s.sliced(std::min(at, s.size()));
        return rest.startsWith(u"--") || rest.startsWith(u"==") || rest.startsWith(u"-.")
            || rest.startsWith(u"~~~");
    };
    while (p < s.size()) {
        if (!isSpaceAt(s, p)) {
            ++p;
            continue;
        }
        qsizetype r = p + 1;
        while (r < s.size()) {
            const char32_t c = DiagramText::codePointAt(s, r);
            const auto category = QChar::category(c);
            const bool word = QChar::isLetterOrNumber(c) || QChar::isMark(c)
                || category == QChar::Punctuation_Connector || c == 0x200C || c == 0x200D;
            if (!word)
                break;
            r += DiagramText::codePointLength(s, r);
        }
        if (r > p + 1 && r < s.size() && s.at(r) == u'@') {
            const QChar next = r + 1 < s.size() ? s.at(r + 1) : QChar();
            const bool prefixed = (next == u'o' || next == u'x' || next == u'<') && linkAhead(r + 2);
            if (prefixed || linkAhead(r + 1)) {
                out.text.append(QStringView(w.text).sliced(copied, p - copied));
                out.syntax.append(s.sliced(copied, p - copied));
                out.text.append(u' ');
                out.syntax.append(u' ');
                copied = r + 1;
                p = r + 1;
                continue;
            }
        }
        p = std::max(p + 1, r);
    }
    if (copied == 0)
        return w;
    out.text.append(QStringView(w.text).sliced(copied));
    out.syntax.append(s.sliced(copied));
    return out;
}

Written slice(const Written &w, qsizetype from, qsizetype to)
{
    return Written{w.text.sliced(from, to - from), w.syntax.sliced(from, to - from)};
}

} // namespace

const QList<ShapeDelimiter> &nodeShapeDelimiters()
{
    static const QList<ShapeDelimiter> table{
        {QStringLiteral("((("), QStringLiteral(")))"), Shape::doubleCircle},
        {QStringLiteral("(("), QStringLiteral("))"), Shape::circle},
        {QStringLiteral("(["), QStringLiteral("])"), Shape::stadium},
        {QStringLiteral("[("), QStringLiteral(")]"), Shape::cylinder},
        {QStringLiteral("[["), QStringLiteral("]]"), Shape::subroutine},
        {QStringLiteral("{{"), QStringLiteral("}}"), Shape::hexagon},
        {QStringLiteral("[/"), QStringLiteral("/]"), Shape::parallelogram},
        {QStringLiteral("[\\"), QStringLiteral("\\]"), Shape::parallelogramAlt},
        {QStringLiteral("[/"), QStringLiteral("\\]"), Shape::trapezoid},
        {QStringLiteral("[\\"), QStringLiteral("/]"), Shape::trapezoidAlt},
        {QStringLiteral("["), QStringLiteral("]"), Shape::rectangle},
        {QStringLiteral("("), QStringLiteral(")"), Shape::rounded},
        {QStringLiteral("{"), QStringLiteral("}"), Shape::diamond},
        {QStringLiteral(">"), QStringLiteral("]"), Shape::asymmetric},
    };
    return table;
}

const QHash<QString, Flowchart::NodeShape> &nodeShapeNames()
{
    static const QHash<QString, Shape> names = [] {
        // Fixed-size name lists: an initializer_list member would not outlive this table.
        struct Row
        {
            Shape shape;
            const char *names[6];
        };
        const Row rows[] = {
            {Shape::rectangle, {"rect", "rectangle", "proc", "process"}},
            {Shape::rounded, {"rounded", "event"}},
            {Shape::stadium, {"stadium", "pill", "terminal"}},
            {Shape::diamond, {"diam", "diamond", "decision", "question"}},
            {Shape::circle, {"circle", "circ"}},
            {Shape::doubleCircle, {"dbl-circ", "double-circle"}},
            {Shape::parallelogram, {"lean-r", "lean-right", "in-out"}},
            {Shape::parallelogramAlt, {"lean-l", "lean-left", "out-in"}},
            {Shape::trapezoid, {"trap-b", "trapezoid-bottom", "priority"}},
            {Shape::trapezoidAlt, {"trap-t", "trapezoid-top", "manual"}},
            {Shape::asymmetric, {"odd"}},
            {Shape::cylinder, {"cyl", "cylinder", "database", "db"}},
            {Shape::hexagon, {"hex", "hexagon", "prepare"}},
            {Shape::subroutine,
             {"subproc", "subprocess", "subroutine", "fr-rect", "framed-rectangle"}},
        };
        QHash<QString, Shape> result;
        for (const Row &row : rows) {
            for (const char *name : row.names) {
                if (name)
                    result.insert(QString::fromLatin1(name), row.shape);
            }
        }
        return result;
    }();
    return names;
}

namespace {

// The reading of parseNodeReference on a view, so that parts of a statement need no copy.
std::optional<Flowchart::Node> nodeReference(QStringView input, const QString *inputSyntax)
{
    QStringView text = DiagramText::trimmed(input);
    const qsizetype classSuffix = text.indexOf(u":::");
    if (classSuffix >= 0)
        text = DiagramText::trimmed(text.first(classSuffix));

    qsizetype idEnd = 0;
    while (idEnd < text.size()) {
        // Most ids are plain ASCII letters and digits: those are taken without decoding.
        if (const char16_t u = text[idEnd].unicode();
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_') {
            ++idEnd;
            continue;
        }
        const char32_t c = DiagramText::codePointAt(text, idEnd);
        const qsizetype length = DiagramText::codePointLength(text, idEnd);
        if (DiagramText::isIdCharacter(c)) {
            idEnd += length;
            continue;
        }
        if ((c == u'-' || c == u'.' || c == u'&') && idEnd > 0 && idEnd + 1 < text.size()
            && DiagramText::isIdCharacter(DiagramText::codePointAt(text, idEnd + 1))) {
            idEnd += 1;
            continue;
        }
        break;
    }
    if (idEnd == 0)
        return std::nullopt;
    const QString id = text.first(idEnd).toString();
    const QStringView rest = text.sliced(idEnd);
    if (rest.isEmpty())
        return Flowchart::Node{id, id, Shape::rectangle};

    const bool given = inputSyntax && inputSyntax->size() == input.size()
        && text.size() == input.size();
    const QString syntax = given ? *inputSyntax : syntaxCopy(text);
    const QStringView restSyntax = syntax.isEmpty() ? QStringView() : QStringView(syntax).sliced(idEnd);
    auto between = [&](qsizetype from, qsizetype to) {
        return restSyntax.isEmpty() || allLabelContent(restSyntax.sliced(from, to - from));
    };

    if (rest.startsWith(u"@{") && rest.endsWith(u'}') && rest.size() >= 3
        && between(2, rest.size() - 1))
        return parseNodeObject(id, rest.sliced(2, rest.size() - 3).toString());

    for (const ShapeDelimiter &row : nodeShapeDelimiters()) {
        if (rest.size() < row.opening.size() + row.closing.size() || !rest.startsWith(row.opening)
            || !rest.endsWith(row.closing))
            continue;
        const qsizetype labelEnd = rest.size() - row.closing.size();
        if (!between(row.opening.size(), labelEnd))
            continue;
        const QStringView label = rest.sliced(row.opening.size(), labelEnd - row.opening.size());
        return Flowchart::Node{id, decodeLabel(trimQuotes(DiagramText::trimmed(label))), row.shape};
    }
    return std::nullopt;
}

} // namespace

std::optional<Flowchart::Node> parseNodeReference(const QString &input, const QString *inputSyntax)
{
    return nodeReference(input, inputSyntax);
}

Flowchart::Node parseNodeObject(const QString &id, const QString &inside)
{
    QList<QStringView> pieces;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside.at(i) == u'"')
            quoted = !quoted;
        else if (inside.at(i) == u',' && !quoted) {
            pieces.append(QStringView(inside).sliced(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(QStringView(inside).sliced(start));

    Flowchart::Node node{id, id, Shape::rectangle};
    for (QStringView piece : std::as_const(pieces)) {
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView key = DiagramText::trimmed(piece.first(colon));
        const QString value = trimQuotes(DiagramText::trimmed(piece.sliced(colon + 1)));
        if (key == u"label" && !value.isEmpty())
            node.label = decodeLabel(value);
        else if (key == u"shape")
            node.shape = nodeShapeNames().value(value.toLower(), Shape::rectangle);
    }
    return node;
}

std::optional<FoundLink> nextLink(const Written &written, qsizetype start)
{
    const QStringView s = written.syntax;
    for (qsizetype p = start; p < s.size(); ++p) {
        const QChar c = s.at(p);
        qsizetype prefix = -1;
        qsizetype bodyStart = p;
        qsizetype bodyEnd = -1;
        const bool prefixable =
            ((c == u'o' || c == u'x') && (p == start || isSpaceAt(s, p - 1))) || c == u'<';
        if (prefixable) {
            bodyEnd = linkBodyEnd(s, p + 1);
            if (bodyEnd >= 0) {
                prefix = p;
                bodyStart = p + 1;
            }
        }
        if (bodyEnd < 0)
            bodyEnd = linkBodyEnd(s, p);
        if (bodyEnd < 0)
            continue;

        Link link;
        QStringView body = s.sliced(bodyStart, bodyEnd - bodyStart);
        const QChar last = body.back();
        const bool headDropped = last == u'>' || last == u'o' || last == u'x';
        if (headDropped) {
            link.hasArrow = true;
            link.head = last == u'>' ? Head::arrow : last == u'o' ? Head::circle : Head::cross;
            body.chop(1);
        }
        qsizetype linkStart = bodyStart;
        bool absorbed = false;
        if (prefix >= 0) {
            const QChar p0 = s.at(prefix);
            const bool matchesHead = headDropped
                && ((p0 == u'<' && link.head == Head::arrow)
                    || (p0 == u'o' && link.head == Head::circle)
                    || (p0 == u'x' && link.head == Head::cross));
            const QStringView gap = s.sliced(start, prefix - start);
            const bool onlyBlanks = std::all_of(gap.begin(), gap.end(), [](QChar g) {
                return g == u' ' || g == u'\t';
            });
            if (matchesHead) {
                link.backArrow = true;
                linkStart = prefix;
            } else if (p0 == u'<' || !onlyBlanks) {
                absorbed = true;
                linkStart = prefix;
            }
        }
        qint64 length = 0;
        if (body.startsWith(u'~')) {
            link.invisible = true;
            length = body.size() - 2;
        } else if (body.contains(u'.')) {
            link.dashed = true;
            length = body.count(u'.');
        } else {
            link.thick = body.startsWith(u'=') && !absorbed;
            length = body.size() - (headDropped ? 1 : 2) + (absorbed ? 1 : 0);
        }
        link.length = std::clamp<qint64>(length, 1, 10);
        return FoundLink{linkStart, bodyEnd, link};
    }
    return std::nullopt;
}

Written rewriteInlineLabels(const Written &written)
{
    Written result = dropLinkIds(written);
    result = InlineLabelRule(u'-').apply(result);
    result = InlineLabelRule(u'.').apply(result);
    result = InlineLabelRule(u'=').apply(result);
    return result;
}

namespace {

// The parts of a fan group split at its '&'s, as ranges of the group.
void fanParts(QStringView text, QStringView syntax, QList<std::pair<qsizetype, qsizetype>> &parts)
{
    parts.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < syntax.size(); ++i) {
        if (syntax.at(i) != u'&')
            continue;
        const bool joined = i > 0 && i + 1 < text.size()
            && DiagramText::isIdCharacter(DiagramText::codePointBefore(text, i))
            && DiagramText::isIdCharacter(DiagramText::codePointAt(text, i + 1));
        if (joined)
            continue;
        parts.append({start, i});
        start = i + 1;
    }
    parts.append({start, syntax.size()});
}

} // namespace

QList<Written> splitFan(const Written &group)
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    fanParts(group.text, group.syntax, ranges);
    QList<Written> parts;
    parts.reserve(ranges.size());
    for (const auto &[from, to] : ranges)
        parts.append(slice(group, from, to));
    return parts;
}

std::optional<LinkChain> readLinkChain(const QString &statement, QList<QString> &unreadable,
                                       const QString *syntax)
{
    // Every link body holds "-", "=" or "~"; a statement without any (a node on its own) is
    // not a chain.
    if (std::none_of(statement.cbegin(), statement.cend(),
                     [](QChar c) { return c == u'-' || c == u'=' || c == u'~'; }))
        return std::nullopt;
    Written written;
    // Statements come trimmed from the splitter: the text is then shared, not copied.
    const QStringView trimmedStatement = DiagramText::trimmed(statement);
    written.text = trimmedStatement.size() == statement.size() ? statement : trimmedStatement.toString();
    const bool given = syntax && syntax->size() == statement.size()
        && written.text.size() == statement.size();
    written.syntax = given ? *syntax : syntaxCopy(written.text);
    if (written.syntax.isEmpty())
        written.syntax = written.text;
    written = rewriteInlineLabels(written);

    const QStringView s = written.syntax;
    const QStringView t = written.text;
    qsizetype lastBar = s.lastIndexOf(u'|');
    // Groups as ranges of the rewritten statement, trimmed.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> groups;
    auto addGroup = [&](qsizetype from, qsizetype to) {
        const QStringView view = DiagramText::trimmed(t.sliced(from, to - from));
        const qsizetype begin = view.data() - t.data();
        groups.append({begin, begin + view.size()});
    };
    LinkChain chain;
    qsizetype u = 0;
    while (std::optional<FoundLink> found = nextLink(written, u)) {
        addGroup(u, found->start);
        qsizetype k = found->end;
        while (k < s.size() && s.at(k) == u' ')
            ++k;
        Link link = found->link;
        if (k < s.size() && s.at(k) == u'|' && lastBar > k) {
            const qsizetype close = s.indexOf(u'|', k + 1);
            link.label = decodeLabel(written.text.sliced(k + 1, close - k - 1));
            u = close + 1;
        } else {
            u = k;
        }
        chain.links.append(link);
    }
    if (chain.links.isEmpty())
        return std::nullopt;
    addGroup(u, s.size());

    chain.groups.reserve(groups.size());
    QList<std::pair<qsizetype, qsizetype>> parts;
    for (const auto &[from, to] : groups) {
        const QStringView text = t.sliced(from, to - from);
        fanParts(text, s.sliced(from, to - from), parts);
        QList<Flowchart::Node> nodes;
        nodes.reserve(parts.size());
        for (const auto &[a, b] : std::as_const(parts)) {
            const QStringView part = text.sliced(a, b - a);
            if (std::optional<Flowchart::Node> node = nodeReference(part, nullptr))
                nodes.append(*node);
            else
                unreadable.append(part.toString());
        }
        if (nodes.isEmpty()) {
            unreadable.clear();
            return std::nullopt;
        }
        chain.groups.append(nodes);
    }
    return chain;
}

std::optional<QList<ParsedEdge>> parseLinkChain(const QString &statement,
                                                QList<QString> &unreadable)
{
    const std::optional<LinkChain> chain = readLinkChain(statement, unreadable);
    if (!chain)
        return std::nullopt;
    QList<ParsedEdge> edges;
    for (qsizetype k = 0; k < chain->links.size(); ++k) {
        const Link &link = chain->links.at(k);
        for (const Flowchart::Node &a : chain->groups.at(k)) {
            for (const Flowchart::Node &b : chain->groups.at(k + 1)) {
                Flowchart::Edge edge{a.id,           b.id,      link.label,
                                     link.dashed,    link.hasArrow, link.backArrow,
                                     link.head,      link.thick, link.invisible,
                                     link.length};
                edges.append(ParsedEdge{a, b, edge});
            }
        }
    }
    return edges;
}

} // namespace ZuvedovIdovev::MermaidParser
