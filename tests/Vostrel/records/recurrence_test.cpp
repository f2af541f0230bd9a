#include "Vostrel/records/recurrence.h"

#include "platform/clock.h"
#include "platform/jsoncoder.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QDate>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTime>

#include <gtest/gtest.h>

using Platform::CalendarRecurrenceRule;
using Platform::Date;
using Vostrel::Recurrence;
using Frequency = Recurrence::Frequency;
using Weekday = Recurrence::Weekday;

// All times below are wall times in Europe/Prague, where the tests run. Summer time began on
// 29 March 2026 and ends on 25 October 2026.
namespace {

Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute, second));
}

// Local wall time, so a failing expectation reads as a date rather than a number.
std::string local(const Date &date)
{
    return Platform::sharedCalendar().localDateTime(date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

Recurrence weekly(Recurrence::Weekdays days, qint64 interval = 1)
{
    return Recurrence(Frequency::weekly, interval, std::move(days));
}

Recurrence monthly(Recurrence::MonthDays days, qint64 interval = 1)
{
    return Recurrence(Frequency::monthly, interval, {}, std::move(days));
}

constexpr std::nullopt_t lastDay = std::nullopt;

Recurrence decode(const char *json)
{
    const auto decoded = Recurrence::fromJson(QJsonDocument::fromJson(json).object());
    EXPECT_TRUE(decoded.has_value()) << json << ": " << (decoded ? "" : decoded.error().message.toStdString());
    return decoded.value_or(Recurrence());
}

} // namespace

TEST(RecurrenceText, ReadsAsTheRuleAndItsDays)
{
    const struct
    {
        Recurrence rule;
        const char *text;
    } cases[] = {
        {Recurrence(Frequency::daily), "Daily"},
        {Recurrence(Frequency::weekly), "Weekly"},
        {Recurrence(Frequency::monthly), "Monthly"},
        {Recurrence(Frequency::yearly), "Yearly"},
        {Recurrence(Frequency::daily, 3), "Every 3 days"},
        {Recurrence(Frequency::yearly, 2), "Every 2 years"},
        {weekly({Weekday::friday, Weekday::monday}), "Weekly on Monday, Friday"},
        {weekly({Weekday::sunday}, 2), "Every 2 weeks on Sunday"},
        {monthly({1, lastDay}, 2), "Every 2 months on 1, last day"},
        {monthly({31, 5}), "Monthly on 5, 31"},
        // The set of the other frequency is never shown.
        {Recurrence(Frequency::weekly, 1, {}, {1, 2}), "Weekly"},
        {Recurrence(Frequency::daily, 1, {Weekday::monday}, {3}), "Daily"},
        // An interval below 1 acts as 1, and reads so.
        {Recurrence(Frequency::daily, 0), "Daily"},
        {Recurrence(Frequency::monthly, -4, {}, {lastDay}), "Monthly on last day"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule.displayText().toStdString(), c.text);
}

TEST(RecurrenceText, PresetsAndFrequencyNames)
{
    QStringList texts;
    for (const Recurrence &preset : Recurrence::presets()) {
        texts.append(preset.displayText());
        EXPECT_EQ(preset.interval(), 1);
        EXPECT_TRUE(preset.weeklyDueDays().empty() && preset.monthlyDueDays().empty());
    }
    EXPECT_EQ(texts, (QStringList{"Daily", "Weekly", "Monthly", "Yearly"}));

    const struct
    {
        const char *name;
        std::optional<Frequency> frequency;
    } names[] = {
        {"daily", Frequency::daily},   {"weekly", Frequency::weekly}, {"monthly", Frequency::monthly},
        {"yearly", Frequency::yearly}, {"Daily", std::nullopt},       {"every day", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : names) {
        const auto rule = Recurrence::fromFrequencyName(QString::fromUtf8(c.name));
        ASSERT_EQ(rule.has_value(), c.frequency.has_value()) << c.name;
        if (rule) {
            EXPECT_EQ(*rule, Recurrence(*c.frequency)) << c.name;
        }
    }
}

TEST(RecurrenceText, WeekdayNames)
{
    const struct
    {
        Weekday weekday;
        const char *raw;
        const char *shortName;
        int number;
    } cases[] = {
        {Weekday::sunday, "sunday", "Sun", 1},       {Weekday::monday, "monday", "Mon", 2},
        {Weekday::tuesday, "tuesday", "Tue", 3},     {Weekday::wednesday, "wednesday", "Wed", 4},
        {Weekday::thursday, "thursday", "Thu", 5},   {Weekday::friday, "friday", "Fri", 6},
        {Weekday::saturday, "saturday", "Sat", 7},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Vostrel::toString(c.weekday).toStdString(), c.raw);
        EXPECT_EQ(Vostrel::shortName(c.weekday).toStdString(), c.shortName);
        EXPECT_EQ(Vostrel::weekdayNumber(c.weekday), c.number);
        EXPECT_EQ(Vostrel::recurrenceWeekdayFromNumber(c.number), c.weekday);
        EXPECT_EQ(Vostrel::recurrenceWeekdayFromString(QString::fromUtf8(c.raw)), c.weekday);
    }
    EXPECT_EQ(Vostrel::recurrenceWeekdayFromNumber(0), std::nullopt);
    EXPECT_EQ(Vostrel::recurrenceWeekdayFromNumber(8), std::nullopt);
    EXPECT_EQ(Vostrel::recurrenceWeekdayFromString(u"Monday"), std::nullopt);
}

TEST(RecurrenceDue, FallsOnWeekdaysAndMonthDays)
{
    const struct
    {
        const char *what;
        Recurrence rule;
        Date date;
        bool due;
    } cases[] = {
        {"daily", Recurrence(Frequency::daily, 5), at(2026, 3, 4), true},
        {"yearly", Recurrence(Frequency::yearly), at(2026, 7, 19), true},
        {"weekly without days", weekly({}), at(2026, 3, 4), true},
        {"weekly Monday on a Monday", weekly({Weekday::monday}), at(2026, 3, 2, 8), true},
        {"weekly Monday on a Tuesday", weekly({Weekday::monday}), at(2026, 3, 3, 8), false},
        // 00:30 on Tuesday is still Monday in UTC; the local day counts.
        {"weekly Monday just after midnight", weekly({Weekday::monday}), at(2026, 3, 3, 0, 30), false},
        {"weekly Monday late in the evening", weekly({Weekday::monday}), at(2026, 3, 2, 23, 30), true},
        {"weekly with only month days", Recurrence(Frequency::weekly, 1, {}, {1}), at(2026, 3, 4), true},
        {"monthly without days", monthly({}), at(2026, 2, 17), true},
        {"monthly 31 in April", monthly({31}), at(2026, 4, 30), false},
        {"monthly 31 on 31 March", monthly({31}), at(2026, 3, 31, 23, 59), true},
        {"last day, 28 Feb common year", monthly({lastDay}), at(2026, 2, 28), true},
        {"last day, 27 Feb common year", monthly({lastDay}), at(2026, 2, 27), false},
        {"last day, 28 Feb leap year", monthly({lastDay}), at(2024, 2, 28), false},
        {"last day, 29 Feb leap year", monthly({lastDay}), at(2024, 2, 29), true},
        {"last day, 30 April", monthly({lastDay}), at(2026, 4, 30), true},
        {"last day, 30 March", monthly({lastDay}), at(2026, 3, 30), false},
        {"monthly with only weekdays", Recurrence(Frequency::monthly, 1, {Weekday::monday}), at(2026, 3, 4), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule.isDue(c.date), c.due) << c.what;
}

TEST(RecurrenceDue, LastDayOfMonth)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    EXPECT_TRUE(Vostrel::isLastDayOfMonth(at(2026, 1, 31, 23, 59), calendar));
    EXPECT_TRUE(Vostrel::isLastDayOfMonth(at(2026, 10, 31, 12), calendar));
    EXPECT_TRUE(Vostrel::isLastDayOfMonth(at(2024, 2, 29), calendar));
    EXPECT_FALSE(Vostrel::isLastDayOfMonth(at(2024, 2, 28), calendar));
    EXPECT_FALSE(Vostrel::isLastDayOfMonth(at(2026, 3, 29, 1), calendar)); // the day summer time begins
    EXPECT_FALSE(Vostrel::isLastDayOfMonth(at(2026, 2, 1, 0, 30), calendar));
}

TEST(RecurrenceStreak, CountsCompletedOccurrencesUpToToday)
{
    // Wednesday 11 March 2026, mid-morning.
    Platform::ScopedManualClock clock(at(2026, 3, 11, 10, 15));
    const Date today = at(2026, 3, 11);
    const auto day = [&](int back) { return Platform::sharedCalendar().addingDays(today, -back); };

    const struct
    {
        const char *what;
        Recurrence rule;
        QSet<Date> completed;
        int streak;
    } cases[] = {
        {"daily, today and two days before", Recurrence(Frequency::daily), {day(0), day(1), day(2)}, 3},
        {"daily, without today", Recurrence(Frequency::daily), {day(1), day(2)}, 2},
        {"daily, yesterday missed", Recurrence(Frequency::daily), {day(2), day(3)}, 0},
        {"daily, only today", Recurrence(Frequency::daily), {day(0)}, 1},
        {"daily, nothing done", Recurrence(Frequency::daily), {}, 0},
        {"weekly Monday, this and last Monday", weekly({Weekday::monday}), {day(2), day(9)}, 2},
        {"weekly Monday, a Monday missed", weekly({Weekday::monday}), {day(2), day(16)}, 1},
        {"completions on days that are not due count", weekly({Weekday::monday}), {day(1), day(2), day(4)}, 3},
        {"not a day start", Recurrence(Frequency::daily), {at(2026, 3, 10, 9)}, 0},
        // A rule that is never due walks back only as far as the earliest completion.
        {"never due", monthly({40}), {day(3), day(30)}, 2},
        {"never due, nothing done", monthly({40}), {}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule.streak(c.completed), c.streak) << c.what;
}

TEST(RecurrenceStreak, WalksAcrossTheSummerTimeChange)
{
    Platform::ScopedManualClock clock(at(2026, 3, 30, 8));
    QSet<Date> completed;
    for (int day = 27; day <= 30; ++day)
        completed.insert(at(2026, 3, day));
    EXPECT_EQ(Recurrence(Frequency::daily).streak(completed), 4);
}

TEST(RecurrenceFirstDueDate, IsAlwaysADueDay)
{
    const struct
    {
        const char *what;
        Recurrence rule;
        Date now;
        const char *expected;
    } cases[] = {
        {"daily: today", Recurrence(Frequency::daily, 4), at(2026, 3, 7, 15), "2026-03-07 00:00:00"},
        {"weekly Friday on a Saturday", weekly({Weekday::friday}), at(2026, 3, 7, 15), "2026-03-13 00:00:00"},
        {"weekly Saturday on a Saturday", weekly({Weekday::saturday}), at(2026, 3, 7, 15), "2026-03-07 00:00:00"},
        {"monthly 31 on 1 April", monthly({31}), at(2026, 4, 1, 9), "2026-05-31 00:00:00"},
        {"monthly 30 on 1 February", monthly({30}), at(2026, 2, 1, 9), "2026-03-30 00:00:00"},
        {"last day on 1 February", monthly({lastDay}), at(2026, 2, 1, 9), "2026-02-28 00:00:00"},
        {"monthly 1 and 15 on 2 January", monthly({1, 15}), at(2026, 1, 2), "2026-01-15 00:00:00"},
        {"weekly Monday on the day summer time begins", weekly({Weekday::monday}), at(2026, 3, 29, 12),
         "2026-03-30 00:00:00"},
        // No day ever matches: today, rather than a search without end.
        {"never due", monthly({40}), at(2026, 4, 1, 9), "2026-04-01 00:00:00"},
    };
    for (const auto &c : cases) {
        Platform::ScopedManualClock clock(c.now);
        const Date first = c.rule.firstDueDate();
        EXPECT_EQ(local(first), c.expected) << c.what;
        if (c.rule.monthlyDueDays() != Recurrence::MonthDays{40}) {
            EXPECT_TRUE(c.rule.isDue(first)) << c.what;
        }
    }
}

TEST(RecurrenceNextDate, StepsToTheNextOccurrenceWithoutSkippingAny)
{
    const struct
    {
        const char *what;
        Recurrence rule;
        Date from;
        const char *expected;
    } cases[] = {
        {"daily", Recurrence(Frequency::daily), at(2026, 1, 31, 18, 30), "2026-02-01 18:30:00"},
        {"every 3 days", Recurrence(Frequency::daily, 3), at(2026, 2, 27, 9), "2026-03-02 09:00:00"},
        {"daily into summer time", Recurrence(Frequency::daily), at(2026, 3, 28, 10), "2026-03-29 10:00:00"},
        {"daily out of summer time", Recurrence(Frequency::daily), at(2026, 10, 24, 23, 15), "2026-10-25 23:15:00"},
        {"daily, interval 0 acts as 1", Recurrence(Frequency::daily, 0), at(2026, 5, 5, 7), "2026-05-06 07:00:00"},
        {"yearly", Recurrence(Frequency::yearly), at(2026, 6, 1, 12), "2027-06-01 12:00:00"},
        {"yearly from 29 February", Recurrence(Frequency::yearly), at(2024, 2, 29), "2025-02-28 00:00:00"},
        {"yearly, interval -1 acts as 1", Recurrence(Frequency::yearly, -1), at(2026, 6, 1), "2027-06-01 00:00:00"},
        {"weekly without days", weekly({}), at(2026, 3, 25, 9), "2026-04-01 09:00:00"},
        {"weekly without days, interval 0", weekly({}, 0), at(2026, 3, 25, 9), "2026-04-01 09:00:00"},
        {"monthly without days keeps the day", monthly({}), at(2026, 1, 15, 10), "2026-02-15 10:00:00"},
        {"monthly without days from the 31st", monthly({}), at(2026, 1, 31, 10), "2026-02-28 10:00:00"},

        // Weekly rules with days: the next due weekday, in this week or `interval` weeks on.
        {"Mon+Fri from a Monday", weekly({Weekday::monday, Weekday::friday}), at(2026, 3, 2, 10), "2026-03-06 10:00:00"},
        {"Mon+Fri from a Tuesday", weekly({Weekday::monday, Weekday::friday}), at(2026, 3, 3, 10), "2026-03-06 10:00:00"},
        {"Mon+Fri from a Friday", weekly({Weekday::monday, Weekday::friday}), at(2026, 3, 6, 10), "2026-03-09 10:00:00"},
        {"Mon+Fri from a Saturday", weekly({Weekday::monday, Weekday::friday}), at(2026, 3, 7), "2026-03-09 00:00:00"},
        {"Monday from a Monday", weekly({Weekday::monday}), at(2026, 3, 2, 10), "2026-03-09 10:00:00"},
        {"Sunday from a Sunday", weekly({Weekday::sunday}), at(2026, 3, 8, 20), "2026-03-15 20:00:00"},
        {"every 2 weeks Mon+Fri from a Monday", weekly({Weekday::monday, Weekday::friday}, 2), at(2026, 3, 2, 10),
         "2026-03-06 10:00:00"},
        {"every 2 weeks Mon+Fri from a Friday", weekly({Weekday::monday, Weekday::friday}, 2), at(2026, 3, 6, 10),
         "2026-03-16 10:00:00"},
        {"every 3 weeks Sunday from a Sunday", weekly({Weekday::sunday}, 3), at(2026, 3, 8), "2026-03-29 00:00:00"},
        {"weekly, interval 0 acts as 1", weekly({Weekday::wednesday}, 0), at(2026, 3, 4, 8), "2026-03-11 08:00:00"},
        // The week in which summer time begins: the wall time stays.
        {"Monday across summer time", weekly({Weekday::monday}), at(2026, 3, 23, 9), "2026-03-30 09:00:00"},
        {"Sat+Mon across summer time", weekly({Weekday::saturday, Weekday::monday}), at(2026, 3, 28, 2, 30),
         "2026-03-30 02:30:00"},
        {"Sunday at 02:30 on the day summer time begins", weekly({Weekday::sunday}), at(2026, 3, 22, 2, 30),
         "2026-03-29 03:30:00"},

        // Monthly rules with days: the next due day of this month, or of the month
        // `interval` months on; the result is a day start whatever the time of day.
        {"15th from 15 January 00:00", monthly({15}), at(2026, 1, 15), "2026-02-15 00:00:00"},
        {"15th from 15 January 10:00", monthly({15}), at(2026, 1, 15, 10), "2026-02-15 00:00:00"},
        {"15th from 15 January 23:59", monthly({15}), at(2026, 1, 15, 23, 59), "2026-02-15 00:00:00"},
        {"1st and 15th from 15 January", monthly({1, 15}), at(2026, 1, 15, 10), "2026-02-01 00:00:00"},
        {"1st and 15th from 10 January", monthly({1, 15}), at(2026, 1, 10), "2026-01-15 00:00:00"},
        {"every 2 months on the 15th", monthly({15}, 2), at(2026, 1, 15, 10), "2026-03-15 00:00:00"},
        {"every 2 months, later day this month", monthly({1, 20}, 2), at(2026, 1, 15), "2026-01-20 00:00:00"},
        {"31st from 31 January skips February", monthly({31}), at(2026, 1, 31, 8), "2026-03-31 00:00:00"},
        {"30th from 30 January skips February", monthly({30}), at(2026, 1, 30), "2026-03-30 00:00:00"},
        {"29th in a leap year", monthly({29}), at(2024, 1, 29), "2024-02-29 00:00:00"},
        {"last day from 31 January", monthly({lastDay}), at(2026, 1, 31, 8), "2026-02-28 00:00:00"},
        {"last day from 28 February", monthly({lastDay}), at(2026, 2, 28), "2026-03-31 00:00:00"},
        {"last day from mid-February", monthly({lastDay}), at(2026, 2, 10), "2026-02-28 00:00:00"},
        {"15th and last day from 15 April", monthly({15, lastDay}), at(2026, 4, 15), "2026-04-30 00:00:00"},
        {"31st and last day from 31 March", monthly({31, lastDay}), at(2026, 3, 31), "2026-04-30 00:00:00"},
        {"1st across summer time", monthly({1}), at(2026, 3, 1, 9), "2026-04-01 00:00:00"},
        {"monthly, interval 0 acts as 1", monthly({15}, 0), at(2026, 1, 15), "2026-02-15 00:00:00"},
        // Days no stepped month has end in a plain monthly step instead of an endless search.
        {"31st every 12 months from February", monthly({31}, 12), at(2026, 2, 10), "2027-02-10 00:00:00"},
        {"day 40", monthly({40}), at(2026, 2, 10), "2026-03-10 00:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(local(c.rule.nextDate(c.from)), c.expected) << c.what;
}

TEST(RecurrenceNextDate, EveryResultOfARuleWithDaysIsDue)
{
    const Recurrence rules[] = {
        weekly({Weekday::tuesday, Weekday::thursday, Weekday::sunday}),
        weekly({Weekday::monday}, 2),
        monthly({5, 20, lastDay}),
        monthly({29, 31}),
        monthly({30}, 3),
    };
    for (const Recurrence &rule : rules) {
        Date date = at(2025, 12, 30, 9, 45);
        for (int step = 0; step < 40; ++step) {
            const Date next = rule.nextDate(date);
            ASSERT_GT(next, date) << rule.displayText().toStdString() << " from " << local(date);
            ASSERT_TRUE(rule.isDue(next)) << rule.displayText().toStdString() << " at " << local(next);
            date = next;
        }
    }
}

TEST(RecurrenceNextDateKeepingTime, KeepsTheTimeAndLiesAfterTheReference)
{
    const struct
    {
        const char *what;
        Recurrence rule;
        Date date;
        Date reference;
        const char *expected;
    } cases[] = {
        {"daily at 18:00 yesterday, done at 10:00 today", Recurrence(Frequency::daily), at(2026, 3, 10, 18),
         at(2026, 3, 11, 10), "2026-03-11 18:00:00"},
        {"daily without a time, overdue, done today", Recurrence(Frequency::daily), at(2026, 3, 10),
         at(2026, 3, 11, 10), "2026-03-12 00:00:00"},
        {"daily, done on its day", Recurrence(Frequency::daily), at(2026, 3, 11, 8, 30, 15), at(2026, 3, 11, 10),
         "2026-03-12 08:30:15"},
        {"Mon+Fri, done on the Monday", weekly({Weekday::monday, Weekday::friday}), at(2026, 3, 2, 9),
         at(2026, 3, 2, 10), "2026-03-06 09:00:00"},
        {"Mon+Fri, Monday's task done on Wednesday", weekly({Weekday::monday, Weekday::friday}), at(2026, 3, 2, 9),
         at(2026, 3, 4, 10), "2026-03-06 09:00:00"},
        {"Friday, done on Friday evening", weekly({Weekday::friday}), at(2026, 3, 6, 9), at(2026, 3, 6, 22),
         "2026-03-13 09:00:00"},
        {"15th at 09:30, done that day", monthly({15}), at(2026, 1, 15, 9, 30), at(2026, 1, 15, 12),
         "2026-02-15 09:30:00"},
        {"last day, done that day", monthly({lastDay}), at(2026, 1, 31, 17), at(2026, 1, 31, 18),
         "2026-02-28 17:00:00"},
        {"weekly across summer time", weekly({Weekday::monday}), at(2026, 3, 23, 9), at(2026, 3, 23, 9, 30),
         "2026-03-30 09:00:00"},
        {"a task dated in the future", Recurrence(Frequency::daily, 2), at(2026, 3, 20, 7), at(2026, 3, 11, 10),
         "2026-03-22 07:00:00"},
        {"overdue, earlier time today", Recurrence(Frequency::daily), at(2026, 3, 9, 6), at(2026, 3, 11, 10),
         "2026-03-12 06:00:00"},
        {"interval 0", Recurrence(Frequency::daily, 0), at(2026, 3, 11, 8), at(2026, 3, 11, 10),
         "2026-03-12 08:00:00"},
    };
    for (const auto &c : cases) {
        Platform::ScopedManualClock clock(c.reference);
        const Date next = c.rule.nextDateKeepingTime(c.date, c.reference);
        EXPECT_EQ(local(next), c.expected) << c.what;
        EXPECT_GT(next, c.reference) << c.what;
    }
}

TEST(RecurrenceCalendarRule, MapsToTheCalendarStoreRule)
{
    using DayOfWeek = CalendarRecurrenceRule::DayOfWeek;
    const struct
    {
        const char *what;
        Recurrence rule;
        CalendarRecurrenceRule expected;
    } cases[] = {
        {"daily", Recurrence(Frequency::daily, 2), CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::daily, 2)},
        {"yearly", Recurrence(Frequency::yearly), CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::yearly, 1)},
        {"interval 0", Recurrence(Frequency::daily, 0), CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::daily, 1)},
        {"weekly days by number, no week number", weekly({Weekday::friday, Weekday::sunday}, 3),
         CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::weekly, 3, {DayOfWeek::day(1), DayOfWeek::day(6)})},
        {"monthly with the last day", monthly({5, lastDay}),
         CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::monthly, 1, {}, {5, -1})},
        {"monthly, only the last day", monthly({lastDay}),
         CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::monthly, 1, {}, {-1})},
        {"the other frequency's days are left out", Recurrence(Frequency::weekly, 1, {}, {4}),
         CalendarRecurrenceRule(CalendarRecurrenceRule::Frequency::weekly, 1)},
    };
    for (const auto &c : cases) {
        const CalendarRecurrenceRule rule = c.rule.eventKitRule();
        EXPECT_EQ(rule, c.expected) << c.what;
        EXPECT_FALSE(rule.end().has_value()) << c.what;
    }
}

