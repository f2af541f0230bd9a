#pragma once

#include "ZuvedovIdovev/layout/layouthelpers.h"

#include <QtCore/QHash>
#include <QtCore/QList>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using Layers = QList<QList<QString>>;

// Crossing reduction: drops empty layers, then `iterations` downward sweeps that stably sort
// every layer but the first by the mean position of each node's predecessors.
Layers orderLayers(Layers layers, const QList<IdPair> &edges, int iterations);

// Position of every id within its layer; an id in several layers takes its last place.
QHash<QString, int> layerPositions(const Layers &layers);

// Mean position of the node's placed predecessors (a repeated one counts each time), or the
// node's own position when none is placed (0 without one).
double barycenter(const QString &node, const QHash<QString, QList<QString>> &predecessors,
                  const QHash<QString, int> &positions);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
