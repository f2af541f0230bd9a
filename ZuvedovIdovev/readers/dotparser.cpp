#include "ZuvedovIdovev/readers/dotparser.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace ZuvedovIdovev {

namespace {

using Kind = DOTToken::Kind;
using AttributeMap = QHash<QString, QString>;

bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

bool isNumeric(char32_t c)
{
    return QChar::isNumber(c);
}

bool isWide(char32_t c)
{
    return c >= 0x80;
}

class Tokenizer
{
public:
    explicit Tokenizer(QStringView text) : m_text(text) {}

    QList<DOTToken> run()
    {
        while (m_pos < m_text.size())
            step();
        return std::move(m_tokens);
    }

private:
    char32_t at(qsizetype index) const
    {
        return index < m_text.size() ? DiagramText::codePointAt(m_text, index) : 0;
    }

    qsizetype next(qsizetype index) const
    {
        return index + DiagramText::codePointLength(m_text, index);
    }

    void punct(Kind kind)
    {
        m_tokens.append(DOTToken{kind, {}, false});
        ++m_pos;
    }

    void skipLine()
    {
        const qsizetype feed = m_text.indexOf(u'\n', m_pos);
        m_pos = feed < 0 ? m_text.size() : feed;
    }

    void step()
    {
        const char32_t c = at(m_pos);
        switch (c) {
        case u' ': case u'\t': case u'\r': case u'\n':
            ++m_pos;
            return;
        case u'/':
            if (at(m_pos + 1) == u'/') {
                skipLine();
            } else if (at(m_pos + 1) == u'*') {
                const qsizetype end = m_text.indexOf(u"*/", m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else {
                ++m_pos;
            }
            return;
        case u'#':
            skipLine();
            return;
        case u'{': punct(Kind::lbrace); return;
        case u'}': punct(Kind::rbrace); return;
        case u'[': punct(Kind::lbrack); return;
        case u']': punct(Kind::rbrack); return;
        case u';': punct(Kind::semi); return;
        case u',': punct(Kind::comma); return;
        case u'=': punct(Kind::eq); return;
        case u':': punct(Kind::colon); return;
        case u'+': punct(Kind::plus); return;
        case u'-': {
            const char32_t following = at(m_pos + 1);
            if (following == u'>' || following == u'-') {
                m_tokens.append(DOTToken{Kind::edge, {}, false});
                m_pos += 2;
            } else if (m_pos + 1 < m_text.size() && (isNumeric(following) || following == u'.')) {
                numeral();
            } else {
                ++m_pos;
            }
            return;
        }
        case u'"':
            quotedString();
            return;
        case u'<':
            angleString();
            return;
        default:
            break;
        }
        if (c == u'_' || isLetter(c) || isWide(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size()) {
                const char32_t d = at(m_pos);
                if (d != u'_' && !isLetter(d) && !isWide(d) && !isNumeric(d))
                    break;
                m_pos = next(m_pos);
            }
            m_tokens.append(DOTToken{Kind::id, m_text.sliced(start, m_pos - start).toString(), false});
        } else if (isNumeric(c) || c == u'.') {
            numeral();
        } else {
            m_pos = next(m_pos);
        }
    }

    void digits()
    {
        while (m_pos < m_text.size() && isNumeric(at(m_pos)) && at(m_pos) < 0x80)
            ++m_pos;
        while (m_pos < m_text.size() && isNumeric(at(m_pos)))
            m_pos = next(m_pos);
    }

    void numeral()
    {
        const qsizetype start = m_pos;
        if (at(m_pos) == u'-')
            ++m_pos;
        digits();
        if (at(m_pos) == u'.' && m_pos < m_text.size()) {
            ++m_pos;
            digits();
        }
        m_tokens.append(DOTToken{Kind::id, m_text.sliced(start, m_pos - start).toString(), false});
    }

    void quotedString()
    {
        ++m_pos;
        QString text;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u'"') {
                ++m_pos;
                break;
            }
            if (c == u'\\' && m_pos + 1 < m_text.size()) {
                const QChar following = m_text.at(m_pos + 1);
                // An escaped quote or an escaped backslash stands for itself, so that a text
                // may end with a backslash.
                if (following == u'"' || following == u'\\') {
                    text += following;
                    m_pos += 2;
                    continue;
                }
                if (following == u'\n' || following == u'\r') {
                    m_pos += 2;
                    continue;
                }
            }
            text += c;
            ++m_pos;
        }
        m_tokens.append(DOTToken{Kind::id, text, true});
    }

