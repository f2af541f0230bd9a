// Reading calendar events for the calendar page and the task manager.

#include "Vostrel/calendar/event.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/storelogging.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTimer>

namespace Vostrel {

QList<Platform::CalendarEvent> DataManager::calendarStoreEvents(const Platform::Date &start,
                                                                const Platform::Date &end) const
{
    if (!m_calendarStore || end <= start)
        return {};
    auto stored = m_calendarStore->events(start, end);
    if (!stored) {
        qCWarning(lcStore) << "calendar events could not be read:" << stored.error().message;
        return {};
    }
    // No calendar chosen as visible means every calendar is shown.
    if (m_visibleCalendars.isEmpty())
        return *stored;
    QSet<QString> visible;
    for (const EventCalendar &calendar : m_visibleCalendars)
        visible.insert(calendar.id());
    QList<Platform::CalendarEvent> shown;
    shown.reserve(stored->size());
    for (Platform::CalendarEvent &event : *stored) {
        if (visible.contains(event.calendarIdentifier))
            shown.append(std::move(event));
    }
    return shown;
}

QList<std::shared_ptr<Event>> DataManager::fetchEvents(const Platform::Date &start, const Platform::Date &end) const
{
    QList<std::shared_ptr<Event>> events;
    const QList<Platform::CalendarEvent> stored = calendarStoreEvents(start, end);
    events.reserve(stored.size());
    for (const Platform::CalendarEvent &source : stored) {
        auto event = std::make_shared<Event>(source);
        resolveEventCalendar(*event);
        events.append(std::move(event));
    }
    return events;
}

void DataManager::loadCalendarStoreEvents(const Platform::Date &start, const Platform::Date &end,
                                          std::function<void(const QList<Platform::CalendarEvent> &)> completion)
{
    QTimer::singleShot(0, this, [self = QPointer<DataManager>(this), start, end, completion = std::move(completion)] {
        if (self && completion)
            completion(self->calendarStoreEvents(start, end));
    });
}

} // namespace Vostrel
