#pragma once

#include "ZuvedovIdovev/layout/clustercontext.h"
#include "ZuvedovIdovev/layout/flowchartlayout.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QList>
#include <QtCore/QSizeF>

#include <optional>

namespace ZuvedovIdovev {
class DiagramSpacing;
}

namespace ZuvedovIdovev::DiagramLayoutEngine {

// One scope laid out with everything below it, in the scope's own coordinates.
struct ScopeResult
{
    QList<FlowchartLayout::PlacedNode> nodes;  // chart nodes only
    QList<FlowchartLayout::PlacedEdge> edges;
    QList<FlowchartLayout::Container> containers;
    QSizeF size;
};

// Lays the scope out, closed subgraphs first (each as a scope of its own, then a node of fixed
// size here), and copies each laid-out subgraph into the place its node was given.
ScopeResult layoutClusterScope(const ClusterContext &context, const std::optional<QString> &scope,
                               Flowchart::Direction inherited, int depth, const TextMeasure &measure,
                               const DiagramSpacing &spacing);

// Separates the overlapping runs of the merged scopes once more and rebuilds the edges whose
// routes moved, their labels sliding along.
QList<FlowchartLayout::PlacedEdge> rerouteClusteredEdges(const QList<FlowchartLayout::PlacedEdge> &edges,
                                                         const QList<FlowchartLayout::PlacedNode> &nodes,
                                                         const QList<FlowchartLayout::Container> &containers);
FlowchartLayout::PlacedEdge rebuildReroutedEdge(qsizetype index, const QList<FlowchartLayout::PlacedEdge> &edges,
                                                const QList<QList<QPointF>> &routes,
                                                const QList<QList<QPointF>> &oldRoutes);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
