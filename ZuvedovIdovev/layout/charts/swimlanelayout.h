#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/swimlanediagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed swimlane diagram: horizontal lanes stacked top to bottom, columns from a layering of
// the whole graph shared by all lanes, and orthogonal edges.
struct SwimlaneLayout
{
    struct Lane
    {
        QString label;
        QRectF band;
    };
    struct Node
    {
        QString id;
        QString label;
        Flowchart::NodeShape shape = Flowchart::NodeShape::rectangle;
        QRectF frame;
    };
    struct Edge
    {
        // 2, 4 or 6 points.
        QList<QPointF> points;
        std::optional<QString> label;
        bool dashed = false;
        // Present exactly when the edge has a label.
        std::optional<QPointF> labelCenter;
    };

    QSizeF size;
    QList<Lane> lanes;
    // Lane by lane, then column by column, then row by row.
    QList<Node> nodes;
    QList<Edge> edges;
};

namespace DiagramLayoutEngine {
SwimlaneLayout layoutSwimlane(const QList<SwimlaneDiagram::Lane> &lanes,
                              const QList<SwimlaneDiagram::Node> &nodes,
                              const QList<SwimlaneDiagram::Edge> &edges, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
