#include "ZuvedovIdovev/parse/flowchartgrammar.h"

#include "ZuvedovIdovev/parse/flowchartlinks.h"
#include "ZuvedovIdovev/text/diagramtext.h"
#include "ZuvedovIdovev/text/labeldecoder.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace ZuvedovIdovev::MermaidParser {

namespace {

using Node = Flowchart::Node;
using Subgraph = Flowchart::Subgraph;

QList<QStringView> words(QStringView text)
{
    QList<QStringView> result;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && DiagramText::isPatternSpace(DiagramText::codePointAt(text, i)))
            i += DiagramText::codePointLength(text, i);
        const qsizetype start = i;
        while (i < text.size() && !DiagramText::isPatternSpace(DiagramText::codePointAt(text, i)))
            i += DiagramText::codePointLength(text, i);
        if (i > start)
            result.append(text.sliced(start, i - start));
    }
    return result;
}

std::optional<Flowchart::Direction> readDirection(QStringView word)
{
    QString value = DiagramText::trimmed(word).toString().toUpper();
    if (value == u"TB")
        value = QStringLiteral("TD");
    return Flowchart::directionFromText(value);
}

bool lettersOnly(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); i += DiagramText::codePointLength(text, i)) {
        if (!QChar::isLetter(DiagramText::codePointAt(text, i)))
            return false;
    }
    return true;
}

