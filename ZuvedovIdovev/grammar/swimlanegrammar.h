#pragma once

#include "ZuvedovIdovev/model/swimlanediagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::MermaidParser {

// The swimlane grammar: the direction from the header line, then "subgraph" lanes closed by
// "end", edges ("-.->", "==>", "-->", "---", with an optional "|label|") and node lines inside
// lanes. Nodes are read as flowchart node tokens. No diagram without a lane and a node.
std::optional<SwimlaneDiagram> parseSwimlane(const QString &headerLine,
                                             const QList<QString> &lines);

// The nodes read so far, with their positions by id.
struct SwimlaneNodes
{
    QList<SwimlaneDiagram::Node> nodes;
    QHash<QString, qsizetype> positions;
};

// Reads one node token and adds the node, or relabels it when the token writes a label; the
// lane of a new node is the current lane, else the first declared lane, else "lane0". The id,
// or nothing when the token has none.
std::optional<QString> addSwimlaneNode(QStringView token, const std::optional<QString> &currentLane,
                                       SwimlaneNodes &nodes,
                                       const QList<SwimlaneDiagram::Lane> &lanes);

std::optional<MermaidDiagram> swimlaneGrammar(const GrammarInput &input);

} // namespace ZuvedovIdovev::MermaidParser