    void angleString()
    {
        const qsizetype start = m_pos;
        int depth = 0;
        qsizetype end = m_text.size();
        for (qsizetype i = m_pos; i < m_text.size(); ++i) {
            if (m_text.at(i) == u'<') {
                ++depth;
            } else if (m_text.at(i) == u'>' && --depth == 0) {
                end = i;
                break;
            }
        }
        const QStringView inner = m_text.sliced(start + 1, qMax<qsizetype>(0, end - start - 1));
        m_pos = end < m_text.size() ? end + 1 : end;
        QString plain;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner.at(i) != u'<') {
                plain += inner.at(i);
                continue;
            }
            const qsizetype close = inner.indexOf(u'>', i + 1);
            const QStringView tag = inner.sliced(i + 1, (close < 0 ? inner.size() : close) - i - 1);
            if (tag.startsWith(u"br", Qt::CaseInsensitive))
                plain += u'\n';
            i = close < 0 ? inner.size() : close;
        }
        QStringList lines;
        for (QStringView line : QStringView(plain).split(u'\n')) {
            QStringList words;
            for (QStringView word : line.split(u' ', Qt::SkipEmptyParts)) {
                for (QStringView piece : word.split(u'\t', Qt::SkipEmptyParts))
                    words.append(piece.toString());
            }
            lines.append(words.join(u' '));
        }
        QString joined = lines.join(u'\n');
        qsizetype first = 0;
        while (first < joined.size() && joined.at(first).isSpace())
            ++first;
        qsizetype last = joined.size();
        while (last > first && joined.at(last - 1).isSpace())
            --last;
        m_tokens.append(DOTToken{Kind::id, joined.sliced(first, last - first), true});
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    QList<DOTToken> m_tokens;
};

struct Scope
{
    AttributeMap nodeDefaults;
    AttributeMap edgeDefaults;
};

struct ReadID
{
    QString text;
    bool quoted = false;
};

void mergeInto(AttributeMap &target, const AttributeMap &source)
{
    for (auto it = source.cbegin(); it != source.cend(); ++it)
        target.insert(it.key(), it.value());
}

QString labelText(QString label)
{
    label.replace(u"\\l"_qs, u"\n"_qs);
    label.replace(u"\\r"_qs, u"\n"_qs);
    label.replace(u"\\n"_qs, u"\n"_qs);
    return label;
}

Flowchart::NodeShape shapeFor(const QString &shape)
{
    using Shape = Flowchart::NodeShape;
    static const QHash<QString, Shape> shapes{
        {u"diamond"_qs, Shape::diamond},          {u"mdiamond"_qs, Shape::diamond},
        {u"circle"_qs, Shape::circle},            {u"point"_qs, Shape::circle},
        {u"doublecircle"_qs, Shape::doubleCircle}, {u"ellipse"_qs, Shape::rounded},
        {u"oval"_qs, Shape::rounded},             {u"cylinder"_qs, Shape::cylinder},
        {u"stadium"_qs, Shape::stadium},          {u"hexagon"_qs, Shape::hexagon},
        {u"parallelogram"_qs, Shape::parallelogram}, {u"trapezium"_qs, Shape::trapezoid},
        {u"invtrapezium"_qs, Shape::trapezoidAlt},
    };
    return shapes.value(shape.toLower(), Shape::rectangle);
}

// An ordered id list without repeats.
class IdList
{
public:
    void add(const QString &id)
    {
        if (!m_seen.contains(id)) {
            m_seen.insert(id);
            m_ids.append(id);
        }
    }
    void add(const QList<QString> &ids)
    {
        for (const QString &id : ids)
            add(id);
    }
    QList<QString> take() { return std::move(m_ids); }

private:
    QSet<QString> m_seen;
    QList<QString> m_ids;
};

class DOTParserImpl
{
public:
    explicit DOTParserImpl(QList<DOTToken> tokens) : m_tokens(std::move(tokens)) {}

    std::optional<Flowchart> read()
    {
        if (isKeyword(u"strict"))
            ++m_pos;
        if (isKeyword(u"digraph"))
            m_directed = true;
        else if (isKeyword(u"graph"))
            m_directed = false;
        else
            return std::nullopt;
        ++m_pos;
        if (is(Kind::id))
            readID();
        if (!is(Kind::lbrace))
            return std::nullopt;
        ++m_pos;
        Scope scope;
        statementList(0, scope);
        if (m_aborted || !is(Kind::rbrace) || m_pos + 1 != m_tokens.size())
            return std::nullopt;
        return finish();
    }

private:
    bool is(Kind kind) const { return m_pos < m_tokens.size() && m_tokens.at(m_pos).kind == kind; }

