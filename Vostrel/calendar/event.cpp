#include "Vostrel/calendar/event.h"

#include <QtCore/QUuid>

namespace Vostrel {

Event::Event(Platform::CalendarEvent source, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_stored(m_source), m_draftId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

QString Event::id() const
{
    return m_source.eventIdentifier.isEmpty() ? m_draftId : m_source.eventIdentifier;
}

QString Event::systemOccurrenceKey(const Platform::CalendarEvent &event)
{
    return event.eventIdentifier + QLatin1Char('@') + QString::number(event.startDate.microsecondsSinceEpoch());
}

Event::~Event() = default;

void Event::setSource(const Platform::CalendarEvent &source)
{
    m_stored = source;
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

void Event::setTitle(const QString &title)
{
    if (m_source.title == title)
        return;
    m_source.title = title;
    Q_EMIT titleChanged();
}

void Event::setNotes(const QString &notes)
{
    if (m_source.notes == notes)
        return;
    m_source.notes = notes;
    Q_EMIT notesChanged();
}

void Event::setLocationText(const std::optional<QString> &location)
{
    if (m_source.location == location)
        return;
    m_source.location = location;
    Q_EMIT locationTextChanged();
}

void Event::setStartDate(const Platform::Date &date)
{
    if (m_source.startDate == date)
        return;
    m_source.startDate = date;
    Q_EMIT startDateChanged();
}

void Event::setEndDate(const Platform::Date &date)
{
    if (m_source.endDate == date)
        return;
    m_source.endDate = date;
    Q_EMIT endDateChanged();
}

void Event::setIsAllDay(bool allDay)
{
    if (m_source.isAllDay == allDay)
        return;
    m_source.isAllDay = allDay;
    Q_EMIT isAllDayChanged();
}

void Event::setCalendar(const std::optional<EventCalendar> &calendar)
{
    if (calendar)
        m_source.calendarIdentifier = calendar->id();
    if (m_calendar == calendar)
        return;
    m_calendar = calendar;
    Q_EMIT calendarChanged();
}

DataChangeEvent Event::changeValues() const
{
    DataChangeEvent values;
    values.title = m_source.title;
    values.startDate = m_source.startDate;
    values.endDate = m_source.endDate;
    values.isAllDay = m_source.isAllDay;
    values.notes = m_source.notes;
    values.location = m_source.location;
    if (m_calendar)
        values.calendarId = m_calendar->id();
    return values;
}

} // namespace Vostrel
