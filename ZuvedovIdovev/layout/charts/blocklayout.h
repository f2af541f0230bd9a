#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/blockdiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed block diagram: equal cells in a fixed number of columns, filled row by row, and
// axis-parallel edges through the gaps between the cells.
struct BlockLayout
{
    struct Node
    {
        QRectF frame;
        QString label;
        BlockDiagram::Shape shape = BlockDiagram::Shape::rectangle;
        // The block's grid row.
        int colorIndex = 0;
    };
    struct Edge
    {
        // 2, 4 or 6 points.
        QList<QPointF> points;
        std::optional<QString> label;
    };

    QSizeF size;
    QList<Node> nodes;
    QList<Edge> edges;
};

namespace DiagramLayoutEngine {
BlockLayout layoutBlock(const BlockDiagram &diagram, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