    bool isKeyword(QStringView keyword) const
    {
        return is(Kind::id) && !m_tokens.at(m_pos).quoted
            && m_tokens.at(m_pos).text.compare(keyword, Qt::CaseInsensitive) == 0;
    }

    std::optional<ReadID> readID()
    {
        if (!is(Kind::id))
            return std::nullopt;
        ReadID id{m_tokens.at(m_pos).text, m_tokens.at(m_pos).quoted};
        ++m_pos;
        while (is(Kind::plus) && m_pos + 1 < m_tokens.size()
               && m_tokens.at(m_pos + 1).kind == Kind::id) {
            id.text += m_tokens.at(m_pos + 1).text;
            m_pos += 2;
        }
        return id;
    }

    void skipPorts()
    {
        if (!is(Kind::colon))
            return;
        ++m_pos;
        if (!is(Kind::id))
            return;
        ++m_pos;
        if (!is(Kind::colon))
            return;
        ++m_pos;
        if (is(Kind::id))
            ++m_pos;
    }

    QList<QString> statementList(int depth, Scope scope)
    {
        if (depth > DOTParser::maxDepth) {
            m_aborted = true;
            return {};
        }
        IdList mentioned;
        while (m_pos < m_tokens.size() && !is(Kind::rbrace) && !m_aborted) {
            if (is(Kind::semi) || is(Kind::comma)) {
                ++m_pos;
                continue;
            }
            const qsizetype before = m_pos;
            mentioned.add(statement(depth, scope));
            if (m_pos == before)
                ++m_pos;
        }
        return mentioned.take();
    }

    QList<QString> statement(int depth, Scope &scope)
    {
        if (!is(Kind::id) && !is(Kind::lbrace)) {
            ++m_pos;
            return {};
        }
        if (is(Kind::lbrace) || isKeyword(u"subgraph")) {
            IdList ids;
            const QList<QString> group = subgraph(depth, scope);
            ids.add(group);
            if (is(Kind::edge))
                ids.add(edgeChain(group, depth, scope));
            return ids.take();
        }
        const bool followedByBracket = m_pos + 1 < m_tokens.size()
            && m_tokens.at(m_pos + 1).kind == Kind::lbrack;
        if (followedByBracket && (isKeyword(u"node") || isKeyword(u"edge") || isKeyword(u"graph"))) {
            const QString keyword = m_tokens.at(m_pos).text.toLower();
            ++m_pos;
            const AttributeMap list = attributeList();
            if (keyword == u"node") {
                mergeInto(scope.nodeDefaults, list);
            } else if (keyword == u"edge") {
                mergeInto(scope.edgeDefaults, list);
            } else {
                if (list.contains(u"rankdir"_qs) && m_scopeStack.isEmpty())
                    m_graphRankdir = list.value(u"rankdir"_qs);
                if (list.contains(u"label"_qs))
                    graphLabel(list.value(u"label"_qs));
            }
            return {};
        }
        const ReadID id = *readID();
        skipPorts();
        if (is(Kind::edge)) {
            declareNode(id.text, {}, scope.nodeDefaults);
            IdList ids;
            ids.add(id.text);
            ids.add(edgeChain({id.text}, depth, scope));
            return ids.take();
        }
        if (is(Kind::eq)) {
            ++m_pos;
            const std::optional<ReadID> value = readID();
            const QString name = id.text.toLower();
            if (name == u"rankdir") {
                if (m_scopeStack.isEmpty())
                    m_graphRankdir = value ? value->text : QString();
            } else if (name == u"label") {
                graphLabel(value ? value->text : QString());
            }
            return {};
        }
        AttributeMap own;
        if (is(Kind::lbrack))
            own = attributeList();
        declareNode(id.text, own, scope.nodeDefaults);
        return {id.text};
    }

    void graphLabel(const QString &value)
    {
        if (m_scopeStack.isEmpty() || !m_scopeStack.last())
            return;
        const auto found = m_subgraphs.find(*m_scopeStack.last());
        if (found != m_subgraphs.end())
            found->label = labelText(value);
    }

    QString joinedID()
    {
        const std::optional<ReadID> id = readID();
        return id ? id->text : QString();
    }

