#pragma once

#include "platform/date.h"

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <chrono>
#include <optional>

// The texts every view shows for days, times, time ranges, deadlines and durations, and the
// period helpers around them. Texts are English; only month and weekday names and the choice
// of a 12- or 24-hour clock follow the locale passed in (the current locale by default).
//
// Two calendars are involved: the application calendar (Platform::sharedCalendar(), fixed at
// first use) gives the start of today and the periods; the current calendar (system time zone
// and the locale's first weekday, read afresh on every call) decides yesterday, today,
// tomorrow, the current week and year, and counts days. "Now" is Platform::Date::now().
namespace Vostrel {

// Whether the locale writes times on a 12-hour clock: its short time format carries an AM/PM
// mark.
bool localeUses12HourClock(const QLocale &locale = QLocale());

// The day label. Short style: "Yesterday", "Today", "Tomorrow"; a later day of this week is
// its short weekday name ("Fri"); another day is "Fri, 5 Sept" (with weekday) or "5 Sept";
// a day outside this week in another year is "5 Sept 2024". Long style: "Today - 5 September"
// for today; other days "Friday, 5 September" / "5 September" / "5 September 2024". With the
// time, " at " and the 24-hour "HH:mm" follow, whatever the locale's clock.
QString dayText(const Platform::Date &date, bool withTime = false, bool longStyle = false,
                bool withWeekday = true, const QLocale &locale = QLocale());

// The label of a dated section: the relative word for yesterday, today and tomorrow, the full
// weekday name for a later day of this week, else the short day label with weekday.
QString upcomingDayText(const Platform::Date &date, const QLocale &locale = QLocale());

// The hour on the 12-hour dial without a mark, with minutes only off the hour: "9", "9:30".
QString hourText(const Platform::Date &date);

// The time of day: "9AM", "9:30PM" on a 12-hour clock, "21:30" on a 24-hour clock.
QString timeText(const Platform::Date &date, const QLocale &locale = QLocale());

// "09:00 – 11:00"; on a 12-hour clock "9 – 11AM" when both share the mark, else
// "11AM – 1:30PM".
QString timeRangeText(const Platform::Date &start, const Platform::Date &end,
                      const QLocale &locale = QLocale());

// The schedule label of a dated item. With a time: the time (or the range to the end of the
// duration when it lasts a whole second or more), preceded by the day label and " · " when
// the day is shown. Without a time: nothing unless the day is shown, else the day label,
// followed by " · " and the compact duration when there is one.
std::optional<QString> scheduleText(const Platform::Date &date, bool hasTime,
                                    std::optional<std::chrono::duration<double>> duration,
                                    bool showsDay, const QLocale &locale = QLocale());

// Calendar days from today to the date's day: "0 day left", "1 day left", "3 days left",
// "1 day ago", "2 days ago".
QString daysLeftText(const Platform::Date &date);

// The pattern (for QLocale::toString) of a short date and time: the locale's hour and minute
// for a date that is today, else abbreviated month, day, hour and minute in the locale's
// order ("d MMM, HH:mm", "MMM d, h:mm AP").
QString shortDateTimeStyle(const Platform::Date &date, const QLocale &locale = QLocale());

// Whole seconds of a length of time, truncated toward zero; not-a-number gives 0 and
// endless lengths the nearest representable count.
qint64 wholeSeconds(std::chrono::duration<double> duration);

// "45m", "1h", "1h30m": minutes below an hour, hours on the hour (stray seconds dropped),
// else hours and minutes, without spaces.
QString formatDurationCompact(qint64 seconds);

// "1 hour 30 minutes", "2 hours 1 minute", "0 minutes": whole hours and minutes in words.
QString formatDurationLong(std::chrono::duration<double> duration);
inline QString durationReadableText(std::chrono::duration<double> duration)
{
    return formatDurationLong(duration);
}

// "05:07" below an hour, "01:05:07" from an hour on.
QString formatDurationClock(qint64 seconds);

// Reads the loose date texts that imports and tools bring: "2025-03-05T14:05:00",
// "2025-03-05T14:05:00.250", "2025-03-05 14:05:00" and "2025-03-05" as local time in the
// system time zone, and times with a zone ("Z", "+01:00", "+0100", any fraction) as
// ISO 8601. Anything else, including impossible days or times, gives nothing.
std::optional<Platform::Date> parseFlexibleDate(QStringView text);

// The calendar fields a period start is built from.
enum class CalendarComponent { year, month, yearForWeekOfYear, weekOfYear };

// The first instant of the period named by two components in the application calendar: year
// and month give the month's start, year-for-week-of-year and week-of-year the week's, the
// year alone (given twice) the year's. Other pairs name no period: the date comes back.
Platform::Date startOfPeriod(const Platform::Date &date, CalendarComponent first,
                             CalendarComponent second);

// The last whole second of the date's day (23:59:59) in the application calendar.
Platform::Date endOfDay(const Platform::Date &date);

// The first day shown in a month grid: the start of the day that begins the week holding
// the first of the date's month, under the application calendar's first weekday.
Platform::Date monthGridStart(const Platform::Date &date);

} // namespace Vostrel
