#pragma once

#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/parse/mermaiddiagram.h"

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::DOTExporter {

// A flowchart as a Graphviz "digraph": its rank direction, one statement per node, one cluster
// per subgraph nested as the subgraphs nest, and every edge at the top level. Nothing for any
// other kind of diagram. Backslashes and quotes in quoted texts are escaped, so every text
// reads back as written; a subgraph reached again through its own children is not written
// again.
std::optional<QString> exportDiagram(const MermaidDiagram &diagram);

QString exportFlowchart(const Flowchart &flowchart);

} // namespace ZuvedovIdovev::DOTExporter
