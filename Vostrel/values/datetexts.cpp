#include "Vostrel/values/datetexts.h"

#include "platform/sharedcalendar.h"

#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <cmath>
#include <limits>

namespace Vostrel {

using Platform::Date;

namespace {

// The user's calendar as it stands at this call: the system time zone and the locale's first
// weekday, unlike the application calendar, which keeps what it found at first use.
Platform::SharedCalendar currentCalendar(const QLocale &locale)
{
    return Platform::SharedCalendar(QTimeZone::systemTimeZone(), locale.firstDayOfWeek(), locale);
}

QString formatted(const Platform::SharedCalendar &calendar, const Date &date,
                  const QString &pattern, const QLocale &locale)
{
    return locale.toString(calendar.localDateTime(date), pattern);
}

QDate weekStart(const QDate &day, Qt::DayOfWeek firstWeekday)
{
    return day.addDays(-((day.dayOfWeek() - int(firstWeekday) + 7) % 7));
}

// Same week and same week-based year: a day a year away that happens to carry the same week
// number is not "this week".
bool isInCurrentWeek(const Platform::SharedCalendar &calendar, const QDate &day, const QDate &today)
{
    return weekStart(day, calendar.firstWeekday()) == weekStart(today, calendar.firstWeekday());
}

std::optional<QString> relativeDayWord(const QDate &day, const QDate &today)
{
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(1))
        return QStringLiteral("Tomorrow");
    return std::nullopt;
}

QString amPmMark(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, QStringLiteral("aP"));
}

bool readDigits(QStringView text, qsizetype from, qsizetype count, int &value)
{
    if (from + count > text.size())
        return false;
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

// "yyyy-MM-dd", "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd'T'HH:mm:ss.SSS".
std::optional<Date> parseLocalDateText(QStringView text)
{
    if (text.size() != 10 && text.size() != 19 && text.size() != 23)
        return std::nullopt;
    int year = 0, month = 0, dayOfMonth = 0;
    if (!readDigits(text, 0, 4, year) || text.at(4) != QLatin1Char('-')
        || !readDigits(text, 5, 2, month) || text.at(7) != QLatin1Char('-')
        || !readDigits(text, 8, 2, dayOfMonth))
        return std::nullopt;
    const QDate day(year, month, dayOfMonth);
    if (!day.isValid())
        return std::nullopt;

    QTime time(0, 0);
    if (text.size() > 10) {
        const QChar separator = text.at(10);
        const bool withT = separator == QLatin1Char('T');
        if (!withT && separator != QLatin1Char(' '))
            return std::nullopt;
        if (text.size() == 23 && !withT)
            return std::nullopt;
        int hour = 0, minute = 0, second = 0, millisecond = 0;
        if (!readDigits(text, 11, 2, hour) || text.at(13) != QLatin1Char(':')
            || !readDigits(text, 14, 2, minute) || text.at(16) != QLatin1Char(':')
            || !readDigits(text, 17, 2, second))
            return std::nullopt;
        if (text.size() == 23
            && (text.at(19) != QLatin1Char('.') || !readDigits(text, 20, 3, millisecond)))
            return std::nullopt;
        time = QTime(hour, minute, second, millisecond);
        if (!time.isValid())
            return std::nullopt;
    }
    return currentCalendar(QLocale()).fromLocal(day, time);
}

} // namespace

