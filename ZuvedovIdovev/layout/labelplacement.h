#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// One usable straight stretch of an edge for its label.
struct Run
{
    bool horizontal = true;
    double lo = 0;
    double hi = 0;
    double fixed = 0;
    qsizetype index = 0;
};

// Label centres for routed edges, one per polyline: candidates slide along each edge's straight
// stretches (beside them only for an edge held to a preferred segment, a loop), scored against
// node boxes, labels already placed (in edge order), other edges' ends, bends and crossings; a
// spot the layout checks would report is taken only when no other is left; the cheapest wins,
// earlier on ties. None for an edge without a label size or with fewer than two points. Every
// proximity test goes through spatial grids. The three trailing lists may be shorter than
// `polylines`. `faults`, when given, receives per polyline how many kinds of fault its chosen
// spot has (0 for a clean spot and for an edge without a label).
QList<std::optional<QPointF>> placeEdgeLabels(const QList<QList<QPointF>> &polylines,
                                              const QList<std::optional<QSizeF>> &labelSizes,
                                              const QList<QRectF> &obstacles,
                                              const QList<double> &endInsets = {},
                                              const QList<double> &startInsets = {},
                                              const QList<std::optional<qsizetype>> &preferredSegments = {},
                                              QList<int> *faults = nullptr);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
