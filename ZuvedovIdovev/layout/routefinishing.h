#pragma once

#include "ZuvedovIdovev/layout/layerordering.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <functional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using Route = QList<QPointF>;

// Moves nodes with exactly one predecessor (downward sweeps) or one successor (upward sweeps)
// towards it, never closer than `gap` to a row neighbour. Three rounds of both sweeps.
void straightenSingleLinks(const Layers &layers, const QList<IdPair> &edges,
                           const QHash<QString, double> &widths, QHash<QString, double> &centres,
                           double gap);

// Axis-parallel steps through the points: each slanted segment becomes a step at its middle
// (plus the offset, kept within the segment), vertical steps unless `horizontalSteps`.
using SegmentOffset = std::function<double(qsizetype segment, double offset)>;
Route orthogonalizeRoute(const Route &points, bool horizontalSteps,
                         const SegmentOffset &offsetFunction = {}, double offset = 0);

// Drops repeated points and points in the middle of a straight axis-parallel run.
Route simplifyRoute(const Route &points);

// Pushes overlapping parallel segments of different routes `spacing` apart (vertical segments,
// or horizontal ones when `horizontal`), refusing moves that hit more obstacles.
void separateParallelSegments(QList<Route> &routes, bool horizontal, const QList<QRectF> &obstacles,
                              double spacing);

// Obstacles hit by segments k - 1 to k + 1 of the route.
int obstacleHitsNear(const Route &route, qsizetype k, const QList<QRectF> &obstacles);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
