#pragma once

#include "ZuvedovIdovev/model/classdiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A laid-out class diagram: one box per class, one route per relation with both ends laid out.
struct ClassLayout
{
    struct Box
    {
        QString name;  // the id relations use
        QString label; // the title shown, generic parameter included
        QList<QString> attributes;
        QList<QString> methods;
        QRectF frame;
        double nameHeight = 0;
        double rowHeight = 0;
    };

    struct Edge
    {
        QPointF start;
        QPointF end;
        QList<QPointF> points;
        ClassDiagram::RelationKind kind = ClassDiagram::RelationKind::association;
        std::optional<QString> label;
        std::optional<QPointF> labelAnchor;
    };

    QSizeF size;
    QList<Box> boxes;
    QList<Edge> edges;
};

} // namespace ZuvedovIdovev
