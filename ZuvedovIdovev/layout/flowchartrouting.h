#pragma once

#include "ZuvedovIdovev/layout/channeljogs.h"
#include "ZuvedovIdovev/layout/flowchartpipeline.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>

#include <functional>
#include <map>
#include <optional>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using ShapeMap = QHash<QString, Flowchart::NodeShape>;
// (edge index, source end) -> cross coordinate of that end's port.
using PortPositions = QHash<std::pair<qsizetype, bool>, double>;
using PortLookup = std::function<std::optional<double>(qsizetype edge, bool sourceEnd)>;

// One edge end registered on a node side, ordered by where the edge goes beyond the node.
struct SideMember
{
    qsizetype edge = 0;
    bool sourceEnd = false;
    double coordinate = 0;
};

// The routing's record of one edge during one run.
struct EdgeGeo
{
    bool valid = false;
    QList<QString> chain;
    QList<QPointF> dummyCenters;
    QRectF fromFrame;
    QRectF toFrame;
    QPointF firstNext;
    QPointF lastPrev;
    bool srcDiamond = false;
    bool dstDiamond = false;
    bool exitBottom = false;
    bool enterBottom = false;
    std::optional<SelfLoopPath> selfLoop;
};

struct DiamondPort
{
    QPointF first;
    bool single = true;
    QPointF second;
};

// The usable part [lo, hi] of a node side: 22% of its length kept clear of each corner.
std::pair<double, double> portSpan(const QRectF &frame, bool horizontal);
QPointF boundaryPort(const QString &id, bool forward, const QHash<QString, QRectF> &frames,
                     const ShapeMap &shapes, bool horizontal, double cross);
std::optional<QList<QPointF>> slantedOutline(Flowchart::NodeShape shape, const QRectF &frame);
DiamondPort diamondPort(bool exit, int loopCount, int rank, int count, bool horizontal, const QRectF &frame,
                        const QPointF &other);
double diamondPortCoordinate(bool sourceIsDiamond, int loopCount, int rank, int count, bool horizontal,
                             const QRectF &source, const QPointF &other);
void sortSideMembers(QList<SideMember> &members);
QList<double> clampPositions(const QList<SideMember> &sorted, double lo, double hi);
// Spreads the members of one side over its port span, at most 20 apart; `members` are sorted.
QList<double> spreadSide(QList<SideMember> &members, const QRectF &frame, bool horizontal);

std::pair<QList<double>, QList<double>> laneOffsets(const QList<Flowchart::Edge> &edges,
                                                    const QList<QList<QString>> &chains,
                                                    const PortLookup &ports,
                                                    const QHash<QString, QRectF> &frames, bool horizontal);
void smoothJogs(QList<QList<QPointF>> &routes, bool horizontal, const QList<QRectF> &obstacles,
                double largestJog, double shortestEndRun);

QList<QPointF> selfLoopRoute(qsizetype edge, const EdgeGeo &geo, const SelfLoopPath &loop, bool horizontal,
                             const QHash<QString, QRectF> &frames, const ShapeMap &shapes,
                             const PortPositions &ports);
std::optional<QRectF> selfLoopZone(qsizetype edge, const QList<EdgeGeo> &geos, bool horizontal);
void rerouteBackEdges(QList<QList<QPointF>> &routes, const QSet<qsizetype> &backEdges,
                      const QList<Flowchart::Node> &nodes, const QList<Flowchart::Edge> &edges,
                      const QHash<QString, QRectF> &frames, bool horizontal, const QList<QRectF> &loopZones);
bool detourIsClear(const QList<QPointF> &route, const QSet<QString> &ends, const QHash<QString, QRectF> &frames,
                   const QSet<QString> &nodeIds, const QList<QRectF> &loopZones);
bool overlapsOtherRoutes(const QList<QPointF> &route, qsizetype edge, const QList<QList<QPointF>> &routes);
int crossingCount(const QList<QPointF> &route, qsizetype edge, const QList<QList<QPointF>> &routes);

QList<qsizetype> edgeIndices(qsizetype count, const std::function<bool(qsizetype)> &predicate);
QList<qsizetype> invisibleEdgeIndices(const QList<Flowchart::Edge> &edges);

} // namespace ZuvedovIdovev::DiagramLayoutEngine
