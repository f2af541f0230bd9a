#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/wardleymap.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace ZuvedovIdovev {

// A placed Wardley map: components on a fixed plot, links and evolution arrows between them, and
// each name label beside its point where it collides least.
struct WardleyLayout
{
    struct Node
    {
        QString name;
        QPointF center;
        bool isAnchor = false;
        bool inertia = false;
        // "build", "buy", "outsource" or "market".
        std::optional<QString> decorator;
        QRectF labelFrame;
    };
    struct Link
    {
        QPointF from;
        QPointF to;
        bool isFlow = false;
    };
    struct Evolve
    {
        QPointF from;
        QPointF to;
    };
    struct Note
    {
        QString text;
        QPointF center;
    };

    QSizeF size;
    std::optional<QString> title;
    QRectF plotFrame;
    // Left edge and name of each evolution stage.
    QList<std::pair<double, QString>> bands;
    QList<Node> nodes;
    QList<Link> links;
    QList<Evolve> evolves;
    QList<Note> notes;
};

namespace DiagramLayoutEngine {
WardleyLayout layoutWardley(const WardleyMap &map, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
