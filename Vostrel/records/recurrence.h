#pragma once

#include "platform/calendarrecurrencerule.h"
#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <optional>
#include <set>

namespace Platform {
class SharedCalendar;
}

namespace Vostrel {

// The repeat rule of a task: on which days it falls, how it reads, how long the run of
// completed occurrences is, and when the next task of the series is due. The rule holds no
// anchor date: the due test looks at weekday and day of the month alone, and the interval
// acts only when stepping from one occurrence to the next.
class Recurrence
{
public:
    enum class Frequency { daily, weekly, monthly, yearly };
    // Declaration order plus 1 is the calendar's weekday number (1 Sunday ... 7 Saturday).
    enum class Weekday { sunday, monday, tuesday, wednesday, thursday, friday, saturday };

    // Days of the month 1 to 31; nullopt stands for the last day of the month.
    using MonthDay = std::optional<int>;
    using MonthDays = std::set<MonthDay>;
    using Weekdays = std::set<Weekday>;

    Recurrence() = default;
    explicit Recurrence(Frequency frequency, qint64 interval = 1, Weekdays weeklyDueDays = {},
                        MonthDays monthlyDueDays = {});

    Frequency frequency() const { return m_frequency; }
    void setFrequency(Frequency frequency) { m_frequency = frequency; }
    // Periods from one occurrence to the next. Values below 1 are kept as given but act as 1.
    qint64 interval() const { return m_interval; }
    void setInterval(qint64 interval) { m_interval = interval; }
    // Read only by weekly rules; empty means any weekday.
    const Weekdays &weeklyDueDays() const { return m_weeklyDueDays; }
    void setWeeklyDueDays(const Weekdays &days) { m_weeklyDueDays = days; }
    // Read only by monthly rules; empty means any day.
    const MonthDays &monthlyDueDays() const { return m_monthlyDueDays; }
    void setMonthlyDueDays(const MonthDays &days) { m_monthlyDueDays = days; }

    // Daily, weekly, monthly and yearly, each every period and on any day.
    static QList<Recurrence> presets();
    // The rule of a frequency raw value ("daily" ...), every period, on any day.
    static std::optional<Recurrence> fromFrequencyName(QStringView name);

    // "Daily", "Every 3 days", "Weekly on Monday, Friday", "Every 2 months on 1, last day".
    QString displayText() const;
    // Weekday names, Sunday first ("Monday").
    QStringList weekdaysText() const;
    // Day numbers in increasing order, then "last day".
    QStringList monthDaysText() const;

    // Whether the rule falls on the day of `date` (current calendar).
    bool isDue(const Platform::Date &date) const;
    // Completed occurrences in a row up to today. `completedDays` holds the day starts (shared
    // calendar) of completed occurrences; an unfinished occurrence today does not break the
    // run, a missed due day does, and completions on days that are not due count.
    int streak(const QSet<Platform::Date> &completedDays) const;
    // The start of the first due day from today on.
    Platform::Date firstDueDate() const;
    // The next occurrence after an occurrence on `date`: never the same day, never skipping
    // a due day within the stepped period. Daily, yearly and day-less rules keep the time of
    // day; a weekly rule with days keeps it too; a monthly rule with days gives a day start.
    Platform::Date nextDate(const Platform::Date &date) const;
    // The next occurrence at the hour, minute and second of `date`, always after `reference`.
    Platform::Date nextDateKeepingTime(const Platform::Date &date, const Platform::Date &reference) const;

    // The calendar store's rule for this rule (the last day of the month as day -1).
    Platform::CalendarRecurrenceRule eventKitRule() const;
    static Recurrence fromEventKitRule(const Platform::CalendarRecurrenceRule &rule);

    // {"frequency", "interval", "weeklyDueDays", "monthlyDueDays"}, all required.
    QJsonValue toJson(const Platform::JsonCoder &coder = Platform::JsonCoder::row()) const;
    static std::expected<Recurrence, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                   const Platform::JsonCoder &coder
                                                                   = Platform::JsonCoder::row());

    bool operator==(const Recurrence &) const = default;

private:
    qint64 effectiveInterval() const { return m_interval < 1 ? 1 : m_interval; }
    bool isDue(const Platform::Date &date, const Platform::SharedCalendar &calendar) const;

    Frequency m_frequency = Frequency::daily;
    qint64 m_interval = 1;
    Weekdays m_weeklyDueDays;
    MonthDays m_monthlyDueDays;
};

QString toString(Recurrence::Frequency frequency);
std::optional<Recurrence::Frequency> recurrenceFrequencyFromString(QStringView text);
QString toString(Recurrence::Weekday weekday);
std::optional<Recurrence::Weekday> recurrenceWeekdayFromString(QStringView text);
// "Sun" ... "Sat".
QString shortName(Recurrence::Weekday weekday);
// 1 Sunday ... 7 Saturday, the calendar's weekday numbering.
int weekdayNumber(Recurrence::Weekday weekday);
std::optional<Recurrence::Weekday> recurrenceWeekdayFromNumber(int number);

// Whether the day after `date`, added in `calendar`, lies in another month.
bool isLastDayOfMonth(const Platform::Date &date, const Platform::SharedCalendar &calendar);

size_t qHash(const Recurrence &recurrence, size_t seed = 0) noexcept;

} // namespace Vostrel
