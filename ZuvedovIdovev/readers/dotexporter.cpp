#include "ZuvedovIdovev/readers/dotexporter.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace ZuvedovIdovev::DOTExporter {

namespace {

using Shape = Flowchart::NodeShape;

QString quoted(const QString &text)
{
    QString result = u"\""_qs;
    result.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\')
            result += u"\\\\";
        else if (c == u'"')
            result += u"\\\"";
        else if (c == u'\n')
            result += u"\\n";
        else
            result += c;
    }
    return result + u'"';
}

bool isBare(const QString &text)
{
    static const QSet<QString> keywords{u"node"_qs, u"edge"_qs, u"graph"_qs, u"subgraph"_qs,
                                        u"strict"_qs, u"digraph"_qs};
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); i += DiagramText::codePointLength(text, i)) {
        const char32_t c = DiagramText::codePointAt(text, i);
        if (c == u'_' || QChar::isLetter(c))
            continue;
        if (i == 0 || !QChar::isNumber(c))
            return false;
    }
    return !keywords.contains(text.toLower());
}

QString id(const QString &text)
{
    return isBare(text) ? text : quoted(text);
}

QString shapeName(Shape shape)
{
    switch (shape) {
    case Shape::rectangle: case Shape::subroutine: case Shape::asymmetric: return u"box"_qs;
    case Shape::rounded: return u"ellipse"_qs;
    case Shape::stadium: return u"stadium"_qs;
    case Shape::diamond: return u"diamond"_qs;
    case Shape::circle: case Shape::stateStart: case Shape::stateEnd: return u"circle"_qs;
    case Shape::cylinder: return u"cylinder"_qs;
    case Shape::hexagon: return u"hexagon"_qs;
    case Shape::doubleCircle: return u"doublecircle"_qs;
    case Shape::parallelogram: case Shape::parallelogramAlt: return u"parallelogram"_qs;
    case Shape::trapezoid: return u"trapezium"_qs;
    case Shape::trapezoidAlt: return u"invtrapezium"_qs;
    }
    return u"box"_qs;
}

QString rankdir(Flowchart::Direction direction)
{
    switch (direction) {
    case Flowchart::Direction::topDown: return u"TB"_qs;
    case Flowchart::Direction::leftRight: return u"LR"_qs;
    case Flowchart::Direction::bottomTop: return u"BT"_qs;
    case Flowchart::Direction::rightLeft: return u"RL"_qs;
    }
    return u"TB"_qs;
}

QString nodeStatement(const Flowchart::Node &node)
{
    QStringList attributes;
    if (node.label != node.id)
        attributes.append(u"label="_qs + quoted(node.label));
    attributes.append(u"shape="_qs + shapeName(node.shape));
    return id(node.id) + u" [" + attributes.join(u", "_qs) + u"];";
}

QString edgeStatement(const Flowchart::Edge &edge)
{
    QStringList attributes;
    if (edge.label && !edge.label->isEmpty())
        attributes.append(u"label="_qs + quoted(*edge.label));
    QStringList styles;
    if (edge.dashed)
        styles.append(u"dashed"_qs);
    if (edge.thick)
        styles.append(u"bold"_qs);
    if (edge.invisible)
        styles.append(u"invis"_qs);
    if (styles.size() == 1)
        attributes.append(u"style="_qs + styles.first());
    else if (!styles.isEmpty())
        attributes.append(u"style="_qs + quoted(styles.join(u',')));
    if (edge.head == Flowchart::Edge::Head::circle) {
        if (edge.hasArrow)
            attributes.append(u"arrowhead=dot"_qs);
        if (edge.backArrow)
            attributes.append(u"arrowtail=dot"_qs);
    }
    if (edge.length > 1)
        attributes.append(u"minlen="_qs + QString::number(edge.length));
    if (edge.hasArrow && edge.backArrow)
        attributes.append(u"dir=both"_qs);
    else if (!edge.hasArrow && !edge.backArrow)
        attributes.append(u"dir=none"_qs);
    else if (!edge.hasArrow)
        attributes.append(u"dir=back"_qs);
    QString statement = id(edge.from) + u" -> " + id(edge.to);
    if (!attributes.isEmpty())
        statement += u" [" + attributes.join(u", "_qs) + u']';
    return statement + u';';
}

class Writer
{
public:
    explicit Writer(const Flowchart &chart) : m_chart(chart)
    {
        for (qsizetype i = 0; i < chart.subgraphs.size(); ++i) {
            const Flowchart::Subgraph &subgraph = chart.subgraphs.at(i);
            if (!m_index.contains(subgraph.id))
                m_index.insert(subgraph.id, i);
            for (const QString &child : subgraph.childIDs)
                m_children.insert(child);
            for (const QString &member : subgraph.nodeIDs)
                m_placed.insert(member);
        }
    }

    QString write()
    {
        m_text = u"digraph G {\n  rankdir="_qs + rankdir(m_chart.direction) + u";\n";
        for (const Flowchart::Node &node : m_chart.nodes) {
            if (!m_placed.contains(node.id))
                m_text += u"  " + nodeStatement(node) + u'\n';
        }
        for (qsizetype i = 0; i < m_chart.subgraphs.size(); ++i) {
            if (!m_children.contains(m_chart.subgraphs.at(i).id))
                block(i, u"  "_qs);
        }
        for (const Flowchart::Edge &edge : m_chart.edges)
            m_text += u"  " + edgeStatement(edge) + u'\n';
        m_text += u"}\n";
        return std::move(m_text);
    }

private:
    // Each subgraph block is written once: a child list that leads back to an enclosing
    // subgraph, or that names a subgraph twice, cannot make the text grow without bound.
    void block(qsizetype index, const QString &indent)
    {
        if (m_written.contains(index))
            return;
        m_written.insert(index);
        const Flowchart::Subgraph &subgraph = m_chart.subgraphs.at(index);
        const QString name = subgraph.id.toLower().startsWith(u"cluster")
            ? subgraph.id : u"cluster_"_qs + subgraph.id;
        const QString inner = indent + u"  ";
        m_text += indent + u"subgraph " + id(name) + u" {\n";
        if (!subgraph.label.isEmpty())
            m_text += inner + u"label=" + quoted(subgraph.label) + u";\n";
        const QSet<QString> members(subgraph.nodeIDs.cbegin(), subgraph.nodeIDs.cend());
        for (const Flowchart::Node &node : m_chart.nodes) {
            if (members.contains(node.id))
                m_text += inner + nodeStatement(node) + u'\n';
        }
        for (const QString &child : subgraph.childIDs) {
            if (const auto found = m_index.constFind(child); found != m_index.constEnd())
                block(*found, inner);
        }
        m_text += indent + u"}\n";
    }

    const Flowchart &m_chart;
    QHash<QString, qsizetype> m_index;
    QSet<QString> m_children;
    QSet<QString> m_placed;
    QSet<qsizetype> m_written;
    QString m_text;
};

} // namespace

QString exportFlowchart(const Flowchart &flowchart)
{
    return Writer(flowchart).write();
}

std::optional<QString> exportDiagram(const MermaidDiagram &diagram)
{
    const Flowchart *flowchart = diagram.model<Flowchart>();
    if (diagram.kind() != MermaidDiagram::Kind::flowchart || !flowchart)
        return std::nullopt;
    return exportFlowchart(*flowchart);
}

} // namespace ZuvedovIdovev::DOTExporter
