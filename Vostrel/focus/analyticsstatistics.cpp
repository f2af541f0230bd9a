#include "Vostrel/focus/analyticsstatistics.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/datetexts.h"

#include <algorithm>

namespace Vostrel {

QString AnalyticsStatistics::focusPerDayText() const
{
    return formatDurationCompact(focusPerDaySeconds());
}

AnalyticsStatistics AnalyticsStatistics::compute(const QList<FocusSegment *> &segments,
                                                 const QHash<QString, Task *> &tasks, Frequency frequency,
                                                 const Platform::Date &selectedDate,
                                                 const std::optional<QString> &listId, const Platform::Date &now,
                                                 const Platform::SharedCalendar &calendar)
{
    AnalyticsStatistics statistics;
    const PeriodBounds bounds = periodBounds(frequency, selectedDate, calendar);
    const Platform::Date cutOff = std::min(now, bounds.end);
    for (const FocusSegment *segment : segments) {
        if (!segment)
            continue;
        // A finished segment counts in full; only a running one stops at the cut-off.
        statistics.totalFocusSeconds += segment->durationInSeconds(cutOff);
    }
    statistics.elapsedDayCount = std::max(1, calendar.daysBetween(bounds.start, cutOff) + 1);

    const auto inPeriod = [&bounds](const Platform::Date &date) { return !(date < bounds.start) && !(bounds.end < date); };
    for (const Task *task : tasks) {
        if (!task || (listId && task->listId() != listId))
            continue;
        if (const std::optional<Platform::Date> closed = task->closedAt(); closed && inPeriod(*closed))
            ++statistics.completedTaskCount;
        if (inPeriod(task->createdAt()))
            ++statistics.createdTaskCount;
    }
    return statistics;
}

} // namespace Vostrel
