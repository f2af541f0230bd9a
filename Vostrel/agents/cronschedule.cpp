#include "Vostrel/agents/cronschedule.h"

#include "platform/clock.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace Vostrel {

namespace {

const QStringList monthNames{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                             QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                             QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                             QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
const QStringList weekdayNames{QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"),
                               QStringLiteral("wed"), QStringLiteral("thu"), QStringLiteral("fri"),
                               QStringLiteral("sat")};

QList<int> sorted(const QSet<int> &values)
{
    QList<int> list(values.cbegin(), values.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The weekday names of a locale, Sunday first.
QString weekdayName(const QLocale &locale, int weekday)
{
    return locale.dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat);
}

} // namespace

const QHash<QString, QString> &CronSchedule::shorthands()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("@yearly"), QStringLiteral("0 0 1 1 *")},
        {QStringLiteral("@annually"), QStringLiteral("0 0 1 1 *")},
        {QStringLiteral("@monthly"), QStringLiteral("0 0 1 * *")},
        {QStringLiteral("@weekly"), QStringLiteral("0 0 * * 0")},
        {QStringLiteral("@daily"), QStringLiteral("0 0 * * *")},
        {QStringLiteral("@midnight"), QStringLiteral("0 0 * * *")},
        {QStringLiteral("@hourly"), QStringLiteral("0 * * * *")},
    };
    return table;
}

std::optional<int> CronSchedule::parseValue(const QString &text, const QStringList &names, int firstNameValue)
{
    if (!text.isEmpty()) {
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        if (ok)
            return number;
    }
    const qsizetype position = names.indexOf(text.left(3));
    if (position >= 0)
        return int(position) + firstNameValue;
    return std::nullopt;
}

std::optional<QSet<int>> CronSchedule::parseField(const QString &text, int lowest, int highest,
                                                  const QStringList &names, int firstNameValue)
{
    QSet<int> values;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList pieces = item.split(QLatin1Char('/'));
        if (pieces.size() > 2)
            return std::nullopt;
        int step = 1;
        if (pieces.size() == 2) {
            bool ok = false;
            step = pieces.at(1).toInt(&ok, 10);
            if (pieces.at(1).isEmpty() || !ok || step <= 0)
                return std::nullopt;
        }
        int low = lowest;
        int high = highest;
        if (pieces.at(0) != QLatin1String("*")) {
            const QStringList bounds = pieces.at(0).split(QLatin1Char('-'), Qt::SkipEmptyParts);
            if (bounds.isEmpty() || bounds.size() > 2)
                return std::nullopt;
            const std::optional<int> first = parseValue(bounds.at(0), names, firstNameValue);
            if (!first)
                return std::nullopt;
            low = *first;
            if (bounds.size() == 2) {
                const std::optional<int> second = parseValue(bounds.at(1), names, firstNameValue);
                if (!second)
                    return std::nullopt;
                high = *second;
            } else {
                high = pieces.size() == 2 ? highest : low;
            }
        }
        if (high < low || low < lowest || low > highest || high > highest)
            return std::nullopt;
        for (qint64 value = low; value <= high; value += step)
            values.insert(int(value));
    }
    if (values.isEmpty())
        return std::nullopt;
    return values;
}

std::optional<CronSchedule> CronSchedule::parse(const QString &expression)
{
    QString text = expression.toLower();
    const auto shorthand = shorthands().constFind(text);
    if (shorthand != shorthands().cend())
        text = *shorthand;
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList fields = text.split(blanks, Qt::SkipEmptyParts);
    if (fields.size() != 5)
        return std::nullopt;
    const auto minutes = parseField(fields.at(0), 0, 59, {}, 0);
    const auto hours = parseField(fields.at(1), 0, 23, {}, 0);
    const auto days = parseField(fields.at(2), 1, 31, {}, 0);
    const auto months = parseField(fields.at(3), 1, 12, monthNames, 1);
    const auto weekdays = parseField(fields.at(4), 0, 7, weekdayNames, 0);
    if (!minutes || !hours || !days || !months || !weekdays)
        return std::nullopt;
    CronSchedule schedule;
    schedule.minutes = sorted(*minutes);
    schedule.hours = sorted(*hours);
    schedule.days = *days;
    schedule.months = *months;
    for (int weekday : *weekdays)
        schedule.weekdays.insert(weekday % 7);
    schedule.restrictsBothDays = !fields.at(2).startsWith(QLatin1Char('*')) && !fields.at(4).startsWith(QLatin1Char('*'));
    return schedule;
}

std::optional<Platform::Date> CronSchedule::nextDate(const Platform::Date &after, const ScheduleCalendar &calendar) const
{
    QDate day = calendar.localDate(after);
    for (int step = 0; step < searchDays; ++step) {
        if (!day.isValid())
            return std::nullopt;
        if (months.contains(day.month())) {
            const bool dayMatches = days.contains(day.day());
            const bool weekdayMatches = weekdays.contains(day.dayOfWeek() % 7);
            if (restrictsBothDays ? (dayMatches || weekdayMatches) : (dayMatches && weekdayMatches)) {
                for (int hour : hours) {
                    for (int minute : minutes) {
                        const std::optional<Platform::Date> candidate = calendar.date(day, hour, minute);
                        if (candidate && after < *candidate)
                            return candidate;
                    }
                }
            }
        }
        day = day.addDays(1);
    }
    return std::nullopt;
}

