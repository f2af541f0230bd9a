#include "ZuvedovIdovev/layout/graphlayouts.h"

#include "ZuvedovIdovev/layout/boxdiagramlayouts.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"
#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/statediagram.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

namespace ZuvedovIdovev {

std::optional<GraphLayout> layoutGraphDiagram(const MermaidDiagram &diagram,
                                              const TextMeasure &measure,
                                              const DiagramSpacing &spacing)
{
    if (const auto *chart = diagram.model<Flowchart>())
        return DiagramLayoutEngine::layoutFlowchart(*chart, measure, spacing);
    if (const auto *states = diagram.model<StateDiagram>())
        return DiagramLayoutEngine::layoutState(states->direction, states->nodes, states->edges,
                                                measure, spacing);
    if (const auto *classes = diagram.model<ClassDiagram>())
        return DiagramLayoutEngine::layoutClass(classes->classes, classes->relations, measure,
                                                spacing);
    if (const auto *er = diagram.model<ERDiagram>())
        return DiagramLayoutEngine::layoutER(er->entities, er->relations, measure, spacing);
    return std::nullopt;
}

std::optional<GraphLayout> layoutGraphSource(QStringView source, const TextMeasure &measure,
                                             const DiagramSpacing &spacing)
{
    const auto diagram = MermaidParser::parse(source);
    if (!diagram)
        return std::nullopt;
    return layoutGraphDiagram(*diagram, measure, spacing);
}

} // namespace ZuvedovIdovev
