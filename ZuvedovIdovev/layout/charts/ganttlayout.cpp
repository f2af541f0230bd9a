#include "ZuvedovIdovev/layout/charts/ganttlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ZuvedovIdovev::DiagramLayoutEngine {

namespace {

// A whole number of days as text, without converting to an integer type.
QString dayText(double day)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", day);
    return QString::fromLatin1(buffer);
}

} // namespace

GanttLayout layoutGantt(const GanttChart &chart, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double top = chart.title ? 24 * s + 14 : 14;
    const double rowHeight = 24 * s;
    GanttLayout layout;
    layout.title = chart.title;

    double base = 60;
    if (!chart.tasks.isEmpty()) {
        base = 40;
        for (const GanttChart::Task &task : chart.tasks)
            base = std::max(base, measure(task.label, 10.5).width());
    }
    const double gutter = std::min(base, 180 * s) + 14 + 10;
    layout.labelGutter = gutter;

    double span = 1;
    if (!chart.tasks.isEmpty()) {
        double largestEnd = -INFINITY;
        for (const GanttChart::Task &task : chart.tasks)
            largestEnd = std::max(largestEnd, task.start + task.length);
        // A span that is not a number counts as the shortest one.
        span = largestEnd > 1 && std::isfinite(largestEnd) ? largestEnd : 1;
    }
    const double unit = span <= 1 ? 36 : std::clamp(360 / span, 3.0, 36.0);
    const double axisWidth = unit * span;

    const double count = double(chart.tasks.size());
    for (qsizetype i = 0; i < chart.tasks.size(); ++i) {
        const GanttChart::Task &task = chart.tasks[i];
        const double rowTop = top + double(i) * rowHeight;
        GanttLayout::Bar bar;
        bar.label = task.label;
        const double y = rowTop + (rowHeight - 14) / 2;
        if (task.isMilestone)
            bar.frame = QRectF(gutter + task.start * unit - 7, y, 14, 14);
        else
            bar.frame = QRectF(gutter + task.start * unit, y, std::max(task.length * unit, 3.0), 14);
        bar.labelPoint = {gutter - 8, rowTop + rowHeight / 2};
        bar.isMilestone = task.isMilestone;
        bar.status = task.status;
        layout.bars.append(bar);
    }

    for (qsizetype first = 0; first < chart.tasks.size();) {
        qsizetype end = first + 1;
        const QString &name = chart.tasks[first].section;
        while (end < chart.tasks.size() && chart.tasks[end].section == name)
            ++end;
        if (!name.isEmpty()) {
            const qsizetype listed = chart.sections.indexOf(name);
            layout.sections.append({name,
                                    QRectF(14, top + double(first) * rowHeight,
                                           gutter - 14 + axisWidth, double(end - first) * rowHeight),
                                    listed < 0 ? 0 : int(listed)});
        }
        first = end;
    }

    // Halves round away from zero, as std::round does.
    const double step = std::max(std::round(span / 4), 1.0);
    for (double index = 0;; ++index) {
        const double day = index * step;
        if (day > span)
            break;
        layout.ticks.append({gutter + day * unit, dayText(day), top, top + rowHeight * count});
    }

    layout.size = {axisWidth + gutter + 14, top + rowHeight * count + 18 * s + 14};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
