#include "Vostrel/records/recurrence.h"

#include "Vostrel/records/valuecoding.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QDate>
#include <QtCore/QHashFunctions>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <algorithm>

namespace Vostrel {

namespace {

using Platform::Date;
using Platform::SharedCalendar;

constexpr Recurrence::Frequency allFrequencies[] = {Recurrence::Frequency::daily, Recurrence::Frequency::weekly,
                                                    Recurrence::Frequency::monthly, Recurrence::Frequency::yearly};
constexpr Recurrence::Weekday allWeekdays[] = {Recurrence::Weekday::sunday,   Recurrence::Weekday::monday,
                                               Recurrence::Weekday::tuesday,  Recurrence::Weekday::wednesday,
                                               Recurrence::Weekday::thursday, Recurrence::Weekday::friday,
                                               Recurrence::Weekday::saturday};

// Steps larger than this cannot be taken on a calendar; they fall back like any other
// date step that cannot be computed.
constexpr qint64 maxPeriods = 1'000'000;
// Days tried when looking for the first due day: any month day 1 to 31 or the last day
// recurs well within a year.
constexpr int dueDaySearchDays = 366;
// Month periods tried when stepping a monthly rule; the month lengths repeat every 400 years.
constexpr int monthPeriodSearchLimit = 4800;

// The user's calendar as it is now; unlike the shared calendar it follows zone changes.
SharedCalendar currentCalendar()
{
    return SharedCalendar(QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek(), QLocale());
}

Recurrence::Weekday weekdayOf(const QDate &day)
{
    // Qt counts Monday 1 ... Sunday 7; the rule counts Sunday 1 ... Saturday 7.
    return allWeekdays[day.dayOfWeek() % 7];
}

// `date` moved to `day`, at the same wall time in `calendar` (sub-millisecond part kept).
std::optional<Date> onDayKeepingTime(const SharedCalendar &calendar, const Date &date, const QDate &day)
{
    if (!day.isValid())
        return std::nullopt;
    const QTime time = calendar.localDateTime(date).time();
    const Date moved = calendar.fromLocal(day, time);
    const qint64 subMillis = date.microsecondsSinceEpoch()
                             - Date::fromQDateTime(date.toQDateTime()).microsecondsSinceEpoch();
    return moved.addingMicroseconds(subMillis);
}

QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

Recurrence::Recurrence(Frequency frequency, qint64 interval, Weekdays weeklyDueDays, MonthDays monthlyDueDays)
    : m_frequency(frequency), m_interval(interval), m_weeklyDueDays(std::move(weeklyDueDays)),
      m_monthlyDueDays(std::move(monthlyDueDays))
{
}

QList<Recurrence> Recurrence::presets()
{
    QList<Recurrence> rules;
    for (Frequency frequency : allFrequencies)
        rules.append(Recurrence(frequency));
    return rules;
}

std::optional<Recurrence> Recurrence::fromFrequencyName(QStringView name)
{
    if (const auto frequency = recurrenceFrequencyFromString(name))
        return Recurrence(*frequency);
    return std::nullopt;
}

QString Recurrence::displayText() const
{
    const qint64 interval = effectiveInterval();
    const auto every = [interval](const QString &single, const QString &plural) {
        return interval == 1 ? single : QStringLiteral("Every %1 %2").arg(interval).arg(plural);
    };
    switch (m_frequency) {
    case Frequency::daily:
        return every(QStringLiteral("Daily"), QStringLiteral("days"));
    case Frequency::weekly: {
        QString text = every(QStringLiteral("Weekly"), QStringLiteral("weeks"));
        if (!m_weeklyDueDays.empty())
            text += QStringLiteral(" on ") + weekdaysText().join(QStringLiteral(", "));
        return text;
    }
    case Frequency::monthly: {
        QString text = every(QStringLiteral("Monthly"), QStringLiteral("months"));
        if (!m_monthlyDueDays.empty())
            text += QStringLiteral(" on ") + monthDaysText().join(QStringLiteral(", "));
        return text;
    }
    case Frequency::yearly:
        return every(QStringLiteral("Yearly"), QStringLiteral("years"));
    }
    return {};
}

QStringList Recurrence::weekdaysText() const
{
    QStringList texts;
    for (Weekday weekday : m_weeklyDueDays)
        texts.append(capitalised(toString(weekday)));
    return texts;
}

QStringList Recurrence::monthDaysText() const
{
    QStringList texts;
    for (const MonthDay &day : m_monthlyDueDays) {
        if (day)
            texts.append(QString::number(*day));
    }
    if (m_monthlyDueDays.contains(std::nullopt))
        texts.append(QStringLiteral("last day"));
    return texts;
}

bool Recurrence::isDue(const Date &date) const
{
    return isDue(date, currentCalendar());
}

bool Recurrence::isDue(const Date &date, const SharedCalendar &calendar) const
{
    if (m_frequency == Frequency::weekly && !m_weeklyDueDays.empty())
        return m_weeklyDueDays.contains(weekdayOf(calendar.localDate(date)));
    if (m_frequency == Frequency::monthly && !m_monthlyDueDays.empty()) {
        if (m_monthlyDueDays.contains(calendar.localDate(date).day()))
            return true;
        return m_monthlyDueDays.contains(std::nullopt) && isLastDayOfMonth(date, calendar);
    }
    return true;
}

int Recurrence::streak(const QSet<Date> &completedDays) const
{
    const SharedCalendar &shared = Platform::sharedCalendar();
    const SharedCalendar current = currentCalendar();
    const QDate today = shared.localDate(Date::now());
    const QDate yesterday = today.addDays(-1);
    if (!yesterday.isValid())
        return 0;

    int count = completedDays.contains(shared.startOfDay(today)) ? 1 : 0;
    if (completedDays.isEmpty())
        return count;
    // Nothing before the earliest completion can add to the run, so the walk ends there even
    // for a rule that is never due.
    const Date earliest = *std::min_element(completedDays.cbegin(), completedDays.cend());
    for (QDate day = yesterday; day.isValid(); day = day.addDays(-1)) {
        const Date start = shared.startOfDay(day);
        if (start < earliest)
            break;
        if (completedDays.contains(start))
            ++count;
        else if (isDue(start, current))
            break;
    }
    return count;
}

Date Recurrence::firstDueDate() const
{
    const SharedCalendar &shared = Platform::sharedCalendar();
    const SharedCalendar current = currentCalendar();
    const Date today = shared.startOfDay(Date::now());
    if (isDue(today, current))
        return today;
    // Walk on until a day the rule falls on, so that the day given is always an occurrence.
    const QDate first = shared.localDate(today);
    for (int offset = 1; offset <= dueDaySearchDays; ++offset) {
        const QDate day = first.addDays(offset);
        if (!day.isValid())
            break;
        const Date start = shared.startOfDay(day);
        if (isDue(start, current))
            return start;
    }
    return today;
}

Date Recurrence::nextDate(const Date &date) const
{
    const SharedCalendar calendar = currentCalendar();
    const qint64 periods = effectiveInterval();
    const QDate day = calendar.localDate(date);
    if (periods > maxPeriods || !day.isValid())
        return date;
    const int n = int(periods);

    const bool weeklyWithDays = m_frequency == Frequency::weekly && !m_weeklyDueDays.empty();
    const bool monthlyWithDays = m_frequency == Frequency::monthly && !m_monthlyDueDays.empty();

    if (weeklyWithDays) {
        // The due days left in the date's week come first; after them, the first due day of
        // the week `interval` weeks on. The week starts on the calendar's first weekday.
        const int intoWeek = (day.dayOfWeek() - int(calendar.firstWeekday()) + 7) % 7;
        const QDate weekStart = day.addDays(-intoWeek);
        for (QDate next = day.addDays(1); next < weekStart.addDays(7); next = next.addDays(1)) {
            if (m_weeklyDueDays.contains(weekdayOf(next)))
                return onDayKeepingTime(calendar, date, next).value_or(date);
        }
        const QDate nextWeek = weekStart.addDays(7 * qint64(n));
        for (int offset = 0; offset < 7; ++offset) {
            const QDate next = nextWeek.addDays(offset);
            if (m_weeklyDueDays.contains(weekdayOf(next)))
                return onDayKeepingTime(calendar, date, next).value_or(date);
        }
        return date; // no weekday of the set is a real day
    }

    if (monthlyWithDays) {
        // The first due day of a month on or after `from`, if the month has one.
        const auto firstDueDayOfMonth = [this](const QDate &from) -> std::optional<QDate> {
            const int length = from.daysInMonth();
            std::optional<int> best;
            for (const MonthDay &entry : m_monthlyDueDays) {
                const int candidate = entry ? *entry : length;
                if (candidate >= from.day() && candidate <= length && (!best || candidate < *best))
                    best = candidate;
            }
            if (!best)
                return std::nullopt;
            return QDate(from.year(), from.month(), *best);
        };
        // Due days later in the date's month come first; then the months `interval` apart.
        if (day.day() < day.daysInMonth()) {
            if (const auto next = firstDueDayOfMonth(day.addDays(1)))
                return calendar.startOfDay(*next);
        }
        const QDate monthStart(day.year(), day.month(), 1);
        for (int step = 1; step <= monthPeriodSearchLimit && qint64(step) * n <= maxPeriods; ++step) {
            const QDate month = monthStart.addMonths(step * n);
            if (!month.isValid())
                break;
            if (const auto next = firstDueDayOfMonth(month))
                return calendar.startOfDay(*next);
        }
        // Days that no stepped month has (the 31st every February): a plain monthly step.
        const QDate fallback = day.addMonths(n);
        return fallback.isValid() ? calendar.startOfDay(fallback) : date;
    }

    QDate next;
    switch (m_frequency) {
    case Frequency::daily:
        next = day.addDays(n);
        break;
    case Frequency::weekly:
        next = day.addDays(7 * qint64(n));
        break;
    case Frequency::monthly:
        next = day.addMonths(n);
        break;
    case Frequency::yearly:
        next = day.addYears(n);
        break;
    }
    return onDayKeepingTime(calendar, date, next).value_or(date);
}

Date Recurrence::nextDateKeepingTime(const Date &date, const Date &reference) const
{
    const SharedCalendar &shared = Platform::sharedCalendar();
    const SharedCalendar current = currentCalendar();
    const QTime wall = current.localDateTime(date).time();
    const QTime time(wall.hour(), wall.minute(), wall.second());
    const auto atTime = [&current, &time](const Date &day) {
        const QDate local = current.localDate(day);
        if (!local.isValid() || !time.isValid())
            return day;
        return current.fromLocal(local, time);
    };

    const Date base = shared.startOfDay(date) < shared.startOfDay(reference) ? firstDueDate() : nextDate(date);
    const Date candidate = atTime(base);
    if (candidate > reference)
        return candidate;
    const Date stepped = atTime(nextDate(candidate));
    if (stepped > reference)
        return stepped;
    // A step the calendar cannot take (an interval of millions of periods) hands its date
    // back unchanged; the task must still move past the reference, so the rule steps one
    // period at a time from there.
    Recurrence single = *this;
    single.setInterval(1);
    Date next = stepped;
    for (int tries = 0; tries < 4 && next <= reference; ++tries)
        next = atTime(single.nextDate(next > candidate ? next : candidate));
    if (next > reference)
        return next;
    return atTime(shared.addingDays(shared.startOfDay(reference), 1));
}

Platform::CalendarRecurrenceRule Recurrence::eventKitRule() const
{
    using Rule = Platform::CalendarRecurrenceRule;
    Rule::Frequency frequency = Rule::Frequency::daily;
    switch (m_frequency) {
    case Frequency::daily:
        frequency = Rule::Frequency::daily;
        break;
    case Frequency::weekly:
        frequency = Rule::Frequency::weekly;
        break;
    case Frequency::monthly:
        frequency = Rule::Frequency::monthly;
        break;
    case Frequency::yearly:
        frequency = Rule::Frequency::yearly;
        break;
    }
    QList<Rule::DayOfWeek> daysOfTheWeek;
    if (m_frequency == Frequency::weekly) {
        for (Weekday weekday : m_weeklyDueDays)
            daysOfTheWeek.append(Rule::DayOfWeek::day(weekdayNumber(weekday)));
    }
    QList<int> daysOfTheMonth;
    if (m_frequency == Frequency::monthly) {
        for (const MonthDay &day : m_monthlyDueDays) {
            if (day && *day >= 1 && *day <= 31)
                daysOfTheMonth.append(*day);
        }
        // The calendar store counts back from the month's end with negative days.
        if (m_monthlyDueDays.contains(std::nullopt))
            daysOfTheMonth.append(-1);
    }
    return Rule(frequency, effectiveInterval(), daysOfTheWeek, daysOfTheMonth);
}

Recurrence Recurrence::fromEventKitRule(const Platform::CalendarRecurrenceRule &rule)
{
    using Rule = Platform::CalendarRecurrenceRule;
    Recurrence recurrence;
    recurrence.setInterval(rule.interval() < 1 ? 1 : rule.interval());
    switch (rule.frequency()) {
    case Rule::Frequency::weekly: {
        recurrence.setFrequency(Frequency::weekly);
        Weekdays days;
        for (const Rule::DayOfWeek &day : rule.daysOfTheWeek()) {
            if (const auto weekday = recurrenceWeekdayFromNumber(day.dayOfTheWeek))
                days.insert(*weekday);
        }
        recurrence.setWeeklyDueDays(days);
        break;
    }
    case Rule::Frequency::monthly: {
        recurrence.setFrequency(Frequency::monthly);
        MonthDays days;
        for (int day : rule.daysOfTheMonth()) {
            if (day >= 1 && day <= 31)
                days.insert(day);
            else if (day == -1)
                days.insert(std::nullopt);
            // Other days counted from the month's end have no counterpart in the rule.
        }
        recurrence.setMonthlyDueDays(days);
        break;
    }
    case Rule::Frequency::yearly:
        recurrence.setFrequency(Frequency::yearly);
        break;
    case Rule::Frequency::daily:
        recurrence.setFrequency(Frequency::daily);
        break;
    }
    return recurrence;
}

QJsonValue Recurrence::toJson(const Platform::JsonCoder &) const
{
    QJsonArray weekdays;
    for (Weekday weekday : m_weeklyDueDays)
        weekdays.append(toString(weekday));
    QJsonArray monthDays;
    for (const MonthDay &day : m_monthlyDueDays)
        monthDays.append(day ? QJsonValue(*day) : QJsonValue(QJsonValue::Null));
    QJsonObject object;
    object.insert(QStringLiteral("frequency"), toString(m_frequency));
    object.insert(QStringLiteral("interval"), QJsonValue(m_interval));
    object.insert(QStringLiteral("weeklyDueDays"), weekdays);
    object.insert(QStringLiteral("monthlyDueDays"), monthDays);
    return object;
}

std::expected<Recurrence, Platform::JsonError> Recurrence::fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &)
{
    using namespace ValueCoding;
    const auto requiredArray = [](const QJsonObject &object,
                                  QStringView key) -> std::expected<QJsonArray, Platform::JsonError> {
        const QJsonValue member = object.value(key);
        if (member.isUndefined() || member.isNull())
            return std::unexpected(keyNotFound(key));
        if (!member.isArray())
            return std::unexpected(typeMismatch(u"Array", member));
        return member.toArray();
    };

    auto object = ValueCoding::object(value);
    if (!object)
        return std::unexpected(object.error());
    const QJsonValue frequencyValue = object->value(u"frequency");
    if (frequencyValue.isUndefined() || frequencyValue.isNull())
        return std::unexpected(keyNotFound(u"frequency"));
    auto frequency = rawValue<Frequency>(frequencyValue, u"Frequency", recurrenceFrequencyFromString);
    if (!frequency)
        return std::unexpected(frequency.error());
    auto interval = requiredInt64(*object, u"interval");
    if (!interval)
        return std::unexpected(interval.error());

    auto weekdayValues = requiredArray(*object, u"weeklyDueDays");
    if (!weekdayValues)
        return std::unexpected(weekdayValues.error());
    Weekdays weekdays;
    for (const QJsonValue &entry : *weekdayValues) {
        auto weekday = rawValue<Weekday>(entry, u"Weekday", recurrenceWeekdayFromString);
        if (!weekday)
            return std::unexpected(weekday.error());
        weekdays.insert(*weekday);
    }

    auto monthDayValues = requiredArray(*object, u"monthlyDueDays");
    if (!monthDayValues)
        return std::unexpected(monthDayValues.error());
    MonthDays monthDays;
    for (const QJsonValue &entry : *monthDayValues) {
        if (entry.isNull()) {
            monthDays.insert(std::nullopt);
            continue;
        }
        if (!entry.isDouble())
            return std::unexpected(typeMismatch(u"Int", entry));
        const double number = entry.toDouble();
        if (number != double(qint64(number)) || number < double(std::numeric_limits<int>::min())
            || number > double(std::numeric_limits<int>::max()))
            return std::unexpected(dataCorrupted(
                QStringLiteral("Parsed JSON number <%1> does not fit in Int.").arg(number)));
        monthDays.insert(int(number));
    }
    return Recurrence(*frequency, *interval, std::move(weekdays), std::move(monthDays));
}

QString toString(Recurrence::Frequency frequency)
{
    switch (frequency) {
    case Recurrence::Frequency::daily:
        return QStringLiteral("daily");
    case Recurrence::Frequency::weekly:
        return QStringLiteral("weekly");
    case Recurrence::Frequency::monthly:
        return QStringLiteral("monthly");
    case Recurrence::Frequency::yearly:
        return QStringLiteral("yearly");
    }
    return {};
}

std::optional<Recurrence::Frequency> recurrenceFrequencyFromString(QStringView text)
{
    for (Recurrence::Frequency frequency : allFrequencies) {
        if (text == toString(frequency))
            return frequency;
    }
    return std::nullopt;
}

QString toString(Recurrence::Weekday weekday)
{
    switch (weekday) {
    case Recurrence::Weekday::sunday:
        return QStringLiteral("sunday");
    case Recurrence::Weekday::monday:
        return QStringLiteral("monday");
    case Recurrence::Weekday::tuesday:
        return QStringLiteral("tuesday");
    case Recurrence::Weekday::wednesday:
        return QStringLiteral("wednesday");
    case Recurrence::Weekday::thursday:
        return QStringLiteral("thursday");
    case Recurrence::Weekday::friday:
        return QStringLiteral("friday");
    case Recurrence::Weekday::saturday:
        return QStringLiteral("saturday");
    }
    return {};
}

std::optional<Recurrence::Weekday> recurrenceWeekdayFromString(QStringView text)
{
    for (Recurrence::Weekday weekday : allWeekdays) {
        if (text == toString(weekday))
            return weekday;
    }
    return std::nullopt;
}

QString shortName(Recurrence::Weekday weekday)
{
    return capitalised(toString(weekday).left(3));
}

int weekdayNumber(Recurrence::Weekday weekday)
{
    return int(weekday) + 1;
}

std::optional<Recurrence::Weekday> recurrenceWeekdayFromNumber(int number)
{
    if (number < 1 || number > 7)
        return std::nullopt;
    return allWeekdays[number - 1];
}

bool isLastDayOfMonth(const Date &date, const SharedCalendar &calendar)
{
    return calendar.localDate(calendar.addingDays(date, 1)).month() != calendar.localDate(date).month();
}

size_t qHash(const Recurrence &recurrence, size_t seed) noexcept
{
    // The sets are ordered, so equal sets hash alike.
    seed = qHashMulti(seed, toString(recurrence.frequency()), recurrence.interval());
    for (Recurrence::Weekday weekday : recurrence.weeklyDueDays())
        seed = qHashMulti(seed, int(weekday));
    seed = qHashMulti(seed, -1); // keeps the weekdays apart from the month days
    for (const Recurrence::MonthDay &day : recurrence.monthlyDueDays())
        seed = qHashMulti(seed, day ? *day : 0);
    return seed;
}

} // namespace Vostrel
