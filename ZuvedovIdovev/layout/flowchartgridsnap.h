#pragma once

#include "ZuvedovIdovev/layout/flowchartlayout.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

namespace ZuvedovIdovev::FlowchartGridSnap {

// The finishing pass that puts a routed flowchart on a square grid of unit `grid`: boxes grow
// outward to grid lines (never shrinking, at least one unit), edge ends re-attach to the snapped
// box they lie on or within 8 points of, bends go to the nearest grid point, the first and last
// segments grow back towards their earlier length (at most 19.5, four steps), label anchors snap
// and the canvas becomes whole grid units. A grid of 0 or less (or not finite) changes nothing.
FlowchartLayout snapToGrid(const FlowchartLayout &layout, double grid);

// The point on the rectangle's border nearest to `point`; ties go to the left, right, top, then
// bottom side.
QPointF nearestBorderPoint(const QPointF &point, const QRectF &rect);

// Grows the two end segments of `points` back towards those of `earlier` in steps of `grid`;
// only for routes of at least four points whose count did not change.
void restoreEndSegments(QList<QPointF> &points, const QList<QPointF> &earlier, double grid);

} // namespace ZuvedovIdovev::FlowchartGridSnap
