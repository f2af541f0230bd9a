#pragma once

#include "ZuvedovIdovev/layout/classlayout.h"
#include "ZuvedovIdovev/layout/erlayout.h"
#include "ZuvedovIdovev/layout/flowchartlayout.h"
#include "ZuvedovIdovev/layout/statelayout.h"
#include "ZuvedovIdovev/parse/mermaiddiagram.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QStringView>

#include <optional>
#include <variant>

namespace ZuvedovIdovev {

// The layout of a graph-like diagram: flowcharts and the box graphs of state, class and
// entity-relationship diagrams.
using GraphLayout = std::variant<FlowchartLayout, StateLayout, ClassLayout, ERLayout>;

// Lays out a parsed diagram of one of the graph kinds; nothing for the other kinds.
std::optional<GraphLayout> layoutGraphDiagram(const MermaidDiagram &diagram,
                                              const TextMeasure &measure,
                                              const DiagramSpacing &spacing);
// Parses the diagram text and lays it out; nothing when it does not parse or is no graph.
std::optional<GraphLayout> layoutGraphSource(QStringView source, const TextMeasure &measure,
                                             const DiagramSpacing &spacing);

} // namespace ZuvedovIdovev
