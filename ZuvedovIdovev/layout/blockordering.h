#pragma once

#include "ZuvedovIdovev/layout/layerordering.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QSizeF>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <tuple>
#include <utility>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// A subgraph drawn as a frame inside the layered drawing of its scope.
struct FlowBlock
{
    QString id;
    QString label;
    std::optional<int> parent;  // index of the enclosing block
    QList<QString> items;       // nodes placed directly in this block
};

// The blocks at the two ends of an edge that is cut at their frames; absent where the end is no
// block.
struct BlockClip
{
    std::optional<int> from;
    std::optional<int> to;
    friend bool operator==(const BlockClip &, const BlockClip &) = default;
};
// An edge from a block back to itself, by block index.
using BlockLoop = std::pair<int, Flowchart::Edge>;

struct BlockTable
{
    QList<FlowBlock> blocks;
    QHash<QString, int> blockOfNode;
    QList<std::optional<std::pair<int, int>>> spans;  // first and last layer, nested content included
    QHash<QString, std::pair<int, bool>> markers;     // marker id -> (block, leading)
    QList<int> depths;
    // Per block, its marker ids over its span, leading then trailing for each layer: made once,
    // as they are read many times per scope.
    QList<QList<QString>> markerIDs;

    // The id `blockMarkerID` gives, from the table where the span holds the layer.
    QString marker(int block, int layer, bool leading) const;
};

BlockTable makeBlockTable(const QList<FlowBlock> &blocks, const QHash<QString, int> &layerOf);
// "§bl3.5" / "§br3.5": the leading or trailing marker of block 3 on layer 5.
QString blockMarkerID(int block, int layer, bool leading);
// The innermost block holding both (a block holds itself); nothing when either is absent or
// they share none.
std::optional<int> commonBlock(std::optional<int> a, std::optional<int> b, const QList<FlowBlock> &blocks);
// Downward barycentre sweeps that keep every block's content together between its markers.
Layers orderLayers(Layers layers, const QList<IdPair> &edges, const BlockTable &table, int sweeps);

// A loop edge from a block back to itself, drawn as a hook beside the block in its own band
// along the flow axis (near to far, from the leading edge of the block's frame).
struct BlockLoopRun
{
    int block = 0;
    double near = 0;
    double far = 0;
    double reach = 0;   // how far the hook stands out beside the block
    double beside = 0;  // half the caption's cross extent
    std::optional<QSizeF> caption;
};

// The loop runs in loop order and, per block, the room its loops need along the flow axis.
std::pair<QList<BlockLoopRun>, QList<double>> makeLoopRuns(const QList<std::pair<int, Flowchart::Edge>> &loops,
                                                           int blockCount, bool horizontal,
                                                           const TextMeasure &measure);
// The band a block or container title takes before the content in a vertical chart.
double titleBandHeight();
// Room (head, tail) of every block along the flow axis, innermost first; widens the gaps between
// layers and the drawing's leading and trailing paddings to make it.
QList<std::pair<double, double>> blockFlowPadding(const BlockTable &table, const Layers &layers,
                                                  const QHash<QString, QSizeF> &sizes, bool horizontal,
                                                  QList<double> &gaps, double &leading, double padding,
                                                  double &trailing, const TextMeasure &measure,
                                                  const QList<double> &minimumExtents);

// Separation constraints between cross-axis keys: successors with distances, in the order added,
// and each key's count of incoming constraints.
struct SeparationGraph
{
    QHash<QString, QList<std::pair<QString, double>>> successors;
    QHash<QString, int> incoming;
};

// A node's own id, or for a block marker its block side's key ("§sidel2", "§sider2") on every layer.
QString sideKey(const QString &id, const QHash<QString, std::pair<int, bool>> &markers);
void addSeparation(const QString &first, const QString &second, SeparationGraph &graph, double distance);
// Pushes identifiers along the cross axis, never back, until layer neighbours keep half their
// extents plus the gap, blocks keep their least side distance with straight sides, and the extra
// separations (first, second, distance) hold. Constraints that form a cycle change nothing.
void separateLayerNodes(QHash<QString, double> &coordinates, const Layers &layers,
                        const QHash<QString, double> &extents,
                        const QList<std::optional<std::pair<int, int>>> &spans,
                        const QHash<QString, std::pair<int, bool>> &markers,
                        const QList<double> &minimumSideDistances, double gap,
                        const QList<std::tuple<QString, QString, double>> &extraSeparations);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
