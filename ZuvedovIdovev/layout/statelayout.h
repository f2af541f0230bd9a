#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A laid-out state diagram. Composite states are containers, not nodes.
struct StateLayout
{
    enum class NodeKind { simple, start, end, choice, fork, join };

    struct Node
    {
        QString id;
        QString label;
        NodeKind kind = NodeKind::simple;
        QRectF frame;
    };

    struct Container
    {
        QString label;
        QRectF frame;
        double titleHeight = 0;  // the title band at the top of the frame
        int depth = 0;           // 0 at the top level
    };

    struct Edge
    {
        QPointF start;
        QPointF end;
        QList<QPointF> points;
        std::optional<QString> label;
        std::optional<QPointF> labelAnchor;
    };

    QSizeF size;
    QList<Node> nodes;
    QList<Container> containers;  // an enclosing composite before the ones inside it
    QList<Edge> edges;            // transitions whose two ends were laid out, in model order
};

} // namespace ZuvedovIdovev
