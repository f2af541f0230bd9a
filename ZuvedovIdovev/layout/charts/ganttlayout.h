#pragma once

#include "ZuvedovIdovev/layout/charts/chartsupport.h"
#include "ZuvedovIdovev/model/ganttchart.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A placed Gantt chart: a label gutter, one bar per task on a day axis, section bands and ticks.
struct GanttLayout
{
    struct Bar
    {
        QString label;
        // The bar; for a milestone the box of its marker.
        QRectF frame;
        // Right anchor of the label.
        QPointF labelPoint;
        bool isMilestone = false;
        GanttChart::Status status = GanttChart::Status::normal;
    };
    struct SectionBand
    {
        QString name;
        QRectF frame;
        int colorIndex = 0;
    };
    struct Tick
    {
        double x = 0;
        // Days from the chart's origin.
        QString label;
        double top = 0;
        double bottom = 0;
    };

    QSizeF size;
    std::optional<QString> title;
    double labelGutter = 0;
    QList<Bar> bars;
    QList<SectionBand> sections;
    QList<Tick> ticks;
};

namespace DiagramLayoutEngine {
GanttLayout layoutGantt(const GanttChart &chart, const TextMeasure &measure);
} // namespace DiagramLayoutEngine

} // namespace ZuvedovIdovev
