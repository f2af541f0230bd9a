#pragma once

#include "ZuvedovIdovev/layout/blockordering.h"
#include "ZuvedovIdovev/layout/flowchartlayout.h"
#include "ZuvedovIdovev/layout/layerordering.h"
#include "ZuvedovIdovev/layout/routefinishing.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <map>
#include <functional>
#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// The loop of an edge from a node back to itself: how far it reaches beside the node, how far
// it passes beyond it along the main axis and the room it and its label need beside the node.
struct SelfLoopPath
{
    QString node;
    int nest = 0;
    double reach = 0;
    double excursion = 0;
    double clearance = 0;
    bool isOutermost = true;
    friend bool operator==(const SelfLoopPath &, const SelfLoopPath &) = default;
};

// The flowchart entry: binds the spacing's text scale for the call (scaling the measure when it
// is not 1), lays the chart out and returns the drawing.
FlowchartLayout layoutFlowchart(Flowchart::Direction direction, const QList<Flowchart::Node> &nodes,
                                const QList<Flowchart::Edge> &edges,
                                const QList<Flowchart::Subgraph> &subgraphs,
                                const TextMeasure &measure, const DiagramSpacing &spacing);
FlowchartLayout layoutFlowchart(const Flowchart &chart, const TextMeasure &measure,
                                const DiagramSpacing &spacing);
FlowchartLayout layoutFlowchartGraph(Flowchart::Direction direction,
                                     const QList<Flowchart::Node> &nodes,
                                     const QList<Flowchart::Edge> &edges,
                                     const QList<Flowchart::Subgraph> &subgraphs,
                                     const TextMeasure &measure, const DiagramSpacing &spacing);
// The layered pipeline of one scope. `fixedSizes` replace or add sizes by id. Blocks are drawn as
// frames around their items (their containers follow block order); edges in `clips` are cut at
// the frames of their end blocks; `loops` become hooks beside their blocks, appended after the
// chart's edges.
FlowchartLayout layoutFlowchartScope(Flowchart::Direction direction,
                                     const QList<Flowchart::Node> &nodes,
                                     const QList<Flowchart::Edge> &edges,
                                     const QList<Flowchart::Subgraph> &subgraphs,
                                     const TextMeasure &measure, const DiagramSpacing &spacing,
                                     const QHash<QString, QSizeF> &fixedSizes = {},
                                     const QList<FlowBlock> &blocks = {},
                                     const QHash<qsizetype, BlockClip> &clips = {},
                                     const QList<BlockLoop> &loops = {});
// The widths blocks keep between their sides for their titles: 0 in a horizontal chart.
QList<double> blockTitleWidths(const QList<FlowBlock> &blocks, bool horizontal, const TextMeasure &measure);

QHash<QString, QSizeF> flowchartNodeSizes(const QList<Flowchart::Node> &nodes,
                                          const TextMeasure &measure);
QHash<qsizetype, double> edgeLabelDepths(const QList<Flowchart::Edge> &edges,
                                         const TextMeasure &measure, bool horizontal);
std::map<qsizetype, SelfLoopPath> selfLoopPaths(const QList<Flowchart::Edge> &edges,
                                                const QHash<QString, QSizeF> &sizes,
                                                bool horizontal, const TextMeasure &measure);

struct EdgeEndGroups
{
    QHash<QString, QList<qsizetype>> byLast;
    QHash<QString, QList<qsizetype>> byFirst;
};
EdgeEndGroups edgeEndGroups(const QList<Flowchart::Edge> &edges, const QList<QList<QString>> &chains);

struct PlacedLayers
{
    QHash<QString, QRectF> frames;
    QList<std::pair<double, double>> bands;
    double mainExtent = 0;
    double crossExtent = 0;
};
PlacedLayers placeLayers(const Layers &layers, const QHash<QString, QSizeF> &sizes,
                         const QHash<QString, double> &cross, bool horizontal,
                         const QList<double> &gaps, double topExtra, double bottomExtra);

struct RoutedEdges
{
    QList<FlowchartLayout::PlacedEdge> edges;
    double routeExtent = 0;
};
RoutedEdges routeFlowchartEdges(const QList<Flowchart::Node> &nodes,
                                const QList<Flowchart::Edge> &edges,
                                const QList<QList<QString>> &chains,
                                const QHash<QString, QRectF> &frames, double crossExtent,
                                bool horizontal, const QSet<qsizetype> &backEdges,
                                const std::map<qsizetype, SelfLoopPath> &selfLoops,
                                const QList<std::pair<double, double>> &channels = {},
                                const QHash<qsizetype, double> &labelDepths = {});

QList<FlowchartLayout::PlacedNode> placedNodes(const QList<Flowchart::Node> &nodes,
                                               const QHash<QString, QRectF> &frames);
// `faults`, when given, receives per edge the faults of its label's spot (see placeEdgeLabels).
QList<FlowchartLayout::PlacedEdge> placeFlowchartLabels(
    const QList<FlowchartLayout::PlacedEdge> &edges, const QList<QRectF> &nodeRects,
    const TextMeasure &measure, const QList<std::optional<qsizetype>> &preferredSegments,
    QList<int> *faults = nullptr);
// Where the drawing opens along the main axis, and by how much, to give an edge's label a clean
// stretch of its own run: next to the start of the run's longest part within one channel
// (between two layers); none for an edge without such a run.
std::optional<std::pair<double, double>> labelRoomCut(const FlowchartLayout::PlacedEdge &edge,
                                                     const QList<std::pair<double, double>> &channels,
                                                     bool horizontal, const TextMeasure &measure);
// The layout moved by (dx, dy), its size grown by as much.
FlowchartLayout translatedLayout(FlowchartLayout layout, double dx, double dy);
// Opens the drawing at main coordinate `at` by `room`: everything beyond moves on, frames and
// runs that span the cut grow, and so do the channels; a loop (`isLoop`) moves whole or not at
// all, with the point it starts from.
void openMainAxis(double at, double room, bool horizontal, QHash<QString, QRectF> &frames,
                  QList<FlowchartLayout::PlacedEdge> &edges, QList<FlowchartLayout::Container> &containers,
                  QList<std::pair<double, double>> &channels, const std::function<bool(qsizetype)> &isLoop = {});
QList<Flowchart::Node> decisionNodes(const QList<Flowchart::Node> &nodes);
QList<QRectF> nodeFrames(const QList<Flowchart::Node> &nodes, const QHash<QString, QRectF> &frames);
QList<QPointF> chainCenters(const QList<QString> &chain, const QHash<QString, QRectF> &frames);
// Where the line from the frame's centre towards the point leaves the frame.
QPointF clipToFrame(const QRectF &frame, const QPointF &point);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
