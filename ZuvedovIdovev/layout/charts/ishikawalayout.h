#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/ishikawadiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A placed fishbone diagram: a spine ending in the problem's box, slanted ribs alternately above
// and below it, and one short twig per sub-cause.
struct IshikawaLayout
{
    struct Twig
    {
        QPointF from;
        QPointF to;
        QString label;
        QPointF labelCenter;
    };
    struct Rib
    {
        QString label;
        // Where the rib meets the spine.
        QPointF from;
        QPointF to;
        QPointF labelCenter;
        bool above = false;
        int colorIndex = 0;
        QList<Twig> twigs;
    };

    QSizeF size;
    QPointF spineStart;
    QPointF spineEnd;
    QRectF headFrame;
    QString problem;
    // The ribs above the spine, then those below.
    QList<Rib> ribs;
};

namespace DiagramLayoutEngine {
IshikawaLayout layoutIshikawa(const IshikawaDiagram &diagram, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
