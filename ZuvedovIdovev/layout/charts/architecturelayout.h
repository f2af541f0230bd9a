#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/architecturediagram.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ZuvedovIdovev {

// A placed architecture diagram: group boxes packed in rows with their services in small grids,
// the ungrouped services in one more grid, and every edge routed around the service boxes.
struct ArchitectureLayout
{
    struct GroupBox
    {
        QRectF frame;
        // Where the group's title starts.
        QPointF titleOrigin;
        QString label;
        QString icon;
        int colorIndex = 0;
    };
    struct ServiceBox
    {
        QRectF frame;
        QString label;
        QString icon;
        bool isJunction = false;
        // The position of the service's group, or the number of groups without one.
        int colorIndex = 0;
    };
    struct Edge
    {
        QList<QPointF> points;
        bool arrow = false;
    };

    QSizeF size;
    QList<GroupBox> groups;
    QList<ServiceBox> services;
    QList<Edge> edges;
};

namespace DiagramLayoutEngine {

// The layout entry: binds the spacing's text scale for the call and scales the measure with it.
ArchitectureLayout layoutArchitecture(const ArchitectureDiagram &diagram, const TextMeasure &measure,
                                      const DiagramSpacing &spacing);

ArchitectureLayout placeArchitecture(const ArchitectureDiagram &diagram, const TextMeasure &measure,
                                     double scale, std::optional<double> nodeGap,
                                     std::optional<double> margin);

struct ServiceGrid
{
    QHash<QString, QRectF> frames;
    QSizeF size;
};
ServiceGrid gridServices(const QList<ArchitectureDiagram::Service> &services,
                         const TextMeasure &measure, const QPointF &origin, double junctionSide,
                         double rowHeight, double gap);

ArchitectureDiagram::Side facingSide(const QRectF &box, const QRectF &other);

// Searches at most this many states per route before giving up.
inline constexpr qsizetype defaultRouteExpansionBudget = 20000;
// The states all routes of one diagram may search together, shared out evenly per edge but never
// below the minimum: a diagram of many edges stays quick, and routes the search gives up on take
// the five-point elbow.
inline constexpr qsizetype diagramRouteExpansionBudget = 60000;
inline constexpr qsizetype minimumRouteExpansionBudget = 30;

// An orthogonal route from start to goal that never runs through an obstacle's inside, or
// nothing when none is found within the expansion budget.
std::optional<QList<QPointF>> routeAroundBoxes(const QList<QRectF> &obstacles, const QPointF &start,
                                               const QPointF &goal,
                                               qsizetype expansionBudget = defaultRouteExpansionBudget);

// How far above the box centre the label and above the box bottom the icon text are centred.
std::pair<double, double> architectureIconOffsets();

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
