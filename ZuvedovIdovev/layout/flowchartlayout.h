#pragma once

#include "ZuvedovIdovev/model/flowchart.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A laid-out flowchart: what drawers, checks and exporters read; they never lay out again.
// Coordinates are points from the top-left corner, y down; everything lies within `size`.
struct FlowchartLayout
{
    struct PlacedNode
    {
        QString id;
        QString label;
        Flowchart::NodeShape shape = Flowchart::NodeShape::rectangle;
        QRectF frame;
    };

    struct PlacedEdge
    {
        PlacedEdge() = default;
        // Without a polyline the route is the straight pair [start, end].
        PlacedEdge(QPointF start, QPointF end, std::optional<QList<QPointF>> points,
                   std::optional<QString> label, bool dashed, bool hasArrow, bool backArrow,
                   Flowchart::Edge::Head head, bool thick, bool invisible,
                   std::optional<QPointF> labelPoint)
            : start(start), end(end), points(points ? *points : QList<QPointF>{start, end}),
              label(std::move(label)), dashed(dashed), hasArrow(hasArrow), backArrow(backArrow),
              head(head), thick(thick), invisible(invisible), labelPoint(labelPoint)
        {
        }

        QPointF start;
        QPointF end;
        QList<QPointF> points;
        std::optional<QString> label;
        bool dashed = false;
        bool hasArrow = false;
        bool backArrow = false;
        Flowchart::Edge::Head head = Flowchart::Edge::Head::arrow;
        bool thick = false;
        bool invisible = false;
        std::optional<QPointF> labelPoint;
    };

    struct Container
    {
        QString id;
        QString label;
        QRectF frame;
        int depth = 0;
    };

    QSizeF size;
    QList<PlacedNode> nodes;  // model order; no layout-made nodes
    QList<PlacedEdge> edges;  // without subgraphs model edge i at index i; else scope by scope
    QList<Container> containers;
};

} // namespace ZuvedovIdovev