    AttributeMap attributeList()
    {
        AttributeMap map;
        while (is(Kind::lbrack) && !m_aborted) {
            ++m_pos;
            while (m_pos < m_tokens.size() && !is(Kind::rbrack)) {
                if (!is(Kind::id)) {
                    ++m_pos;
                    continue;
                }
                const QString key = joinedID();
                QString value = u"true"_qs;
                if (is(Kind::eq)) {
                    ++m_pos;
                    value = joinedID();
                }
                if (!key.isEmpty())
                    map.insert(key.toLower(), value);
            }
            if (is(Kind::rbrack))
                ++m_pos;
        }
        return map;
    }

    QList<QString> subgraph(int depth, const Scope &scope)
    {
        std::optional<QString> name;
        if (isKeyword(u"subgraph")) {
            ++m_pos;
            if (is(Kind::id))
                name = joinedID();
        }
        if (!is(Kind::lbrace)) {
            if (!name)
                return {};
            declareNode(*name, {}, scope.nodeDefaults);
            return {*name};
        }
        ++m_pos;
        std::optional<QString> clusterID;
        if (name && name->toLower().startsWith(u"cluster")) {
            QString id = *name;
            if (m_subgraphs.contains(id))
                id = u"§sub"_qs + QString::number(m_anonCount++);
            Flowchart::Subgraph cluster;
            cluster.id = id;
            m_subgraphs.insert(id, cluster);
            m_subgraphOrder.append(id);
            if (!m_clusterStack.isEmpty()) {
                const auto parent = m_subgraphs.find(m_clusterStack.last());
                if (parent != m_subgraphs.end())
                    parent->childIDs.append(id);
            }
            m_clusterStack.append(id);
            clusterID = id;
        }
        m_scopeStack.append(clusterID);
        QList<QString> ids = statementList(depth + 1, scope);
        m_scopeStack.removeLast();
        if (clusterID)
            m_clusterStack.removeLast();
        if (is(Kind::rbrace))
            ++m_pos;
        return ids;
    }

    void declareNode(const QString &id, const AttributeMap &own, const AttributeMap &defaults)
    {
        auto found = m_nodes.find(id);
        if (found == m_nodes.end()) {
            AttributeMap merged = defaults;
            mergeInto(merged, own);
            const auto label = own.constFind(u"label"_qs) != own.constEnd()
                ? std::optional<QString>(own.value(u"label"_qs))
                : defaults.contains(u"label"_qs) ? std::optional<QString>(defaults.value(u"label"_qs))
                                                 : std::nullopt;
            m_nodes.insert(id, Flowchart::Node{id, label ? labelText(*label) : id,
                                               shapeFor(merged.value(u"shape"_qs))});
            m_order.append(id);
        } else if (!own.isEmpty()) {
            if (own.contains(u"label"_qs))
                found->label = labelText(own.value(u"label"_qs));
            if (own.contains(u"shape"_qs))
                found->shape = shapeFor(own.value(u"shape"_qs));
        }
        updateMembership(id);
    }

    void updateMembership(const QString &id)
    {
        if (m_clusterStack.isEmpty())
            return;
        const QString &clusterID = m_clusterStack.last();
        const auto cluster = m_subgraphs.find(clusterID);
        if (cluster == m_subgraphs.end())
            return;
        const qsizetype depth = m_clusterStack.size();
        const auto current = m_membership.constFind(id);
        if (current == m_membership.constEnd()) {
            m_membership.insert(id, clusterID);
            m_membershipDepth.insert(id, depth);
            cluster->nodeIDs.append(id);
            return;
        }
        if (m_membershipDepth.value(id) >= depth || *current == clusterID)
            return;
        const auto old = m_subgraphs.find(*current);
        if (old != m_subgraphs.end())
            old->nodeIDs.removeAll(id);
        m_membership.insert(id, clusterID);
        m_membershipDepth.insert(id, depth);
        cluster->nodeIDs.append(id);
    }

    QList<QString> edgeChain(QList<QString> first, int depth, const Scope &scope)
    {
        IdList mentioned;
        QList<QList<QString>> groups{std::move(first)};
        while (is(Kind::edge) && !m_aborted) {
            ++m_pos;
            if (is(Kind::lbrace) || isKeyword(u"subgraph")) {
                groups.append(subgraph(depth, scope));
            } else if (is(Kind::id)) {
                const QString id = joinedID();
                skipPorts();
                declareNode(id, {}, scope.nodeDefaults);
                groups.append({id});
            } else {
                break;
            }
            mentioned.add(groups.last());
        }
        AttributeMap attributes = scope.edgeDefaults;
        if (is(Kind::lbrack))
            mergeInto(attributes, attributeList());
        for (qsizetype g = 0; g + 1 < groups.size() && !m_aborted; ++g) {
            for (const QString &from : std::as_const(groups.at(g))) {
                for (const QString &to : std::as_const(groups.at(g + 1))) {
                    if (m_aborted)
                        return mentioned.take();
                    makeEdge(from, to, attributes);
                }
            }
        }
        return mentioned.take();
    }

