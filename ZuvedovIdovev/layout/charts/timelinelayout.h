#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/timeline.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed timeline: a vertical spine, period labels left of it, event boxes right of it, and
// section bands behind runs of periods.
struct TimelineLayout
{
    struct Event
    {
        QString text;
        QRectF frame;
        int colorIndex = 0;
    };
    struct Period
    {
        QString label;
        // Right anchor of the label.
        QPointF labelPoint;
        // Centre of the 8 x 8 marker on the spine.
        QPointF dot;
        QList<Event> events;
    };
    struct SectionBand
    {
        QString name;
        QRectF frame;
        int colorIndex = 0;
    };

    QSizeF size;
    std::optional<QString> title;
    double spineX = 0;
    double spineTop = 0;
    double spineBottom = 0;
    QList<Period> periods;
    QList<SectionBand> sections;
};

namespace DiagramLayoutEngine {
TimelineLayout layoutTimeline(const Timeline &timeline, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
