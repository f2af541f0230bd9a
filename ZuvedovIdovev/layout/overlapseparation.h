#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>

#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// The line an axis-parallel segment lies on: its orientation and the floor of its constant
// coordinate.
struct Line
{
    bool horizontal = false;
    qint64 at = 0;
    friend bool operator==(const Line &, const Line &) = default;
};
size_t qHash(const Line &line, size_t seed = 0);

// One segment of one route (segment `index` runs from point `index` to `index` + 1).
struct SegmentRef
{
    qsizetype edge = 0;
    qsizetype index = 0;
    friend bool operator==(const SegmentRef &, const SegmentRef &) = default;
};

// Segments filed by line, and the line each segment is filed under.
struct SegmentIndex
{
    QHash<Line, QList<SegmentRef>> lines;
    QList<QList<std::optional<Line>>> registered;  // by edge, then segment
};

// What one way of pushing a segment sideways proposes.
struct SegmentMove
{
    enum class Kind { moved, blockedThisWay, blockedBothWays, notApplicable };
    Kind kind = Kind::notApplicable;
    QList<QPointF> route;
    qsizetype moved = 0;
};

// Pushes apart collinear overlapping segments of different edges, a segment at a time, within a
// work budget of four times the number of segments.
void separateOverlappingSegments(QList<QList<QPointF>> &routes, const QSet<qsizetype> &anchored,
                                 const QSet<qsizetype> &invisible, const QList<QRectF> &nodeFrames,
                                 const QList<QRectF> &diamonds, double step, double stub);

std::optional<Line> segmentLine(const QPointF &a, const QPointF &b);
void registerSegment(qsizetype edge, qsizetype segment, SegmentIndex &index,
                     const QList<QList<QPointF>> &routes);
void registerRoute(qsizetype edge, qsizetype previousCount, SegmentIndex &index,
                   const QList<QList<QPointF>> &routes);
double parallelOverlap(const QPointF &a0, const QPointF &a1, const QPointF &b0, const QPointF &b1);
// 8 for routes that share an end (or when either is empty), else 0.5.
double overlapTolerance(const QList<QPointF> &a, const QList<QPointF> &b);
QList<SegmentRef> conflictingSegments(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                                   const SegmentIndex &index);
// Every conflicting pair of filed segments of different routes (the lower route first), in
// the order of asking conflictingSegments of every segment in turn.
QList<std::pair<SegmentRef, SegmentRef>> conflictingPairs(const QList<QList<QPointF>> &routes,
                                                          const SegmentIndex &index);
QList<std::pair<double, double>> segmentOverlaps(qsizetype edge, qsizetype segment, const QList<QPointF> &route,
                                                 const SegmentIndex &index,
                                                 const QList<QList<QPointF>> &routes);

SegmentMove liftEndSegment(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                           const QSet<qsizetype> &anchored, const QList<QRectF> &nodeFrames, double d);
SegmentMove slidePort(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                      const QSet<qsizetype> &anchored, const QList<QRectF> &nodeFrames,
                      const QList<QRectF> &diamonds, double d, double step, const QSet<qsizetype> &invisible);
SegmentMove shiftInteriorSegment(qsizetype edge, qsizetype segment, const QList<QList<QPointF>> &routes,
                                 const QSet<qsizetype> &anchored, const QList<QRectF> &diamonds, double d,
                                 double stub);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
