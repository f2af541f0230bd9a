#include "ZuvedovIdovev/readers/workflowparser.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTextBoundaryFinder>

#include <limits>

namespace ZuvedovIdovev::TrellanParser {

namespace {

enum class Kind { agent, tool, human, conditional, parallel, fanIn, subgraph, managerLoop };

std::optional<Kind> kindFromKeyword(const QString &word)
{
    static const QHash<QString, Kind> kinds{
        {u"agent"_qs, Kind::agent},         {u"tool"_qs, Kind::tool},
        {u"human"_qs, Kind::human},         {u"conditional"_qs, Kind::conditional},
        {u"parallel"_qs, Kind::parallel},   {u"fan_in"_qs, Kind::fanIn},
        {u"subgraph"_qs, Kind::subgraph},   {u"manager_loop"_qs, Kind::managerLoop}};
    const auto found = kinds.constFind(word);
    return found == kinds.constEnd() ? std::nullopt : std::optional<Kind>(*found);
}

Flowchart::NodeShape shapeOf(std::optional<Kind> kind)
{
    using Shape = Flowchart::NodeShape;
    if (!kind)
        return Shape::rectangle;
    switch (*kind) {
    case Kind::agent: return Shape::rectangle;
    case Kind::tool: return Shape::cylinder;
    case Kind::human: return Shape::stadium;
    case Kind::conditional: return Shape::diamond;
    case Kind::parallel: return Shape::hexagon;
    case Kind::fanIn: return Shape::circle;
    case Kind::subgraph: return Shape::subroutine;
    case Kind::managerLoop: return Shape::rounded;
    }
    return Shape::rectangle;
}

struct Line
{
    qint64 indent = 0;
    QString text;
};

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trim(QStringView text)
{
    return DiagramText::trimmed(text).toString();
}

QString stripComment(const QString &text)
{
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quote.isNull()) {
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'#' && (i == 0 || isSpaceOrTab(text.at(i - 1)))) {
                break;
            }
            out += c;
            continue;
        }
        if (quote == u'"' && c == u'\\' && i + 1 < text.size()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (quote == u'\'' && c == u'\'' && i + 1 < text.size() && text.at(i + 1) == u'\'') {
            out += u"''";
            ++i;
            continue;
        }
        if (c == quote)
            quote = QChar();
        out += c;
    }
    return trim(out);
}

QList<QString> words(const QString &text)
{
    QList<QString> result;
    QString current;
    for (const QChar c : text) {
        if (isSpaceOrTab(c)) {
            if (!current.isEmpty())
                result.append(std::exchange(current, QString()));
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

QString firstRawWord(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSpaceOrTab(text.at(i)))
            return text.first(i);
    }
    return text;
}

QString unquote(const QString &value)
{
    const QString text = trim(value);
    if (text.size() < 2 || (text.front() != u'"' && text.front() != u'\'') || text.back() != text.front())
        return text;
    const QString inner = text.sliced(1, text.size() - 2);
    if (text.front() == u'\'') {
        QString out = inner;
        return out.replace(u"''"_qs, u"'"_qs);
    }
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == u'\\' && i + 1 < inner.size())
            ++i;
        out += inner.at(i);
    }
    return out;
}

