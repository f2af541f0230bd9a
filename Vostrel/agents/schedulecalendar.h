#pragma once

#include "platform/date.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <optional>

namespace Vostrel {

// The Gregorian calendar a routine schedule is read in: a time zone and the locale its texts
// use. Given to the schedule code explicitly, so that tests choose the zone.
struct ScheduleCalendar
{
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QLocale locale;

    // The calendar of a trigger's zone identifier; the current zone when no zone has it.
    static ScheduleCalendar forIdentifier(const QString &identifier, const QLocale &locale = QLocale(),
                                          const QTimeZone &current = QTimeZone::systemTimeZone());

    QDate localDate(const Platform::Date &date) const;
    // The moment of a wall time on `day`: the first of two when the clock repeats it, the
    // first existing time after it when the clock skips it.
    std::optional<Platform::Date> date(const QDate &day, int hour, int minute) const;
};

} // namespace Vostrel
