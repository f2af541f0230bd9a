#pragma once

#include "ZuvedovIdovev/scene/textmeasure.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// A relation between two boxes of a drawing whose boxes stand in rows (C4, requirement
// diagrams). A relation that skips rows runs down or up a vertical lane the caller chose.
struct RowRelation
{
    qsizetype from = 0; // box index
    qsizetype to = 0;
    std::optional<double> lane;
    std::optional<QString> label;
};

struct RowRoute
{
    // Four points: out of the source box's side, along a run in a gap between rows, into the
    // target box's side (the run has no length when the two ends line up). Six points for a
    // relation through a lane: a run out to the lane, the lane, a run into the target.
    QList<QPointF> points;
    // On the run into the target.
    QPointF labelPoint;
};

struct RowRouting
{
    QList<RowRoute> routes;
    // The lowest y that the runs below the last row need, their room included.
    double bottom = 0;
};

struct RowRoutingStyle
{
    double portStep = 28;     // between the ends on one box side
    double portInset = 12;    // kept free at each corner of a box side
    double trackSpacing = 20; // between the runs of one gap, and a run from the boxes below the last row
    double labelFontSize = 10.5;
};

// Routes the relations: every end on a port of its own on the bottom or top side of its box
// (the ends on one side in the order of where they head), every horizontal run on a track of its
// own in the gap below a row (a relation within a row runs below it), so that no two relations
// share a line or an arrowhead. A run from above and a run from below are never left on one
// vertical line: such a box side moves its ports. Each label rides the run into its target,
// slid along it clear of the other lines and labels when the run is long enough; the x of a
// label stays within [0, width].
RowRouting routeRowRelations(const QList<QRectF> &frames, const QList<qsizetype> &rowOf, qsizetype rowCount,
                             const QList<RowRelation> &relations, double width, const RowRoutingStyle &style,
                             const TextMeasure &measure);

// The gaps (named by the row above them) that hold the horizontal runs of a relation from row
// `from` to row `to`: one for a relation within a row or to a neighbouring row, two for one
// that skips rows.
QList<qsizetype> rowChannels(qsizetype from, qsizetype to);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