    void makeEdge(const QString &from, const QString &to, const AttributeMap &attributes)
    {
        if (m_aborted)
            return;
        Flowchart::Edge edge;
        edge.from = from;
        edge.to = to;
        if (const auto label = attributes.constFind(u"label"_qs); label != attributes.constEnd()) {
            const QString text = labelText(*label);
            if (!text.isEmpty())
                edge.label = text;
        }
        const QString style = attributes.value(u"style"_qs).toLower();
        edge.dashed = style.contains(u"dashed") || style.contains(u"dotted");
        edge.thick = style.contains(u"bold");
        edge.invisible = style.contains(u"invis");
        const QString direction = attributes.contains(u"dir"_qs)
            ? attributes.value(u"dir"_qs).toLower()
            : (m_directed ? u"forward"_qs : u"none"_qs);
        edge.hasArrow = direction != u"none" && direction != u"back";
        edge.backArrow = direction == u"back" || direction == u"both";
        if (attributes.value(u"arrowhead"_qs).toLower() == u"none")
            edge.hasArrow = false;
        if (attributes.value(u"arrowtail"_qs).toLower() == u"none")
            edge.backArrow = false;
        const QString head
            = attributes.value(edge.hasArrow ? u"arrowhead"_qs : u"arrowtail"_qs).toLower();
        edge.head = head.contains(u"dot") ? Flowchart::Edge::Head::circle : Flowchart::Edge::Head::arrow;
        bool ok = false;
        const qint64 length = attributes.value(u"minlen"_qs).toLongLong(&ok);
        edge.length = ok ? std::clamp<qint64>(length, 1, 10) : 1;
        if (m_edges.size() >= DOTParser::maxEdges)
            m_aborted = true;
        m_edges.append(edge);
    }

    std::optional<Flowchart> finish()
    {
        const QSet<QString> clusterIDs(m_subgraphOrder.cbegin(), m_subgraphOrder.cend());
        for (const QString &id : std::as_const(m_subgraphOrder))
            m_nodes.remove(id);
        for (auto &cluster : m_subgraphs) {
            cluster.nodeIDs.removeIf([&](const QString &id) { return clusterIDs.contains(id); });
        }
        if (m_nodes.isEmpty() || m_edges.size() > DOTParser::maxEdges)
            return std::nullopt;
        Flowchart chart;
        const QString rankdir = m_graphRankdir.value_or(u"TB"_qs).toUpper();
        chart.direction = rankdir == u"LR" ? Flowchart::Direction::leftRight
            : rankdir == u"RL"             ? Flowchart::Direction::rightLeft
            : rankdir == u"BT"             ? Flowchart::Direction::bottomTop
                                           : Flowchart::Direction::topDown;
        for (const QString &id : std::as_const(m_order)) {
            if (const auto node = m_nodes.constFind(id); node != m_nodes.constEnd())
                chart.nodes.append(*node);
        }
        chart.edges = std::move(m_edges);
        for (const QString &id : std::as_const(m_subgraphOrder))
            chart.subgraphs.append(m_subgraphs.value(id));
        return chart;
    }

    QList<DOTToken> m_tokens;
    qsizetype m_pos = 0;
    bool m_directed = true;
    QHash<QString, Flowchart::Node> m_nodes;
    QList<QString> m_order;
    QList<Flowchart::Edge> m_edges;
    QHash<QString, Flowchart::Subgraph> m_subgraphs;
    QList<QString> m_subgraphOrder;
    QList<QString> m_clusterStack;
    QList<std::optional<QString>> m_scopeStack;
    QHash<QString, QString> m_membership;
    QHash<QString, qsizetype> m_membershipDepth;
    std::optional<QString> m_graphRankdir;
    qint64 m_anonCount = 0;
    bool m_aborted = false;
};

} // namespace

namespace DOTParser {

QList<DOTToken> tokenize(QStringView text)
{
    return Tokenizer(text).run();
}

std::optional<Flowchart> parse(QStringView text)
{
    const QString source = DiagramText::normalizedSource(text);
    if (DiagramText::characterCount(source) > maxTextSize)
        return std::nullopt;
    QList<DOTToken> tokens = tokenize(source);
    if (tokens.isEmpty())
        return std::nullopt;
    return DOTParserImpl(std::move(tokens)).read();
}

} // namespace DOTParser

} // namespace ZuvedovIdovev
