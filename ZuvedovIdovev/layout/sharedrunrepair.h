#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>

namespace ZuvedovIdovev::DiagramLayoutEngine {

// Where two routes could be taken for one: collinear runs on top of each other beyond the
// allowance the layout checks give routes that share an end (8 points, else 0.5), or an arrow
// tip on the end of another route (ends within 2 points, one of them a last point) outside a
// diamond.
struct SharedRun
{
    qsizetype first = 0;  // route
    qsizetype firstSegment = 0;
    qsizetype second = 0; // route, above `first`
    qsizetype secondSegment = 0;
};

struct SharedRunOptions
{
    double step = 4;     // the moves try multiples of this
    double reach = 40;   // up to this far
    double stub = 19.5;  // a first or last run is not made shorter than this (nor than it was)
    double clearance = 6; // a moved run prefers to keep this far from the runs beside it
};

// Every shared run of the routes, skipping the routes in `ignored`, in route order.
QList<SharedRun> sharedRuns(const QList<QList<QPointF>> &routes, const QSet<qsizetype> &ignored,
                            const QList<QRectF> &diamonds);

// Moves segments of the routes that share a run with another route until none is left or no
// move helps: an inner segment slides across its direction, an end slides along the side of
// its node (with its neighbour), or both together. A move is kept only when it lowers the number
// of shared runs of its route and runs through no more node frames than before. Routes in
// `fixed` never move but count; routes in `ignored` are neither moved nor counted. Axis-parallel
// routes stay axis-parallel; ends stay on their node sides. Deterministic; the work is bounded.
void repairSharedRuns(QList<QList<QPointF>> &routes, const QSet<qsizetype> &fixed, const QSet<qsizetype> &ignored,
                      const QList<QRectF> &frames, const QList<QRectF> &diamonds,
                      const SharedRunOptions &options = {});

} // namespace ZuvedovIdovev::DiagramLayoutEngine