QList<QString> list(const QString &text)
{
    QList<QString> items;
    for (const QString &piece : stripComment(text).split(u',')) {
        const QString item = trim(piece);
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

// Tokens of an edge line's attribute text: quotes keep spaces and stay part of the token.
QList<QString> attributeTokens(const QString &text)
{
    QList<QString> tokens;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quote.isNull()) {
            if (isSpaceOrTab(c)) {
                if (!current.isEmpty())
                    tokens.append(std::exchange(current, QString()));
                continue;
            }
            if (c == u'"' || c == u'\'')
                quote = c;
            current += c;
            continue;
        }
        if (quote == u'"' && c == u'\\' && i + 1 < text.size()) {
            current += c;
            current += text.at(++i);
            continue;
        }
        if (quote == u'\'' && c == u'\'' && i + 1 < text.size() && text.at(i + 1) == u'\'') {
            current += u"''";
            ++i;
            continue;
        }
        if (c == quote)
            quote = QChar();
        current += c;
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

struct EdgeAttrs
{
    QString when;
    std::optional<QString> label;
    std::optional<QString> on;
    bool restart = false;
};

EdgeAttrs edgeAttributes(const QString &text)
{
    static const QSet<QString> stopKeys{u"weight"_qs, u"label"_qs, u"choice"_qs, u"override"_qs, u"restart"_qs};
    const QList<QString> tokens = attributeTokens(text);
    EdgeAttrs attrs;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString lower = tokens.at(i).toLower();
        if (lower == u"when") {
            QStringList condition;
            while (i + 1 < tokens.size()) {
                const QString next = tokens.at(i + 1).toLower();
                const qsizetype colon = next.indexOf(u':');
                if (next == u"on" || next == u"loop" || (colon >= 0 && stopKeys.contains(next.first(colon))))
                    break;
                condition.append(tokens.at(++i));
            }
            attrs.when = condition.join(u' ');
        } else if (lower == u"on") {
            if (i + 1 < tokens.size())
                attrs.on = unquote(tokens.at(++i));
        } else if (lower == u"loop") {
            attrs.restart = true;
        } else if (const qsizetype colon = tokens.at(i).indexOf(u':'); colon >= 0) {
            const QString key = tokens.at(i).first(colon).toLower();
            QString value = tokens.at(i).sliced(colon + 1);
            if (value.isEmpty() && i + 1 < tokens.size())
                value = tokens.at(++i);
            if (key == u"label")
                attrs.label = unquote(value);
            else if (key == u"restart")
                attrs.restart = unquote(value).toLower() == u"true";
        }
    }
    return attrs;
}

QString conditionLabel(const QString &when)
{
    QStringList tokens;
    for (const QString &token : attributeTokens(when))
        tokens.append(unquote(token));
    if (tokens.size() == 3 && tokens.at(1) == u"==" && !tokens.at(2).isEmpty())
        return tokens.at(2);
    return tokens.join(u' ');
}

// The last piece of a reference path, or the whole reference when it is all separators.
QString lastPathComponent(const QString &reference)
{
    const QList<QStringView> pieces =
        splitAtPathSeparators(reference, std::numeric_limits<qsizetype>::max(), true);
    return pieces.isEmpty() ? reference : pieces.last().toString();
}

class TrellanParserImpl
{
public:
    explicit TrellanParserImpl(QList<Line> lines) : m_lines(std::move(lines)) {}

    std::optional<Flowchart> read()
    {
        passOver();
        if (m_pos < m_lines.size() && firstRawWord(m_lines.at(m_pos).text).toLower() == u"trel") {
            ++m_pos;
            passOver();
        }
        if (m_pos >= m_lines.size() || firstRawWord(m_lines.at(m_pos).text).toLower() != u"workflow")
            return std::nullopt;
        const qint64 base = m_lines.at(m_pos).indent;
        ++m_pos;
        body(base);
        if (m_aborted || m_nodes.isEmpty() || m_edges.size() > maxEdges)
            return std::nullopt;
        Flowchart chart;
        for (const QString &id : std::as_const(m_order)) {
            auto node = m_nodes.constFind(id);
            if (node == m_nodes.constEnd())
                continue;
            Flowchart::Node finished = *node;
            finished.label = m_explicitLabels.value(id, id);
            const auto kind = m_kinds.constFind(id);
            if (kind != m_kinds.constEnd()) {
                if (*kind == Kind::agent) {
                    const std::optional<QString> model = m_models.contains(id)
                        ? std::optional<QString>(m_models.value(id)) : m_defaultModel;
                    if (model)
                        finished.label += u'\n' + *model;
                } else if ((*kind == Kind::subgraph || *kind == Kind::managerLoop) && m_refs.contains(id)) {
                    finished.label += u'\n' + lastPathComponent(m_refs.value(id));
                }
            }
            chart.nodes.append(finished);
        }
        chart.edges = std::move(m_edges);
        return chart;
    }

private:
    static bool isSkippable(const Line &line) { return line.text.isEmpty() || line.text.startsWith(u'#'); }

    void passOver()
    {
        while (m_pos < m_lines.size() && isSkippable(m_lines.at(m_pos)))
            ++m_pos;
    }

    void skipBlockBelow(qint64 indent)
    {
        while (m_pos < m_lines.size()
               && (isSkippable(m_lines.at(m_pos)) || m_lines.at(m_pos).indent > indent))
            ++m_pos;
    }

    // The next line deeper than `indent`, stepped past; nothing when the block ends.
    std::optional<Line> nextInBlock(qint64 indent)
    {
        passOver();
        if (m_pos >= m_lines.size() || m_lines.at(m_pos).indent <= indent || m_aborted)
            return std::nullopt;
        return m_lines.at(m_pos++);
    }

    static QString keyOf(const Line &line)
    {
        QString key = firstRawWord(line.text);
        if (key.endsWith(u':'))
            key.chop(1);
        return key.toLower();
    }

    static QString valueOf(const Line &line)
    {
        const QString stripped = stripComment(line.text);
        const qsizetype colon = stripped.indexOf(u':');
        return colon < 0 ? QString() : trim(QStringView(stripped).sliced(colon + 1));
    }

    void body(qint64 base)
    {
        while (true) {
            passOver();
            if (m_pos >= m_lines.size() || m_lines.at(m_pos).indent <= base || m_aborted)
                return;
            const Line line = m_lines.at(m_pos++);
            const QList<QString> lineWords = words(stripComment(line.text));
            QString keyword = lineWords.isEmpty() ? QString() : lineWords.first();
            if (keyword.endsWith(u':'))
                keyword.chop(1);
            keyword = keyword.toLower();
            if (keyword == u"defaults") {
                while (const auto setting = nextInBlock(line.indent)) {
                    const QString value = valueOf(*setting);
                    if (keyOf(*setting) == u"model" && !value.isEmpty())
                        m_defaultModel = unquote(value);
                    if (value.isEmpty())
                        skipBlockBelow(setting->indent);
                }
            } else if (keyword == u"vars" || keyword == u"stylesheet") {
                skipBlockBelow(line.indent);
            } else if (keyword == u"edges") {
                while (const auto edgeLine = nextInBlock(line.indent))
                    readEdgeLine(edgeLine->text);
            } else if (const auto kind = kindFromKeyword(keyword)) {
                if (lineWords.size() < 2) {
                    skipBlockBelow(line.indent);
                    continue;
                }
                const QString id = lineWords.at(1);
                ensureNode(id, kind);
                if (*kind == Kind::parallel)
                    readParallel(line, id);
                else if (*kind == Kind::fanIn)
                    readFanIn(line, id);
                else
                    readNodeBody(line, id);
            } else if (valueOf(line).isEmpty()) {
                skipBlockBelow(line.indent);
            }
        }
    }

    void readNodeBody(const Line &declaration, const QString &id)
    {
        while (const auto setting = nextInBlock(declaration.indent)) {
            const QString key = keyOf(*setting);
            const QString value = valueOf(*setting);
            if (value.isEmpty()) {
                skipBlockBelow(setting->indent);
                continue;
            }
            if (key == u"label")
                m_explicitLabels.insert(id, unquote(value));
            else if (key == u"model")
                m_models.insert(id, unquote(value));
            else if (key == u"ref" || key == u"subgraph_ref")
                m_refs.insert(id, unquote(value));
        }
    }

    static QString fanKey(const QString &from, const QString &to) { return from + QChar(1) + to; }

    void readParallel(const Line &declaration, const QString &id)
    {
        const QString stripped = stripComment(declaration.text);
        if (const qsizetype arrow = stripped.indexOf(u"->"); arrow >= 0) {
            for (const QString &target : list(stripped.sliced(arrow + 2))) {
                addEdge(id, target, std::nullopt);
                m_fanEdges.insert(fanKey(id, target));
            }
        }
        while (const auto branch = nextInBlock(declaration.indent)) {
            const QString key = keyOf(*branch);
            const QString value = valueOf(*branch);
            if (key == u"branch" && !value.isEmpty()) {
                const QString target = unquote(value);
                addEdge(id, target, std::nullopt);
                m_fanEdges.insert(fanKey(id, target));
            }
            if (value.isEmpty() || key == u"branch")
                skipBlockBelow(branch->indent);
        }
    }

    void readFanIn(const Line &declaration, const QString &id)
    {
        const QString stripped = stripComment(declaration.text);
        if (const qsizetype arrow = stripped.indexOf(u"<-"); arrow >= 0) {
            for (const QString &source : list(stripped.sliced(arrow + 2))) {
                addEdge(source, id, std::nullopt);
                m_fanEdges.insert(fanKey(source, id));
            }
        }
        skipBlockBelow(declaration.indent);
    }

    void readEdgeLine(const QString &text)
    {
        const QString stripped = stripComment(text);
        const qsizetype arrow = stripped.indexOf(u"->");
        if (arrow < 0)
            return;
        const QString source = trim(QStringView(stripped).first(arrow));
        if (source.isEmpty() || source.compare(u"else", Qt::CaseInsensitive) == 0)
            return;
        const QString rest = trim(QStringView(stripped).sliced(arrow + 2));
        const QString target = firstRawWord(rest);
        if (target.isEmpty())
            return;
        const QString attributeText = trim(QStringView(rest).sliced(target.size()));
        if (attributeText.isEmpty() && m_fanEdges.contains(fanKey(source, target)))
            return;
        const EdgeAttrs attrs = edgeAttributes(attributeText);
        std::optional<QString> label;
        if (attrs.label)
            label = attrs.label;
        else if (!attrs.when.isEmpty())
            label = conditionLabel(attrs.when);
        else if (attrs.on)
            label = u"on "_qs + *attrs.on;
        else if (attrs.restart)
            label = u"restart"_qs;
        addEdge(source, target, label);
    }

    void ensureNode(const QString &id, std::optional<Kind> kind)
    {
        auto found = m_nodes.find(id);
        if (found != m_nodes.end()) {
            if (kind) {
                m_kinds.insert(id, *kind);
                found->shape = shapeOf(kind);
            }
            return;
        }
        m_nodes.insert(id, Flowchart::Node{id, id, shapeOf(kind)});
        m_order.append(id);
        if (kind)
            m_kinds.insert(id, *kind);
    }

    void addEdge(const QString &from, const QString &to, std::optional<QString> label)
    {
        if (m_aborted)
            return;
        ensureNode(from, std::nullopt);
        ensureNode(to, std::nullopt);
        if (label) {
            *label = trim(*label);
            if (label->isEmpty())
                label.reset();
        }
        Flowchart::Edge edge;
        edge.from = from;
        edge.to = to;
        edge.label = label;
        edge.hasArrow = true;
        if (m_edges.size() >= maxEdges)
            m_aborted = true;
        m_edges.append(edge);
    }

    QList<Line> m_lines;
    qsizetype m_pos = 0;
    QHash<QString, Flowchart::Node> m_nodes;
    QList<QString> m_order;
    QList<Flowchart::Edge> m_edges;
    QHash<QString, Kind> m_kinds;
    QHash<QString, QString> m_models;
    QHash<QString, QString> m_refs;
    QHash<QString, QString> m_explicitLabels;
    std::optional<QString> m_defaultModel;
    bool m_aborted = false;
    QSet<QString> m_fanEdges;
};

} // namespace