// A decimal index made of digits only; no value when it does not fit.
std::optional<qint64> decimalIndex(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QStringView firstToken(QStringView statement, qsizetype keywordLength)
{
    const QList<QStringView> tokens = words(statement.sliced(keywordLength));
    return tokens.isEmpty() ? QStringView() : tokens.first();
}

class FlowchartReader
{
public:
    FlowchartReader(const FlowchartReport *report, qint64 edgeLimit)
        : m_report(report), m_edgeLimit(edgeLimit)
    {
    }

    std::optional<CountedFlowchart> read(const QString &header, const QList<QString> &body,
                                         const QList<QString> &bodySyntax);

private:
    void problem(qsizetype index, const QString &message)
    {
        ++m_problems;
        if (m_report)
            (*m_report)(index, message);
    }
    void remark(qsizetype index, const QString &message)
    {
        if (m_report)
            (*m_report)(index, message);
    }

    void readHeader(const QString &header);
    void openSubgraph(const QString &statement);
    void closeSubgraph(qsizetype index);
    bool overrideDirection(const QString &statement, qsizetype index);
    void checkLinkStyle(const QString &statement, qsizetype index);
    void declareStyled(const QString &statement);
    void addChain(const LinkChain &chain);
    void registerNode(const Node &node);
    QString generatedId();
    bool isDescendant(const QString &ancestor, const QString &id) const;

    const FlowchartReport *m_report;
    qint64 m_edgeLimit;
    qint64 m_problems = 0;
    qint64 m_edgeCount = 0;

    Flowchart m_result;
    QHash<QString, qsizetype> m_nodeIndex;
    QHash<QString, qsizetype> m_subgraphIndex;
    QList<QString> m_openStack;
    QHash<QString, int> m_openCount;
    QSet<QString> m_reopened;
    QHash<QString, QString> m_membership;
    QSet<QString> m_explicitIds;
    QSet<QString> m_childIds;
    qint64 m_idCounter = 0;
};

void FlowchartReader::readHeader(const QString &header)
{
    const QList<QStringView> headerWords = words(header);
    if (headerWords.isEmpty())
        return;
    const QStringView first = headerWords.first();
    if (first != u"graph" && first != u"flowchart" && first != u"flowchart-elk")
        problem(-1, u"unknown header '" + first + u"'; read as a flowchart");
    if (headerWords.size() > 2) {
        QStringList extra;
        for (qsizetype i = 2; i < headerWords.size(); ++i)
            extra.append(headerWords.at(i).toString());
        problem(-1, u"'" + extra.join(u' ') + u"' after the direction; ignored");
    }
    if (headerWords.size() >= 2) {
        if (const auto direction = readDirection(headerWords.at(1)))
            m_result.direction = *direction;
        else
            problem(-1, u"unknown direction '" + headerWords.at(1) + u"'; laid out top-down");
    }
}

QString FlowchartReader::generatedId()
{
    for (;;) {
        const QString id = u"§sub" + QString::number(m_idCounter);
        ++m_idCounter;
        if (!m_subgraphIndex.contains(id) && !m_explicitIds.contains(id))
            return id;
    }
}

bool FlowchartReader::isDescendant(const QString &ancestor, const QString &id) const
{
    QSet<QString> visited;
    QList<QString> pending{ancestor};
    while (!pending.isEmpty()) {
        const QString current = pending.takeLast();
        if (visited.contains(current))
            continue;
        visited.insert(current);
        const auto found = m_subgraphIndex.constFind(current);
        if (found == m_subgraphIndex.constEnd())
            continue;
        for (const QString &child : m_result.subgraphs.at(*found).childIDs) {
            if (child == id)
                return true;
            pending.append(child);
        }
    }
    return false;
}

void FlowchartReader::openSubgraph(const QString &statement)
{
    const SubgraphHeader header = parseSubgraphHeader(statement);
    QString id = header.id ? *header.id : generatedId();
    bool isNew = true;
    if (m_subgraphIndex.contains(id)) {
        if (m_openCount.value(id) > 0) {
            id = generatedId();
        } else {
            isNew = false;
            m_reopened.insert(id);
        }
    }
    if (isNew) {
        m_subgraphIndex.insert(id, m_result.subgraphs.size());
        m_result.subgraphs.append(Subgraph{id, decodeLabel(header.title), {}, {}, std::nullopt});
    }
    if (!m_openStack.isEmpty()) {
        const QString &parent = m_openStack.last();
        if (!m_childIds.contains(id) && parent != id && !isDescendant(id, parent)) {
            m_result.subgraphs[m_subgraphIndex.value(parent)].childIDs.append(id);
            m_childIds.insert(id);
        }
    }
    m_openStack.append(id);
    ++m_openCount[id];
}

void FlowchartReader::closeSubgraph(qsizetype index)
{
    if (m_openStack.isEmpty()) {
        problem(index, QStringLiteral("'end' with no subgraph open"));
        return;
    }
    --m_openCount[m_openStack.takeLast()];
}

bool FlowchartReader::overrideDirection(const QString &statement, qsizetype index)
{
    if (!DiagramText::startsWithKeyword(statement, u"direction"))
        return false;
    const QStringView value = DiagramText::trimmed(QStringView(statement).sliced(9));
    if (!lettersOnly(value) || DiagramText::characterCount(statement) <= 10)
        return false;
    const std::optional<Flowchart::Direction> direction = readDirection(value);
    if (!direction)
        problem(index, u"unknown direction '" + value + u"'");
    if (!m_openStack.isEmpty()) {
        Subgraph &subgraph = m_result.subgraphs[m_subgraphIndex.value(m_openStack.last())];
        if (!(m_reopened.contains(subgraph.id) && subgraph.direction))
            subgraph.direction = direction;
    } else if (direction) {
        remark(index, u"'direction " + value
                   + u"' outside a subgraph has no effect; the header sets the flow");
    }
    return true;
}

void FlowchartReader::checkLinkStyle(const QString &statement, qsizetype index)
{
    const QStringView token = firstToken(statement, 9);
    if (token == u"default")
        return;
    for (QStringView piece : token.split(u',')) {
        const std::optional<qint64> value = decimalIndex(piece);
        if (!value || *value >= m_edgeCount) {
            problem(index, u"linkStyle '" + piece + u"' names no link ("
                        + QString::number(m_edgeCount) + u" read before it); ignored");
            return;
        }
    }
}

void FlowchartReader::declareStyled(const QString &statement)
{
    const std::optional<Node> node = parseNodeReference(firstToken(statement, 5).toString());
    if (node && node->label == node->id && !m_nodeIndex.contains(node->id)) {
        m_nodeIndex.insert(node->id, m_result.nodes.size());
        m_result.nodes.append(*node);
    }
}

void FlowchartReader::registerNode(const Node &node)
{
    const auto found = m_nodeIndex.constFind(node.id);
    if (found == m_nodeIndex.constEnd()) {
        m_nodeIndex.insert(node.id, m_result.nodes.size());
        m_result.nodes.append(node);
    } else if (node.label != node.id) {
        m_result.nodes[*found] = node;
    }
    if (!m_openStack.isEmpty() && !m_membership.contains(node.id)) {
        const QString &owner = m_openStack.last();
        m_membership.insert(node.id, owner);
        m_result.subgraphs[m_subgraphIndex.value(owner)].nodeIDs.append(node.id);
    }
}

void FlowchartReader::addChain(const LinkChain &chain)
{
    for (qsizetype k = 0; k < chain.links.size(); ++k) {
        const QList<Node> &from = chain.groups.at(k);
        const QList<Node> &to = chain.groups.at(k + 1);
        // Each edge registers its two ends in turn (a1, b1, a1, b2, …, a2, b1, …). First
        // mentions come in the order a1, b1…bn, a2…am, and the label that stays is the last
        // labelled one in the order a1…am-1, b1…bn-1, am, bn; registering in these two orders
        // gives the same nodes without walking every pair.
        registerNode(from.first());
        for (const Node &node : to)
            registerNode(node);
        // With one node on each side the second order is the first again (a1, b1), and
        // registering the same two nodes again changes nothing.
        if (from.size() > 1 || to.size() > 1) {
            for (qsizetype i = 1; i < from.size(); ++i)
                registerNode(from.at(i));
            for (qsizetype i = 0; i + 1 < from.size(); ++i)
                registerNode(from.at(i));
            for (qsizetype j = 0; j + 1 < to.size(); ++j)
                registerNode(to.at(j));
            registerNode(from.last());
            registerNode(to.last());
        }

        const Link &link = chain.links.at(k);
        for (const Node &a : from) {
            if (m_result.edges.size() >= m_edgeLimit)
                break;
            for (const Node &b : to) {
                if (m_result.edges.size() >= m_edgeLimit)
                    break;
                m_result.edges.append(Flowchart::Edge{a.id, b.id, link.label, link.dashed,
                                                      link.hasArrow, link.backArrow, link.head,
                                                      link.thick, link.invisible, link.length});
            }
        }
        const qint64 asked = qint64(from.size()) * qint64(to.size());
        m_edgeCount = asked > std::numeric_limits<qint64>::max() - m_edgeCount
            ? std::numeric_limits<qint64>::max()
            : m_edgeCount + asked;
    }
}

std::optional<CountedFlowchart> FlowchartReader::read(const QString &header,
                                                      const QList<QString> &body,
                                                      const QList<QString> &bodySyntax)
{
    const bool haveSyntax = bodySyntax.size() == body.size();
    // Most statements name a node or a link: room for one of each per statement.
    m_nodeIndex.reserve(body.size());
    m_result.nodes.reserve(body.size());
    m_result.edges.reserve(body.size());
    readHeader(header);
    for (const QString &statement : body) {
        if (DiagramText::startsWithKeyword(statement, u"subgraph")) {
            if (const auto id = parseSubgraphHeader(statement).id)
                m_explicitIds.insert(*id);
        }
    }

    QList<QString> unreadable;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QString &statement = body.at(i);
        if (DiagramText::startsWithKeyword(statement, u"subgraph")) {
            openSubgraph(statement);
            continue;
        }
        if (statement == u"end") {
            closeSubgraph(i);
            continue;
        }
        if (overrideDirection(statement, i))
            continue;
        if (DiagramText::startsWithKeyword(statement, u"linkStyle")) {
            checkLinkStyle(statement, i);
            continue;
        }
        if (DiagramText::startsWithKeyword(statement, u"style")) {
            declareStyled(statement);
            continue;
        }
        if (DiagramText::startsWithKeyword(statement, u"classDef")
            || DiagramText::startsWithKeyword(statement, u"class")
            || DiagramText::startsWithKeyword(statement, u"click"))
            continue;

        unreadable.clear();
        if (const std::optional<LinkChain> chain =
                readLinkChain(statement, unreadable, haveSyntax ? &bodySyntax.at(i) : nullptr)) {
            for (const QString &member : std::as_const(unreadable)) {
                const QStringView trimmedMember = DiagramText::trimmed(member);
                if (trimmedMember.isEmpty())
                    problem(i, QStringLiteral("an empty '&' endpoint; left out of the diagram"));
                else
                    problem(i, u"couldn't read '" + DiagramText::shortened(trimmedMember)
                                + u"' in an '&' fan; left out of the diagram");
            }
            addChain(*chain);
            continue;
        }
        if (const std::optional<Node> node =
                parseNodeReference(statement, haveSyntax ? &bodySyntax.at(i) : nullptr)) {
            registerNode(*node);
            continue;
        }
        problem(i, u"couldn't read '" + DiagramText::shortened(statement)
                    + u"'; left out of the diagram");
    }

    // A link may name a subgraph: the subgraph stands for the node.
    if (!m_subgraphIndex.isEmpty()) {
        QList<Node> nodes;
        nodes.reserve(m_result.nodes.size());
        for (const Node &node : std::as_const(m_result.nodes)) {
            if (!m_subgraphIndex.contains(node.id))
                nodes.append(node);
        }
        m_result.nodes = nodes;
        for (Subgraph &subgraph : m_result.subgraphs) {
            subgraph.nodeIDs.removeIf([this](const QString &id) { return m_subgraphIndex.contains(id); });
        }
    }

    if (m_result.nodes.isEmpty() && m_result.subgraphs.isEmpty() && m_problems > 0)
        return std::nullopt;
    return CountedFlowchart{std::move(m_result), m_edgeCount};
}

} // namespace

