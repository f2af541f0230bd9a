#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/mindmap.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A placed mind map: a left-to-right tree, one column per depth, each leaf on its own row.
struct MindmapLayout
{
    struct Node
    {
        QString label;
        QRectF frame;
        int depth = 0;
        // The position of the node's top-level branch among the root's children.
        int colorIndex = 0;
        // The label as drawn, wrapped to the box; the box is one line pitch taller per line
        // after the first.
        QList<QString> lines = {};
    };
    struct Edge
    {
        QPointF from;
        QPointF to;
        int colorIndex = 0;
    };

    QSizeF size;
    // Distance between the centres of two lines of one wrapped label.
    double linePitch = 14;
    // Depth-first pre-order.
    QList<Node> nodes;
    // One per node below the root, in node order.
    QList<Edge> edges;
};

namespace DiagramLayoutEngine {
MindmapLayout layoutMindmap(const QString &rootLabel, const QList<MindmapNode> &rootChildren,
                            const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
