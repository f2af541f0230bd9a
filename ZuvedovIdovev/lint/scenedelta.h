#pragma once

#include "ZuvedovIdovev/scene/diagramscene.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// How the geometry of one diagram moved between two layouts.
struct SceneDelta
{
    struct Move
    {
        QString id;
        QPointF delta; // later centre minus earlier centre
    };

    QList<Move> movedNodes;
    QList<QString> addedNodes;
    QList<QString> removedNodes;
    qint64 reroutedEdges = 0;
    QSizeF sizeBefore;
    QSizeF sizeAfter;

    // Nodes are matched by id and by occurrence: the second node with an id in one scene is
    // compared with the second node with that id in the other ("id#2" in the lists). A tolerance
    // below 0 (or not a number) counts as 0.
    static SceneDelta between(const DiagramScene &before, const DiagramScene &after,
                              double tolerance = 0.5);
    bool isEmpty() const;
    // "+2 nodes · -1 nodes · 3 nodes moved (max 40pt) · canvas 400×300→420×300", or
    // "no scene change".
    QString summary() const;
};

} // namespace ZuvedovIdovev