TEST(RecurrenceCalendarRule, ReadsTheCalendarStoreRule)
{
    using Rule = CalendarRecurrenceRule;
    const struct
    {
        const char *what;
        Rule rule;
        Recurrence expected;
    } cases[] = {
        {"daily, interval 0", Rule(Rule::Frequency::daily, 0), Recurrence(Frequency::daily, 1)},
        {"yearly, months dropped", Rule(Rule::Frequency::yearly, 2, {}, {}, {3, 4}), Recurrence(Frequency::yearly, 2)},
        {"weekly, week numbers ignored, bad days skipped",
         Rule(Rule::Frequency::weekly, 1, {{2, 1}, {6, 0}, {0, 0}, {9, 0}}),
         weekly({Weekday::monday, Weekday::friday})},
        {"monthly with the last day", Rule(Rule::Frequency::monthly, 1, {}, {5, -1}), monthly({5, lastDay})},
        {"monthly, other days from the end dropped", Rule(Rule::Frequency::monthly, 1, {}, {-2, 0, 32, 31}),
         monthly({31})},
        {"monthly days on a daily rule", Rule(Rule::Frequency::daily, 1, {}, {5}), Recurrence(Frequency::daily)},
        {"with an end", Rule(Rule::Frequency::daily, 1, {}, {}, {}, Rule::End::afterOccurrences(3)),
         Recurrence(Frequency::daily)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Recurrence::fromEventKitRule(c.rule), c.expected) << c.what;

    // Round trip of every rule the data model admits.
    for (const Recurrence &rule : {monthly({1, 15, lastDay}, 2), weekly({Weekday::saturday}), monthly({lastDay})})
        EXPECT_EQ(Recurrence::fromEventKitRule(rule.eventKitRule()), rule) << rule.displayText().toStdString();
}

TEST(RecurrenceCoding, WritesAllFourKeys)
{
    const Recurrence rule(Frequency::monthly, 2, {Weekday::monday}, {lastDay, 15});
    const auto text = Platform::encodeJSONText(rule.toJson());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toStdString(),
              R"({"frequency":"monthly","interval":2,"monthlyDueDays":[null,15],"weeklyDueDays":["monday"]})");
    EXPECT_EQ(Recurrence::fromJson(rule.toJson()), rule);
    EXPECT_EQ(Recurrence::fromJson(rule.toJson(Platform::JsonCoder::pasteboard()), Platform::JsonCoder::pasteboard()),
              rule);
}

