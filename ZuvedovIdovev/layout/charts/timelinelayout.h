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
        // The text as drawn, wrapped to the card; the card is one line pitch taller per line
        // after the first.
        QList<QString> lines = {};
    };
    struct Period
    {
        QString label;
        // Right anchor of the label's first line; further lines follow a line pitch apart.
        QPointF labelPoint;
        // Centre of the 8 x 8 marker on the spine.
        QPointF dot;
        QList<Event> events;
        // The label as drawn, wrapped to the label column.
        QList<QString> labelLines = {};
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
    // Distance between the centres of two lines of one wrapped text.
    double linePitch = 14;
    QList<Period> periods;
    QList<SectionBand> sections;
};

namespace DiagramLayoutEngine {
TimelineLayout layoutTimeline(const Timeline &timeline, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
