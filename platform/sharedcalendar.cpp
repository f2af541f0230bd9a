#include "platform/sharedcalendar.h"

#include <QtCore/QTime>

#include <optional>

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
    // QDateTime picks the later occurrence of a repeated hour, so the offsets are tried here.
    constexpr qint64 kDayMs = 86'400'000;
    const qint64 naive = QDateTime(day, time, QTimeZone::utc()).toMSecsSinceEpoch();
    const auto offsetAt = [this](qint64 utcMs) {
        return qint64(m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()))) * 1000;
    };
    const qint64 offsetBefore = offsetAt(naive - kDayMs);
    std::optional<qint64> best;
    for (const qint64 offset : {offsetBefore, offsetAt(naive), offsetAt(naive + kDayMs)}) {
        const qint64 utc = naive - offset;
        if (offsetAt(utc) == offset && (!best || utc < *best))
            best = utc;
    }
    // A wall time skipped by a forward change moves on by the length of the gap.
    const qint64 utc = best ? *best : naive - offsetBefore;
    return Date::fromMicrosecondsSinceEpoch(utc * 1000);
}

Date SharedCalendar::startOfDay(const QDate &day) const
{
    return fromLocal(day, QTime(0, 0));
}

Date SharedCalendar::startOfDay(const Date &date) const
{
    return startOfDay(localDate(date));
}

Date SharedCalendar::endOfDay(const Date &date) const
{
    return startOfDay(localDate(date).addDays(1)).addingMicroseconds(-1'000'000);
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
