#pragma once

#include "ZuvedovIdovev/layout/layouthelpers.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// Work units (edge and node visits) one call of the network simplex may spend before its part
// keeps the longest-path layers; ample for the 500-edge diagrams the parser lets through.
inline constexpr qint64 defaultLayeringWorkBudget = 200'000'000;

// A layer (0 = first) for every id given, each edge ending at least one layer after it starts,
// with the total edge span as small as the network simplex finds it; each connected part starts
// at layer 0. Callers leave out the edges that close cycles; the passes stay finite on any input.
QHash<QString, int> assignLayers(const QList<QString> &nodes, const QList<IdPair> &edges,
                                 qint64 workBudget = defaultLayeringWorkBudget);

// First stage: passes over the edges raising each target to its source + 1, at most n + 1
// changing passes.
QHash<QString, int> longestPathLayers(const QList<QString> &nodes, const QList<IdPair> &edges);

// Improves the layers of one connected part in place; false when it gave up (tree could not be
// grown, scan budget or `workBudget` spent), in which case the caller restores its layers.
// `members` ascending; `partEdges` the ascending numbers of the edges whose tail is a member.
bool networkSimplexLayers(const std::vector<int> &members, const std::vector<int> &partEdges,
                          const std::vector<std::pair<int, int>> &edgeList, std::vector<int> &layers,
                          const std::vector<std::vector<int>> &incidence, qint64 &workBudget);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
