#pragma once

#include "Vostrel/values/frequency.h"
#include "platform/date.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class FocusSegment;
class Task;

// The statistic cards of the analytics page for one period, computed in one pass: the view
// computes them once per redraw (once a second while a segment runs) and reads every card
// from the result, instead of walking the segments or the tasks per card.
struct AnalyticsStatistics
{
    qint64 totalFocusSeconds = 0;   // running segments cut at the earlier of now and the period end
    int elapsedDayCount = 1;        // days from the period start to that cut-off, plus one; at least 1
    int completedTaskCount = 0;     // tasks closed inside the period
    int createdTaskCount = 0;       // tasks created inside the period

    // Whole seconds per elapsed day (integer division).
    qint64 focusPerDaySeconds() const { return totalFocusSeconds / elapsedDayCount; }
    // The compact text of focusPerDaySeconds ("0m", "1h", "2h5m").
    QString focusPerDayText() const;

    // `segments`: the period's segments, already narrowed to the list selection; `tasks`: the
    // data manager's task cache; `listId`: the selected list, none for all. Both bounds of the
    // period count as inside it; with a list, tasks without a list count for nothing.
    static AnalyticsStatistics compute(const QList<FocusSegment *> &segments, const QHash<QString, Task *> &tasks,
                                       Frequency frequency, const Platform::Date &selectedDate,
                                       const std::optional<QString> &listId, const Platform::Date &now,
                                       const Platform::SharedCalendar &calendar = Platform::sharedCalendar());
};

} // namespace Vostrel