TEST(RecurrenceCoding, ReadsSetsInAnyOrder)
{
    const Recurrence a = decode(R"({"frequency":"weekly","interval":1,"weeklyDueDays":["friday","monday","friday"],
                                   "monthlyDueDays":[31,null,1],"extra":true})");
    const Recurrence b = decode(R"({"frequency":"weekly","interval":1,"weeklyDueDays":["monday","friday"],
                                   "monthlyDueDays":[null,1,31]})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.weeklyDueDays(), (Recurrence::Weekdays{Weekday::monday, Weekday::friday}));
    EXPECT_EQ(a.monthlyDueDays(), (Recurrence::MonthDays{lastDay, 1, 31}));
    EXPECT_NE(a, Recurrence(Frequency::weekly, 2, a.weeklyDueDays(), a.monthlyDueDays()));
}

TEST(RecurrenceCoding, RefusesMalformedRules)
{
    const char *cases[] = {
        R"({"interval":1,"weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":1,"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":1,"weeklyDueDays":[]})",
        R"({"frequency":"fortnightly","interval":1,"weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":"Weekly","interval":1,"weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":7,"interval":1,"weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":"1","weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":1.5,"weeklyDueDays":[],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":1,"weeklyDueDays":["Monday"],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":1,"weeklyDueDays":[2],"monthlyDueDays":[]})",
        R"({"frequency":"weekly","interval":1,"weeklyDueDays":"monday","monthlyDueDays":[]})",
        R"({"frequency":"monthly","interval":1,"weeklyDueDays":[],"monthlyDueDays":["1"]})",
        R"({"frequency":"monthly","interval":1,"weeklyDueDays":[],"monthlyDueDays":[1.5]})",
        R"({"frequency":"monthly","interval":1,"weeklyDueDays":[],"monthlyDueDays":[1e12]})",
        R"({"frequency":"monthly","interval":1,"weeklyDueDays":[],"monthlyDueDays":null})",
        R"(["daily"])",
    };
    for (const char *json : cases) {
        const QJsonDocument document = QJsonDocument::fromJson(json);
        ASSERT_FALSE(document.isNull()) << json;
        const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        EXPECT_FALSE(Recurrence::fromJson(value).has_value()) << json;
    }
}
