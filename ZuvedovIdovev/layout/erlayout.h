#pragma once

#include "ZuvedovIdovev/model/erdiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A laid-out entity-relationship diagram: one box per entity, one route per relationship with
// both ends laid out, from the first entity to the second.
struct ERLayout
{
    struct Box
    {
        QString name;
        QList<ERDiagram::Attribute> attributes;
        QRectF frame;
        double nameHeight = 0;
        double rowHeight = 0;
    };

    struct Edge
    {
        QPointF start;
        QPointF end;
        QList<QPointF> points;
        ERDiagram::Cardinality fromCard = ERDiagram::Cardinality::one;
        ERDiagram::Cardinality toCard = ERDiagram::Cardinality::one;
        QString label;
        bool identifying = true;
        std::optional<QPointF> labelAnchor;
    };

    QSizeF size;
    QList<Box> boxes;
    QList<Edge> edges;
};

} // namespace ZuvedovIdovev
