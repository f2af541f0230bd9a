#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/sankeydiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A placed Sankey diagram: node bars in columns by the longest chain of flows into them, and one
// ribbon per flow as thick as its value.
struct SankeyLayout
{
    struct Node
    {
        QString label;
        QRectF rect;
        int colorIndex = 0;
        QPointF labelCenter;
    };
    struct Link
    {
        QPointF sourceTop;
        QPointF sourceBottom;
        QPointF targetTop;
        QPointF targetBottom;
        // The source node's position.
        int colorIndex = 0;
        // The ribbon's centre line, 2 or 4 points.
        QList<QPointF> route;
    };

    QSizeF size;
    QList<Node> nodes;
    QList<Link> links;
};

namespace DiagramLayoutEngine {
SankeyLayout layoutSankey(const QList<QString> &nodes, const QList<SankeyDiagram::Link> &links,
                          const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
