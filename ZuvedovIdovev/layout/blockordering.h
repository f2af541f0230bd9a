#pragma once

#include "ZuvedovIdovev/layout/layerordering.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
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

struct BlockTable
{
    QList<FlowBlock> blocks;
    QHash<QString, int> blockOfNode;
    QList<std::optional<std::pair<int, int>>> spans;  // first and last layer, nested content included
    QHash<QString, std::pair<int, bool>> markers;     // marker id -> (block, leading)
    QList<int> depths;
};

BlockTable makeBlockTable(const QList<FlowBlock> &blocks, const QHash<QString, int> &layerOf);
// "§bl3.5" / "§br3.5": the leading or trailing marker of block 3 on layer 5.
QString blockMarkerID(int block, int layer, bool leading);
// The innermost block holding both (a block holds itself); nothing when either is absent or
// they share none.
std::optional<int> commonBlock(std::optional<int> a, std::optional<int> b, const QList<FlowBlock> &blocks);
// Downward barycentre sweeps that keep every block's content together between its markers.
Layers orderLayers(Layers layers, const QList<IdPair> &edges, const BlockTable &table, int sweeps);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
