#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/eventmodelingdiagram.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A placed event model: swim lanes by kind of element, columns in time order (elements of one
// time frame share one while their lanes and connectors allow), one box per element and a
// connector from each element to the next in time order.
struct EventModelingLayout
{
    struct Lane
    {
        QString name;
        QRectF band;
    };
    struct Frame
    {
        QString entity;
        // "ui", "command", "readmodel", "event" or "processor".
        QString kind;
        QRectF frame;
        int colorIndex = 0;
    };

    QSizeF size;
    QList<Lane> lanes;
    QList<Frame> frames;
    QList<QList<QPointF>> connectors;
};

namespace DiagramLayoutEngine {
EventModelingLayout layoutEventModeling(const QList<EventModelingDiagram::Frame> &frames,
                                        const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
