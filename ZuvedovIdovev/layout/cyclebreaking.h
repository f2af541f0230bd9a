#pragma once

#include "ZuvedovIdovev/layout/layouthelpers.h"

#include <QtCore/QList>
#include <QtCore/QSet>

#include <vector>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// The edges that close a cycle in a depth-first search that starts from each node in list order
// and follows each node's edges in list order. Self-loops are always among them. Ids that occur
// only as edge ends are searched when reached but start no search. The result depends only on
// the order of the inputs.
QSet<qsizetype> findBackEdges(const QList<QString> &nodes, const QList<IdPair> &edges);
// The same search on numbered vertices: searches start from 0 to starts - 1; per edge, whether
// it closes a cycle.
QList<bool> findBackEdges(int starts, int vertexCount, const std::vector<int> &from, const std::vector<int> &to);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
