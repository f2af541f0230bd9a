#include "platform/sharedcalendar.h"

#include <QtCore/QTime>

namespace Platform {

SharedCalendar::SharedCalendar(QTimeZone zone, Qt::DayOfWeek firstWeekday, QLocale locale)
    : m_zone(std::move(zone)), m_firstWeekday(firstWeekday), m_locale(std::move(locale))
{
}

bool SharedCalendar::uses24HourClock() const
{
    const QString format = m_locale.timeFormat(QLocale::ShortFormat);
    return !format.contains(u'a', Qt::CaseInsensitive);
}

QDateTime SharedCalendar::localDateTime(const Date &date) const
{
    return date.toQDateTime().toTimeZone(m_zone);
}

QDate SharedCalendar::localDate(const Date &date) const
{
    return localDateTime(date).date();
}

Date SharedCalendar::fromLocal(const QDate &day, const QTime &time) const
{
    if (!day.isValid() || !time.isValid())
        return Date();
    QDateTime wall(day, time, m_zone);
    if (!wall.isValid()) {
        // A wall time skipped by a DST change: take the first valid time after it.
        for (int minutes = 1; minutes <= 24 * 60 && !wall.isValid(); ++minutes)
            wall = QDateTime(day, time.addSecs(minutes * 60), m_zone);
        if (!wall.isValid())
            return Date();
    }
    // In an overlap Qt may pick either occurrence; take the earlier one.
    const QDateTime earlier = wall.addSecs(-3600);
    if (earlier.isValid() && earlier.toTimeZone(m_zone).date() == day && earlier.toTimeZone(m_zone).time() == time)
        wall = earlier;
    return Date::fromQDateTime(wall);
}

Date SharedCalendar::startOfDay(const QDate &day) const
{
    if (!day.isValid())
        return Date();
    return Date::fromQDateTime(day.startOfDay(m_zone));
}

Date SharedCalendar::startOfDay(const Date &date) const
{
    return startOfDay(localDate(date));
}

Date SharedCalendar::endOfDay(const Date &date) const
{
    return startOfDay(localDate(date).addDays(1)).addingMicroseconds(-1);
}

Date SharedCalendar::addingDays(const Date &date, int days) const
{
    const QDateTime wall = localDateTime(date);
    const QTime time = wall.time();
    // Keep the microseconds below the millisecond that QDateTime drops.
    const qint64 subMillis = date.microsecondsSinceEpoch() - Date::fromQDateTime(date.toQDateTime()).microsecondsSinceEpoch();
    return fromLocal(wall.date().addDays(days), time).addingMicroseconds(subMillis);
}

int SharedCalendar::daysBetween(const Date &from, const Date &to) const
{
    return int(localDate(from).daysTo(localDate(to)));
}

bool SharedCalendar::isSameDay(const Date &a, const Date &b) const
{
    return localDate(a) == localDate(b);
}

bool SharedCalendar::isDateInToday(const Date &date) const
{
    return localDate(date) == localDate(Date::now());
}

bool SharedCalendar::isDateInYesterday(const Date &date) const
{
    return localDate(date) == localDate(Date::now()).addDays(-1);
}

bool SharedCalendar::isDateInTomorrow(const Date &date) const
{
    return localDate(date) == localDate(Date::now()).addDays(1);
}

Date SharedCalendar::startOfWeek(const Date &date) const
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return date;
    const int back = (day.dayOfWeek() - int(m_firstWeekday) + 7) % 7;
    return startOfDay(day.addDays(-back));
}

Date SharedCalendar::startOfMonth(const Date &date) const
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return date;
    return startOfDay(QDate(day.year(), day.month(), 1));
}

Date SharedCalendar::startOfYear(const Date &date) const
{
    const QDate day = localDate(date);
    if (!day.isValid())
        return date;
    return startOfDay(QDate(day.year(), 1, 1));
}

const SharedCalendar &sharedCalendar()
{
    static const SharedCalendar calendar(QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek(), QLocale());
    return calendar;
}

} // namespace Platform
