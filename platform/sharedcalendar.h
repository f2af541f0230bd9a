#pragma once

#include "platform/date.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

namespace Platform {

// The application-wide Gregorian calendar of the user's locale and time zone, fixed at
// first use. Day starts, day steps and week and month starts are taken here so that every
// view agrees on what "today" and "this week" are.
class SharedCalendar
{
public:
    SharedCalendar(QTimeZone zone, Qt::DayOfWeek firstWeekday, QLocale locale);

    QTimeZone timeZone() const { return m_zone; }
    Qt::DayOfWeek firstWeekday() const { return m_firstWeekday; }
    QLocale locale() const { return m_locale; }
    bool uses24HourClock() const;

    QDate localDate(const Date &date) const;          // the calendar day `date` falls on
    QDateTime localDateTime(const Date &date) const;  // the wall time in this calendar's zone
    Date startOfDay(const Date &date) const;
    Date startOfDay(const QDate &day) const;
    Date endOfDay(const Date &date) const;            // 23:59:59, the last whole second of the day
    Date addingDays(const Date &date, int days) const; // keeps wall time across DST
    int daysBetween(const Date &from, const Date &to) const; // whole days between day starts
    bool isSameDay(const Date &a, const Date &b) const;
    bool isDateInToday(const Date &date) const;
    bool isDateInYesterday(const Date &date) const;
    bool isDateInTomorrow(const Date &date) const;
    Date startOfWeek(const Date &date) const;
    Date startOfMonth(const Date &date) const;
    Date startOfYear(const Date &date) const;
    // Wall time in this zone to a point in time: the earlier one in a DST overlap; a time
    // skipped by a DST gap is moved forward by the length of the gap (02:30 -> 03:30).
    Date fromLocal(const QDate &day, const QTime &time) const;

private:
    QTimeZone m_zone;
    Qt::DayOfWeek m_firstWeekday;
    QLocale m_locale;
};

// Made once from the system time zone and QLocale() at first use.
const SharedCalendar &sharedCalendar();

} // namespace Platform
