#pragma once

#include "ZuvedovIdovev/layout/placementgrid.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

namespace ZuvedovIdovev::DiagramLayoutEngine {

enum class Kind { horizontal, vertical, slanted };

struct Segment
{
    qsizetype edge;
    QPointF start;
    QPointF end;
    Kind kind;
};

struct SegmentGrid
{
    PlacementGrid grid;
    QList<qsizetype> members;  // grid item -> segment index
};

// The bounding rectangles of the segments of one kind, filed in a grid.
SegmentGrid segmentGrid(Kind kind, const QList<Segment> &segments);

// Points where segments of two different polylines cross (touching at or next to an end does
// not count; parallel segments never cross).
QList<QPointF> segmentCrossings(const QList<QList<QPointF>> &polylines);

// 0 inside or on the rectangle, else the distance to its nearest point.
double pointRectDistance(const QPointF &point, const QRectF &rect);
// Area of the common part; 0 when apart.
double overlapArea(const QRectF &a, const QRectF &b);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