bool localeUses12HourClock(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

QString dayText(const Date &date, bool withTime, bool longStyle, bool withWeekday,
                const QLocale &locale)
{
    const auto calendar = currentCalendar(locale);
    const Date now = Date::now();
    const QDate day = calendar.localDate(date);
    const QDate today = calendar.localDate(now);

    QString label;
    if (longStyle) {
        if (day == today)
            label = QStringLiteral("Today - ")
                    + formatted(calendar, date, QStringLiteral("d MMMM"), locale);
    } else if (auto word = relativeDayWord(day, today)) {
        label = *word;
    }

    if (label.isEmpty()) {
        const bool thisWeek = isInCurrentWeek(calendar, day, today);
        QString pattern;
        if (thisWeek && !longStyle && date >= Platform::sharedCalendar().startOfDay(now)) {
            pattern = QStringLiteral("ddd");
        } else if (!thisWeek && day.year() != today.year()) {
            pattern = longStyle ? QStringLiteral("d MMMM yyyy") : QStringLiteral("d MMM yyyy");
        } else {
            if (withWeekday)
                pattern = longStyle ? QStringLiteral("dddd, ") : QStringLiteral("ddd, ");
            pattern += longStyle ? QStringLiteral("d MMMM") : QStringLiteral("d MMM");
        }
        label = formatted(calendar, date, pattern, locale);
    }

    if (withTime)
        label += QStringLiteral(" at ") + formatted(calendar, date, QStringLiteral("HH:mm"), locale);
    return label;
}

QString upcomingDayText(const Date &date, const QLocale &locale)
{
    const auto calendar = currentCalendar(locale);
    const Date now = Date::now();
    const QDate day = calendar.localDate(date);
    const QDate today = calendar.localDate(now);
    if (!relativeDayWord(day, today) && date >= Platform::sharedCalendar().startOfDay(now)
        && isInCurrentWeek(calendar, day, today))
        return formatted(calendar, date, QStringLiteral("dddd"), locale);
    return dayText(date, false, false, true, locale);
}

QString hourText(const Date &date)
{
    const QTime time = currentCalendar(QLocale()).localDateTime(date).time();
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    if (time.minute() == 0)
        return QString::number(hour);
    return QStringLiteral("%1:%2").arg(hour).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString timeText(const Date &date, const QLocale &locale)
{
    const auto calendar = currentCalendar(locale);
    if (localeUses12HourClock(locale))
        return hourText(date) + amPmMark(calendar.localDateTime(date).time(), locale);
    return formatted(calendar, date, QStringLiteral("HH:mm"), locale);
}

QString timeRangeText(const Date &start, const Date &end, const QLocale &locale)
{
    const auto calendar = currentCalendar(locale);
    const QString separator = QStringLiteral(" – ");
    if (!localeUses12HourClock(locale))
        return formatted(calendar, start, QStringLiteral("HH:mm"), locale) + separator
               + formatted(calendar, end, QStringLiteral("HH:mm"), locale);

    const QString startMark = amPmMark(calendar.localDateTime(start).time(), locale);
    const QString endMark = amPmMark(calendar.localDateTime(end).time(), locale);
    QString text = hourText(start);
    if (startMark != endMark)
        text += startMark;
    text += separator + hourText(end) + endMark;
    return text;
}

std::optional<QString> scheduleText(const Date &date, bool hasTime,
                                    std::optional<std::chrono::duration<double>> duration,
                                    bool showsDay, const QLocale &locale)
{
    const QString dot = QStringLiteral(" · ");
    if (hasTime) {
        const qint64 seconds = duration ? wholeSeconds(*duration) : 0;
        const QString time = seconds > 0
                                 ? timeRangeText(date, date.addingMicroseconds(seconds * 1'000'000),
                                                 locale)
                                 : timeText(date, locale);
        if (!showsDay)
            return time;
        return QString(dayText(date, false, false, true, locale) + dot + time);
    }
    if (!showsDay)
        return std::nullopt;
    QString text = dayText(date, false, false, true, locale);
    if (duration)
        text += dot + formatDurationCompact(wholeSeconds(*duration));
    return text;
}

QString daysLeftText(const Date &date)
{
    const auto &application = Platform::sharedCalendar();
    const auto calendar = currentCalendar(QLocale());
    const Date startOfToday = application.startOfDay(Date::now());
    const Date startOfDate = application.startOfDay(date);
    const qint64 days = calendar.localDate(startOfToday).daysTo(calendar.localDate(startOfDate));
    if (days >= 0)
        return QStringLiteral("%1 %2 left").arg(days).arg(days <= 1 ? QStringLiteral("day") : QStringLiteral("days"));
    return QStringLiteral("%1 %2 ago").arg(-days).arg(days == -1 ? QStringLiteral("day") : QStringLiteral("days"));
}

QString shortDateTimeStyle(const Date &date, const QLocale &locale)
{
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    if (Platform::sharedCalendar().isSameDay(date, Date::now()))
        return time;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype monthAt = shortDate.indexOf(QLatin1Char('M'));
    const qsizetype dayAt = shortDate.indexOf(QLatin1Char('d'));
    const bool monthFirst = monthAt >= 0 && (dayAt < 0 || monthAt < dayAt);
    return (monthFirst ? QStringLiteral("MMM d, ") : QStringLiteral("d MMM, ")) + time;
}

qint64 wholeSeconds(std::chrono::duration<double> duration)
{
    const double seconds = duration.count();
    if (std::isnan(seconds))
        return 0;
    // 2^63 as a double: the first value past the largest qint64.
    constexpr double limit = 9223372036854775808.0;
    if (seconds >= limit)
        return std::numeric_limits<qint64>::max();
    if (seconds <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(seconds));
}

QString formatDurationCompact(qint64 seconds)
{
    if (seconds < 3600)
        return QString::number(seconds / 60) + QLatin1Char('m');
    const qint64 hours = seconds / 3600;
    const qint64 rest = seconds % 3600;
    if (rest <= 59)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QLatin1Char('h') + QString::number(rest / 60) + QLatin1Char('m');
}

QString formatDurationLong(std::chrono::duration<double> duration)
{
    const qint64 seconds = wholeSeconds(duration);
    const qint64 minutes = (seconds / 60) % 60;
    QString text;
    if (seconds >= 3600) {
        text = QString::number(seconds / 3600) + QStringLiteral(" hour");
        if (seconds >= 7200)
            text += QLatin1Char('s');
    }
    if (minutes >= 1) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::number(minutes) + QStringLiteral(" minute");
        if (minutes >= 2)
            text += QLatin1Char('s');
    }
    return text.isEmpty() ? QStringLiteral("0 minutes") : text;
}

QString formatDurationClock(qint64 seconds)
{
    const qint64 minutes = (seconds % 3600) / 60;
    if (seconds < 3600)
        return QString::asprintf("%02lld:%02lld", qlonglong(minutes), qlonglong(seconds % 60));
    return QString::asprintf("%02lld:%02lld:%02lld", qlonglong(seconds / 3600), qlonglong(minutes),
                             qlonglong(seconds % 60));
}

std::optional<Date> parseFlexibleDate(QStringView text)
{
    if (auto local = parseLocalDateText(text))
        return local;
    if (auto zoned = Date::parseISO8601(text))
        return *zoned;
    return std::nullopt;
}

Date startOfPeriod(const Date &date, CalendarComponent first, CalendarComponent second)
{
    using C = CalendarComponent;
    const auto &calendar = Platform::sharedCalendar();
    const auto is = [&](C a, C b) {
        return (first == a && second == b) || (first == b && second == a);
    };
    if (is(C::year, C::month))
        return calendar.startOfMonth(date);
    if (is(C::yearForWeekOfYear, C::weekOfYear))
        return calendar.startOfWeek(date);
    if (is(C::year, C::year))
        return calendar.startOfYear(date);
    return date;
}

Date endOfDay(const Date &date)
{
    const auto &calendar = Platform::sharedCalendar();
    return calendar.addingDays(calendar.startOfDay(date), 1).addingMicroseconds(-1'000'000);
}

Date monthGridStart(const Date &date)
{
    const auto &calendar = Platform::sharedCalendar();
    const Date monthStart = calendar.startOfMonth(date);
    const int weekday = calendar.localDate(monthStart).dayOfWeek();
    return calendar.addingDays(monthStart, -((weekday - int(calendar.firstWeekday()) + 7) % 7));
}

} // namespace Vostrel
