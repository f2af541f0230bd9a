#pragma once

#include "ZuvedovIdovev/model/cynefindiagram.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed Cynefin framework: four domains in a 2 x 2 grid, the confusion domain as a circle
// over the middle when it has items, and short labelled transitions.
struct CynefinLayout
{
    struct Item
    {
        QString text;
        QPointF center;
    };
    struct Quadrant
    {
        // The domain's name in lower case.
        QString domain;
        QString name;
        QString heuristic;
        QRectF frame;
        // The grid position (0 to 3), 4 for the centre.
        int colorIndex = 0;
        QList<Item> items;
    };
    struct Transition
    {
        QPointF from;
        QPointF to;
        std::optional<QString> label;
        QPointF labelCenter;
    };

    QSizeF size;
    std::optional<QString> title;
    // Complex, complicated, chaotic, clear.
    QList<Quadrant> quadrants;
    std::optional<Quadrant> center;
    double centerRadius = 0;
    QList<Transition> transitions;
};

namespace DiagramLayoutEngine {

CynefinLayout layoutCynefin(const std::optional<QString> &title,
                            const QMap<CynefinDiagram::Domain, QList<QString>> &items,
                            const QList<CynefinDiagram::Transition> &transitions);
double cynefinScale();

} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