std::optional<int> CronSchedule::commonStep(const QList<int> &values)
{
    if (values.size() < 2)
        return std::nullopt;
    const int step = values.at(1) - values.at(0);
    for (qsizetype i = 1; i < values.size(); ++i) {
        if (values.at(i) - values.at(i - 1) != step)
            return std::nullopt;
    }
    return step;
}

QString CronSchedule::timeText(int hour, int minute, const ScheduleCalendar &calendar)
{
    const QDate today = calendar.localDate(Platform::Clock::current().now());
    const std::optional<Platform::Date> moment = calendar.date(today, hour, minute);
    if (!moment)
        return QStringLiteral("%1:%2").arg(hour).arg(minute);
    const QTime time = moment->toQDateTime().toTimeZone(calendar.timeZone).time();
    // Hours and minutes only, in the locale's own order and clock.
    QString format = calendar.locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    format.remove(seconds);
    return calendar.locale.toString(time, format);
}

std::optional<QString> CronSchedule::describe(const ScheduleCalendar &calendar) const
{
    if (restrictsBothDays)
        return std::nullopt;
    const QLocale &locale = calendar.locale;
    std::optional<QString> datePhrase;
    if (months.size() == 1 && days.size() == 1 && weekdays.size() == 7)
        datePhrase = locale.monthName(*months.cbegin(), QLocale::LongFormat) + QLatin1Char(' ')
                     + QString::number(*days.cbegin());
    if (months.size() != 12 && !datePhrase)
        return std::nullopt;

    const int h1 = hours.first();
    const int hN = hours.last();
    const int m1 = minutes.first();
    const int mN = minutes.last();
    const bool span = hours.size() == hN - h1 + 1;
    const std::optional<int> minuteStep = commonStep(minutes);
    const bool minuteStepFits = minuteStep && m1 < *minuteStep && 60 % *minuteStep == 0;
    QString time;
    if (hours.size() == 24 && minutes.size() == 1) {
        time = m1 == 0 ? QStringLiteral("every hour")
                       : QStringLiteral("every hour at :") + QStringLiteral("%1").arg(m1, 2, 10, QLatin1Char('0'));
    } else if (hours.size() == 24 && minutes.size() > 1) {
        if (!minuteStepFits)
            return std::nullopt;
        time = QStringLiteral("every %1 minutes").arg(*minuteStep);
    } else if (hours.size() <= 4 && minutes.size() == 1) {
        QStringList times;
        for (int hour : hours)
            times.append(timeText(hour, m1, calendar));
        time = QStringLiteral("at ") + locale.createSeparatedList(times);
    } else if (minutes.size() == 1) {
        if (span) {
            time = QStringLiteral("every hour from ") + timeText(h1, m1, calendar) + QStringLiteral(" to ")
                   + timeText(hN, m1, calendar);
        } else {
            const std::optional<int> hourStep = commonStep(hours);
            if (!hourStep || h1 >= *hourStep)
                return std::nullopt;
            time = QStringLiteral("every %1 hours").arg(*hourStep);
        }
    } else {
        if (!minuteStepFits || !span)
            return std::nullopt;
        time = QStringLiteral("every %1 minutes from ").arg(*minuteStep) + timeText(h1, m1, calendar)
               + QStringLiteral(" to ") + timeText(hN, mN, calendar);
    }

    QString leading;
    QString trailing;
    if (datePhrase) {
        leading = *datePhrase;
        trailing = QStringLiteral(" on ") + *datePhrase;
    } else if (days.size() == 31) {
        if (weekdays.size() == 7) {
            leading = QStringLiteral("Every day");
        } else if (weekdays == QSet<int>{1, 2, 3, 4, 5}) {
            leading = QStringLiteral("Weekdays");
            trailing = QStringLiteral(" on weekdays");
        } else if (weekdays == QSet<int>{0, 6}) {
            leading = QStringLiteral("Weekends");
            trailing = QStringLiteral(" on weekends");
        } else {
            QStringList names;
            for (int weekday : sorted(weekdays))
                names.append(weekdayName(locale, weekday));
            const QString list = locale.createSeparatedList(names);
            leading = QStringLiteral("Every ") + list;
            trailing = QStringLiteral(" on ") + list;
        }
    } else if (days.size() == 1 && weekdays.size() == 7) {
        const int day = *days.cbegin();
        leading = QStringLiteral("Monthly on day %1").arg(day);
        trailing = QStringLiteral(" on day %1 of the month").arg(day);
    } else {
        return std::nullopt;
    }

    if (time.startsWith(QLatin1String("at ")))
        return leading + QLatin1Char(' ') + time;
    return time.left(1).toUpper() + time.mid(1) + trailing;
}

} // namespace Vostrel
