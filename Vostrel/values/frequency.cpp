#include "Vostrel/values/frequency.h"

namespace Vostrel {

namespace {

// Adds months or years to the wall date, keeping the wall time; the day is clamped to the
// end of a shorter month.
Platform::Date addingCalendarUnits(const Platform::SharedCalendar &calendar, const Platform::Date &date,
                                   int months, int years)
{
    const QDateTime local = calendar.localDateTime(date);
    if (!local.isValid())
        return date;
    const QDate day = local.date().addYears(years).addMonths(months);
    if (!day.isValid())
        return date;
    return calendar.fromLocal(day, local.time());
}

Platform::Date nextPeriodStart(Frequency frequency, const Platform::SharedCalendar &calendar,
                               const Platform::Date &start)
{
    const QDate day = calendar.localDate(start);
    if (!day.isValid())
        return start;
    switch (frequency) {
    case Frequency::daily:
        return calendar.startOfDay(day.addDays(1));
    case Frequency::weekly:
        return calendar.startOfDay(day.addDays(7));
    case Frequency::monthly:
        return calendar.startOfDay(day.addMonths(1));
    case Frequency::yearly:
        return calendar.startOfDay(day.addYears(1));
    }
    return start;
}

} // namespace

QString toString(Frequency frequency)
{
    switch (frequency) {
    case Frequency::daily: return QStringLiteral("daily");
    case Frequency::weekly: return QStringLiteral("weekly");
    case Frequency::monthly: return QStringLiteral("monthly");
    case Frequency::yearly: return QStringLiteral("yearly");
    }
    return {};
}

std::optional<Frequency> frequencyFromString(QStringView text)
{
    for (Frequency frequency : allFrequencies) {
        if (text == toString(frequency))
            return frequency;
    }
    return std::nullopt;
}

QString tabTitle(Frequency frequency)
{
    const QString raw = toString(frequency);
    return raw.left(1).toUpper() + raw.mid(1);
}

std::optional<Icon> tabIcon(Frequency)
{
    return std::nullopt;
}

QString toolbarSymbol(Frequency frequency)
{
    switch (frequency) {
    case Frequency::daily: return QStringLiteral("ryx.rectangle.topbar.fill");
    case Frequency::weekly: return QStringLiteral("ryx.square.split.fill");
    case Frequency::monthly: return QStringLiteral("ryx.square.grid.fill");
    case Frequency::yearly: return QStringLiteral("ryx.square.fill");
    }
    return {};
}

QString currentPeriodLabel(Frequency frequency)
{
    switch (frequency) {
    case Frequency::daily: return QStringLiteral("Today");
    case Frequency::weekly: return QStringLiteral("This Week");
    case Frequency::monthly: return QStringLiteral("This Month");
    case Frequency::yearly: return QStringLiteral("This Year");
    }
    return {};
}

bool isWeekLong(Frequency frequency)
{
    return frequency == Frequency::weekly;
}

Platform::Date steppedDate(Frequency frequency, const Platform::Date &date, int steps,
                           const Platform::SharedCalendar &calendar)
{
    switch (frequency) {
    case Frequency::daily:
        return calendar.addingDays(date, steps);
    case Frequency::weekly:
        return calendar.addingDays(date, steps * 7);
    case Frequency::monthly:
        return addingCalendarUnits(calendar, date, steps, 0);
    case Frequency::yearly:
        return addingCalendarUnits(calendar, date, 0, steps);
    }
    return date;
}

PeriodBounds periodBounds(Frequency frequency, const Platform::Date &date, const Platform::SharedCalendar &calendar)
{
    if (!calendar.localDate(date).isValid())
        return {date, date};
    Platform::Date start;
    switch (frequency) {
    case Frequency::daily:
        start = calendar.startOfDay(date);
        break;
    case Frequency::weekly:
        start = calendar.startOfWeek(date);
        break;
    case Frequency::monthly:
        start = calendar.startOfMonth(date);
        break;
    case Frequency::yearly:
        start = calendar.startOfYear(date);
        break;
    }
    const Platform::Date next = nextPeriodStart(frequency, calendar, start);
    return {start, next.addingMicroseconds(-1'000'000)};
}

} // namespace Vostrel
