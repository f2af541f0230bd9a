#pragma once

#include "Vostrel/calendar/eventcalendar.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>

class QAction;

namespace Vostrel {

// A calendar in a menu or picker: its title exactly as given, after a dot in its colour.
class CalendarLabel
{
public:
    explicit CalendarLabel(const EventCalendar &calendar) : m_calendar(calendar) {}

    QString title() const { return m_calendar.title(); }
    // The calendar's colour; grey when it has none that can be read.
    QColor color() const;
    QIcon dot() const;
    // Labels `action`; call again when the calendar changes.
    void apply(QAction *action) const;

private:
    EventCalendar m_calendar;
};

} // namespace Vostrel