QList<QStringView> splitAtPathSeparators(QStringView text, qsizetype maxSplits, bool omittingEmpty)
{
    QList<QStringView> pieces;
    if (maxSplits <= 0 || text.isEmpty()) {
        if (!(text.isEmpty() && omittingEmpty))
            pieces.append(text);
        return pieces;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype pieceStart = 0;
    qsizetype characterStart = 0;
    while (true) {
        const qsizetype characterEnd = finder.toNextBoundary();
        if (characterEnd < 0)
            break;
        const QStringView character = text.sliced(characterStart, characterEnd - characterStart);
        if (character == u"/" || character == u"\\") {
            const QStringView piece = text.sliced(pieceStart, characterStart - pieceStart);
            pieceStart = characterEnd;
            if (!(piece.isEmpty() && omittingEmpty)) {
                pieces.append(piece);
                if (pieces.size() == maxSplits) {
                    characterStart = characterEnd;
                    break;
                }
            }
        }
        characterStart = characterEnd;
    }
    const QStringView rest = text.sliced(pieceStart);
    if (!(rest.isEmpty() && omittingEmpty))
        pieces.append(rest);
    return pieces;
}

std::optional<Flowchart> parse(QStringView text)
{
    // The limit counts the text as given: a byte-order mark is a character of it.
    if (DiagramText::characterCount(text) > maxTextSize)
        return std::nullopt;
    const QString source = DiagramText::normalizedSource(text);
    QList<Line> lines;
    for (QStringView piece : QStringView(source).split(u'\n')) {
        if (piece.endsWith(u'\r'))
            piece.chop(1);
        qint64 indent = 0;
        while (indent < piece.size() && isSpaceOrTab(piece.at(indent)))
            ++indent;
        lines.append(Line{indent, trim(piece)});
    }
    return TrellanParserImpl(std::move(lines)).read();
}

} // namespace ZuvedovIdovev::TrellanParser