SubgraphHeader parseSubgraphHeader(const QString &statement)
{
    const QStringView rest = DiagramText::trimmed(QStringView(statement).sliced(
        std::min<qsizetype>(8, statement.size())));
    if (rest.isEmpty())
        return {std::nullopt, QString()};
    auto hasSpace = [](QStringView text) {
        for (qsizetype i = 0; i < text.size(); i += DiagramText::codePointLength(text, i)) {
            if (DiagramText::isPatternSpace(DiagramText::codePointAt(text, i)))
                return true;
        }
        return false;
    };
    if (rest.size() > 1 && rest.startsWith(u'"') && rest.endsWith(u'"')
        && !rest.sliced(1, rest.size() - 2).contains(u'"')) {
        const QString title = rest.sliced(1, rest.size() - 2).toString();
        if (title.isEmpty() || hasSpace(title))
            return {std::nullopt, title};
        return {title, title};
    }
    const qsizetype open = rest.indexOf(u'[');
    const qsizetype close = rest.lastIndexOf(u']');
    if (open >= 0 && close >= 0 && open < close) {
        const QStringView id = DiagramText::trimmed(rest.first(open));
        QStringView title = rest.sliced(open + 1, close - open - 1);
        while (!title.isEmpty() && (title.front() == u'"' || title.front() == u' '))
            title = title.sliced(1);
        while (!title.isEmpty() && (title.back() == u'"' || title.back() == u' '))
            title.chop(1);
        return {id.isEmpty() ? std::nullopt : std::optional<QString>(id.toString()),
                title.toString()};
    }
    QStringView title = rest;
    if (title.startsWith(u'"')) {
        while (!title.isEmpty() && title.front() == u'"')
            title = title.sliced(1);
        while (!title.isEmpty() && title.back() == u'"')
            title.chop(1);
    }
    if (title.isEmpty() || hasSpace(title))
        return {std::nullopt, title.toString()};
    return {title.toString(), title.toString()};
}

std::optional<CountedFlowchart> parseFlowchartCounted(const QString &header,
                                                      const QList<QString> &body,
                                                      const FlowchartReport &report,
                                                      qint64 edgeLimit,
                                                      const QList<QString> &bodySyntax)
{
    return FlowchartReader(report ? &report : nullptr, edgeLimit).read(header, body, bodySyntax);
}

std::optional<Flowchart> parseFlowchart(const QString &header, const QList<QString> &body)
{
    return parseFlowchart(header, body, FlowchartReport());
}

std::optional<Flowchart> parseFlowchart(const QString &header, const QList<QString> &body,
                                        const FlowchartReport &report)
{
    auto counted = parseFlowchartCounted(header, body, report,
                                         std::numeric_limits<qint64>::max());
    if (!counted)
        return std::nullopt;
    return std::move(counted->flowchart);
}

} // namespace ZuvedovIdovev::MermaidParser
