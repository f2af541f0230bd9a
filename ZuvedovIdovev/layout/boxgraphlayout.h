#pragma once

#include "ZuvedovIdovev/layout/layouthelpers.h"
#include "ZuvedovIdovev/layout/routefinishing.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

struct BoxGraphResult
{
    QHash<QString, QRectF> frames;  // every laid-out node; no layout-made boxes
    QSizeF size;
    QList<Route> routes;            // one per route edge; empty when an end was not laid out
    QList<std::optional<QPointF>> labelPoints;
};

// The layered layout of boxes behind state, class and entity-relationship diagrams: rows from
// top to bottom decided by `layerEdges`, one orthogonal route and label point per `routeEdges`
// entry. `labelSizes` holds one entry per route edge.
BoxGraphResult layoutBoxGraph(const QList<QString> &nodes, const QHash<QString, QSizeF> &sizes,
                              const QList<IdPair> &layerEdges, const QList<IdPair> &routeEdges,
                              const QList<std::optional<QSizeF>> &labelSizes, double layerGap,
                              double nodeGap, double margin);

// The point on the box's bottom (or top) side at x, kept 4 points inside the corners.
QPointF boxPort(bool bottom, const QRectF &box, double x);
bool segmentCrossesBox(const QList<QRectF> &boxes, double y, double x0, double x1);
bool bandIsClear(const QList<QRectF> &boxes, double y, double half, double x0, double x1);
// Route ends that meet one top or bottom side of a box spread along it, at most 16 apart, in the
// order of where the routes head, each end's first run staying upright; a straight route whose
// end moves becomes a step halfway. Loops (`isLoop`) keep their ends.
void spreadBoxPorts(QList<Route> &routes, const QList<QRectF> &boxes, const std::function<bool(qsizetype)> &isLoop);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
