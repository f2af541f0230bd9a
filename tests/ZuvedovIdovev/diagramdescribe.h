#pragma once

#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/statediagram.h"

#include <QtCore/QStringList>

#include <ostream>
#include <string>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Compact one-line descriptions of parsed models, so that tables of cases can state the whole
// expected result: "TD; A \"Start\" (diamond); B; A --> B; A -.->2|go| C; [S \"T\": A]".
namespace DiagramDescribe {

inline const char *shapeName(ZuvedovIdovev::Flowchart::NodeShape shape)
{
    static const char *names[] = {"rectangle", "rounded", "stadium", "diamond", "circle",
                                  "cylinder", "hexagon", "subroutine", "stateStart", "stateEnd",
                                  "doubleCircle", "parallelogram", "parallelogramAlt",
                                  "trapezoid", "trapezoidAlt", "asymmetric"};
    return names[int(shape)];
}

inline QString node(const ZuvedovIdovev::Flowchart::Node &node)
{
    QString text = node.id;
    if (node.label != node.id)
        text += u" \"" + node.label + u'"';
    if (node.shape != ZuvedovIdovev::Flowchart::NodeShape::rectangle)
        text += u" (" + QString::fromLatin1(shapeName(node.shape)) + u')';
    return text;
}

inline QString edge(const ZuvedovIdovev::Flowchart::Edge &edge)
{
    using Head = ZuvedovIdovev::Flowchart::Edge::Head;
    const QChar headChar = edge.head == Head::arrow ? u'>' : edge.head == Head::circle ? u'o' : u'x';
    QString code;
    if (edge.backArrow)
        code += edge.head == Head::arrow ? QChar(u'<') : headChar;
    code += edge.invisible ? QStringLiteral("~~") : edge.dashed ? QStringLiteral("-.-")
        : edge.thick ? QStringLiteral("==") : QStringLiteral("--");
    if (edge.hasArrow)
        code += headChar;
    if (edge.length != 1)
        code += QString::number(edge.length);
    if (edge.label)
        code += u'|' + *edge.label + u'|';
    return edge.from + u' ' + code + u' ' + edge.to;
}

inline std::string flowchart(const ZuvedovIdovev::Flowchart &chart)
{
    QStringList parts{ZuvedovIdovev::Flowchart::text(chart.direction)};
    for (const auto &n : chart.nodes)
        parts.append(node(n));
    for (const auto &e : chart.edges)
        parts.append(edge(e));
    for (const auto &s : chart.subgraphs) {
        QString text = u'[' + s.id;
        if (s.label != s.id)
            text += u" \"" + s.label + u'"';
        if (s.direction)
            text += u' ' + ZuvedovIdovev::Flowchart::text(*s.direction);
        text += u": " + s.nodeIDs.join(u',');
        if (!s.childIDs.isEmpty())
            text += u" / " + s.childIDs.join(u',');
        parts.append(text + u']');
    }
    return parts.join(QStringLiteral("; ")).toStdString();
}

inline QString stateNodes(const ZuvedovIdovev::StateDiagram &diagram)
{
    using Case = ZuvedovIdovev::StateDiagram::Kind::Case;
    static const char *kinds[] = {"", "start", "end", "choice", "fork", "join", "composite"};
    QStringList parts;
    for (const auto &n : diagram.nodes) {
        QString text = n.id;
        if (n.label != n.id)
            text += u" \"" + n.label + u'"';
        if (n.kind.kindCase() != Case::simple)
            text += u" (" + QString::fromLatin1(kinds[int(n.kind.kindCase())]) + u')';
        if (const auto *nested = n.kind.nested())
            text += u" {" + stateNodes(*nested) + u'}';
        parts.append(text);
    }
    for (const auto &e : diagram.edges)
        parts.append(e.from + u" -> " + e.to + (e.label ? u" : " + *e.label : QString()));
    return parts.join(QStringLiteral("; "));
}

inline std::string state(const ZuvedovIdovev::StateDiagram &diagram)
{
    const QString text = ZuvedovIdovev::Flowchart::text(diagram.direction) + u"; "
        + stateNodes(diagram);
    return text.toStdString();
}

} // namespace DiagramDescribe
