#include "Vostrel/calendar/eventcalendar.h"

#include <algorithm>

namespace Vostrel {

bool EventCalendar::isSourceOrderedBefore(const QString &a, const QString &b)
{
    const auto rank = [](const QString &title) {
        if (title == u"iCloud")
            return 0;
        return title == u"Other" ? 2 : 1;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    // Plain, case-sensitive comparison of UTF-16 code units, greater first.
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

QList<EventCalendar> EventCalendar::groupedBySource(const QList<EventCalendar> &calendars)
{
    QList<EventCalendar> grouped = calendars;
    std::stable_sort(grouped.begin(), grouped.end(), [](const EventCalendar &a, const EventCalendar &b) {
        return isSourceOrderedBefore(a.sourceDisplayTitle(), b.sourceDisplayTitle());
    });
    return grouped;
}

} // namespace Vostrel
