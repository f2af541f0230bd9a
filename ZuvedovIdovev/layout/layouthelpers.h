#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// A directed edge of the layered passes, (from, to) by node id; edges are identified by their
// index in the caller's list.
using IdPair = std::pair<QString, QString>;

// Text sizes the layouts ask their measure for (points, before the text scale).
inline constexpr double nodeFontSize = 12;
inline constexpr double labelFontSize = 10.5;
inline constexpr double titleFontSize = 12.5;

// Where drawers put a diagram title: 14 points down, grown with the text scale.
double titleCenterY();

// The centre of the node's frame, or nothing when the map has no frame for it.
std::optional<QPointF> frameCenter(const QString &id, const QHash<QString, QRectF> &frames);

// The straight same-row run of one edge that a box may block.
struct RowRun
{
    QList<QString> chain;     // the edge's chain of node ids, ends included; never empty
    QSet<QString> excluded;   // ids that never block (dummy nodes)
    QRectF reference;         // the source box: blockers sit on its row
    double hiX = 0;           // larger x of the run
    double loX = 0;           // smaller x of the run
};

// True when the node stands in the run's way: not an end of the chain, not excluded, on the
// reference row (centres within 1 point) and overlapping the run by more than 2 points.
bool isRowObstacle(const QString &id, const QRectF &frame, const RowRun &run);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
