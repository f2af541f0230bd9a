// Calendar events laid out day by day for the items pages.

#include "Vostrel/navigation/taskmanager.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/store/datamanager.h"

#include <algorithm>

namespace Vostrel {

TaskManager::EventsByDay TaskManager::eventsByDay(const Platform::Date &from, const Platform::Date &to) const
{
    if (!showsEventsInItemCollections() || !m_dataManager || !(from < to))
        return {};
    Platform::CalendarStore *store = m_dataManager->calendarStore();
    if (!store)
        return {};
    auto fetched = store->events(from, to);
    if (!fetched)
        return {};
    // Every calendar counts as shown while none is chosen.
    const QList<EventCalendar> &visible = m_dataManager->visibleCalendars();
    QList<Platform::CalendarEvent> events;
    for (const Platform::CalendarEvent &event : *fetched) {
        const bool shown = visible.isEmpty() || std::any_of(visible.cbegin(), visible.cend(), [&](const EventCalendar &c) {
                               return c.id() == event.calendarIdentifier;
                           });
        if (shown)
            events.append(event);
    }
    return layOutEventsByDay(events, from, to);
}

TaskManager::EventsByDay TaskManager::eventsByDay(const Platform::Date &from) const
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    return eventsByDay(from, calendar.startOfDay(calendar.localDate(Platform::Date::now()).addDays(366)));
}

TaskManager::EventsByDay TaskManager::layOutEventsByDay(const QList<Platform::CalendarEvent> &events,
                                                        const Platform::Date &from, const Platform::Date &to,
                                                        const Platform::SharedCalendar &calendar)
{
    EventsByDay result;
    if (!(from < to))
        return result;
    const Platform::Date firstDay = calendar.startOfDay(from);
    const Platform::Date lastDay = calendar.startOfDay(to.addingSeconds(-1));
    for (const Platform::CalendarEvent &event : events) {
        const Platform::Date start = std::max(firstDay, calendar.startOfDay(event.startDate));
        const Platform::Date effectiveEnd = std::max(event.endDate.addingSeconds(-1), event.startDate);
        const Platform::Date last = std::min(lastDay, calendar.startOfDay(effectiveEnd));
        // Days are stepped in calendar days, so a day of 23 or 25 hours (or one that begins
        // at 01:00) still counts once.
        for (Platform::Date day = start; !(last < day);) {
            result[day].append(event);
            const Platform::Date next = calendar.startOfDay(calendar.localDate(day).addDays(1));
            if (!(day < next))
                break;
            day = next;
        }
    }
    for (auto &day : result) {
        std::stable_sort(day.begin(), day.end(), [](const Platform::CalendarEvent &a, const Platform::CalendarEvent &b) {
            if (a.isAllDay != b.isAllDay)
                return a.isAllDay;
            return a.startDate < b.startDate;
        });
    }
    return result;
}

QList<Platform::Date> TaskManager::days(const Platform::Date &from, int count, const Platform::SharedCalendar &calendar)
{
    QList<Platform::Date> result;
    const QDate first = calendar.localDate(from);
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(i);
        if (day.isValid())
            result.append(calendar.startOfDay(day));
    }
    return result;
}

void TaskManager::showEventInCalendar(const Platform::CalendarEvent &)
{
    // Selecting the event on the calendar page is the calendar manager's part.
    if (m_navigationManager)
        m_navigationManager->setCurrentPage(NavigationPage::calendar());
}

} // namespace Vostrel
