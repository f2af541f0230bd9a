#pragma once

#include "platform/calendarstore.h"

#include <QtCore/QString>

namespace Vostrel {

// A calendar of the calendar store as the application lists and chooses it. Two values are
// the same calendar when their store identifiers are equal.
class EventCalendar
{
public:
    explicit EventCalendar(Platform::StoredCalendar calendar) : m_calendar(std::move(calendar)) {}

    QString id() const { return m_calendar.identifier; }
    QString title() const { return m_calendar.title; }
    const Platform::StoredCalendar &storeCalendar() const { return m_calendar; }

    bool operator==(const EventCalendar &other) const { return id() == other.id(); }

private:
    Platform::StoredCalendar m_calendar;
};

inline size_t qHash(const EventCalendar &calendar, size_t seed = 0) noexcept
{
    return ::qHash(calendar.id(), seed);
}

} // namespace Vostrel
