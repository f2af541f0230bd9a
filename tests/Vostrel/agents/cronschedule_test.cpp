#include "Vostrel/agents/cronschedule.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace Vostrel;

namespace cronschedule_test {

Platform::Date utc(const char *text)
{
    return *Platform::Date::parseISO8601(QString::fromLatin1(text));
}

ScheduleCalendar calendar(const char *zone, const char *locale = "en_US")
{
    return ScheduleCalendar{QTimeZone(zone), QLocale(QString::fromLatin1(locale))};
}

// The platform may put a narrow or no-break space before AM and PM.
QString plain(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

TEST(CronSchedule, ReadsFieldsRangesStepsNamesAndShorthands)
{
    const auto parsed = [](const char *text) { return CronSchedule::parse(QString::fromLatin1(text)); };
    const std::optional<CronSchedule> weekdays = parsed("0 9 * * 1-5");
    ASSERT_TRUE(weekdays);
    EXPECT_EQ(weekdays->minutes, QList<int>{0});
    EXPECT_EQ(weekdays->hours, QList<int>{9});
    EXPECT_EQ(weekdays->days.size(), 31);
    EXPECT_EQ(weekdays->weekdays, (QSet<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(weekdays->restrictsBothDays);

    EXPECT_EQ(parsed("*/15 * * * *")->minutes, (QList<int>{0, 15, 30, 45}));
    EXPECT_EQ(parsed("5/20 * * * *")->minutes, (QList<int>{5, 25, 45}));
    EXPECT_EQ(parsed("1-5/2 * * * *")->minutes, (QList<int>{1, 3, 5}));
    EXPECT_EQ(parsed("-5 * * * *")->minutes, QList<int>{5});
    EXPECT_EQ(parsed("1,,2 * * * *")->minutes, (QList<int>{1, 2}));
    EXPECT_EQ(parsed("0 9 * * 0,7")->weekdays, QSet<int>{0});
    EXPECT_EQ(parsed("0 9 * * mon-fri"), parsed("0 9 * * 1-5"));
    EXPECT_EQ(parsed("0 9 * * monday-friday"), parsed("0 9 * * 1-5"));
    EXPECT_EQ(parsed("0 9 * * sun-sat")->weekdays.size(), 7);
    EXPECT_EQ(parsed("0 9 * jan,jul *")->months, (QSet<int>{1, 7}));
    EXPECT_EQ(parsed("@DAILY"), parsed("0 0 * * *"));
    EXPECT_TRUE(parsed("0 9 1 * 1")->restrictsBothDays);
    EXPECT_FALSE(parsed("0 9 */2 * 1")->restrictsBothDays);

    for (const char *refused : {"@daily ", " @daily", "@every 30m", "0 9 * * mo", "0 9 * * mon-sun", "60 * * * *",
                                "0 24 * * *", "0 0 0 * *", "0 0 * 13 *", "0 9 * *", "0 9 * * * *", "*/0 * * * *",
                                "*/ * * * *", "1/2/3 * * * *", "1-2-3 * * * *", ",, * * * *", ""})
        EXPECT_FALSE(parsed(refused)) << refused;
}

TEST(CronSchedule, NextDateIsStrictlyLaterAndHonoursBothDayFields)
{
    const ScheduleCalendar utcCalendar = calendar("UTC");
    const auto next = [&](const char *cron, const char *after) {
        return CronSchedule::parse(QString::fromLatin1(cron))->nextDate(utc(after), utcCalendar);
    };
    // 2026-01-05 is a Monday.
    EXPECT_EQ(next("0 9 * * 1-5", "2026-01-05T09:00:00.000Z"), utc("2026-01-06T09:00:00.000Z"));
    EXPECT_EQ(next("0 9 * * 1-5", "2026-01-05T08:59:59.000Z"), utc("2026-01-05T09:00:00.000Z"));
    EXPECT_EQ(next("0 9 1 * 1", "2026-01-01T10:00:00.000Z"), utc("2026-01-05T09:00:00.000Z")) << "either day field";
    EXPECT_EQ(next("0 9 */2 * 1", "2026-01-05T10:00:00.000Z"), utc("2026-01-19T09:00:00.000Z"))
        << "Mondays on odd days only";
    EXPECT_EQ(next("0 0 29 2 *", "2026-01-01T00:00:00.000Z"), utc("2028-02-29T00:00:00.000Z"));
    EXPECT_FALSE(next("0 0 30 2 *", "2026-01-01T00:00:00.000Z"));
}

TEST(CronSchedule, ClockChangesTakeTheNextExistingTimeAndTheFirstOfTwo)
{
    const struct
    {
        const char *name;
        const char *zone;
        const char *cron;
        const char *after;
        const char *expected;
    } cases[] = {
        // Prague: 29 March 2026 02:00 CET -> 03:00 CEST; 25 October 2026 03:00 CEST -> 02:00 CET.
        {"Prague gap", "Europe/Prague", "30 2 * * *", "2026-03-28T12:00:00.000Z", "2026-03-29T01:00:00.000Z"},
        {"Prague day after the gap", "Europe/Prague", "30 2 * * *", "2026-03-29T01:00:00.000Z",
         "2026-03-30T00:30:00.000Z"},
        {"Prague overlap, first", "Europe/Prague", "30 2 * * *", "2026-10-24T12:00:00.000Z", "2026-10-25T00:30:00.000Z"},
        {"Prague overlap, not twice", "Europe/Prague", "30 2 * * *", "2026-10-25T00:30:00.000Z",
         "2026-10-26T01:30:00.000Z"},
        {"Prague hourly across the gap", "Europe/Prague", "0 * * * *", "2026-03-29T00:30:00.000Z",
         "2026-03-29T01:00:00.000Z"},
        // New York: 8 March 2026 02:00 EST -> 03:00 EDT; 1 November 2026 02:00 EDT -> 01:00 EST.
        {"New York gap", "America/New_York", "30 2 * * *", "2026-03-07T12:00:00.000Z", "2026-03-08T07:00:00.000Z"},
        {"New York overlap, first", "America/New_York", "30 1 * * *", "2026-10-31T12:00:00.000Z",
         "2026-11-01T05:30:00.000Z"},
        {"New York overlap, not twice", "America/New_York", "30 1 * * *", "2026-11-01T05:30:00.000Z",
         "2026-11-02T06:30:00.000Z"},
        {"New York, weekday after the change", "America/New_York", "0 9 * * 1", "2026-03-07T12:00:00.000Z",
         "2026-03-09T13:00:00.000Z"},
    };
    for (const auto &c : cases) {
        const std::optional<Platform::Date> next =
            CronSchedule::parse(QString::fromLatin1(c.cron))->nextDate(utc(c.after), calendar(c.zone));
        ASSERT_TRUE(next) << c.name;
        EXPECT_EQ(next->iso8601String(), utc(c.expected).iso8601String()) << c.name;
    }
}

TEST(CronSchedule, DescribesCommonShapesInEnglish)
{
    Platform::ScopedManualClock clock;
    const ScheduleCalendar us = calendar("America/New_York");
    const struct
    {
        const char *cron;
        const char *sentence;
    } cases[] = {
        {"0 9 * * *", "Every day at 9:00 AM"},
        {"30 8 * * 1-5", "Weekdays at 8:30 AM"},
        {"0 10 * * 0,6", "Weekends at 10:00 AM"},
        {"0 9 * * 1,3,5", "Every Monday, Wednesday, and Friday at 9:00 AM"},
        {"0 9,13,17 * * *", "Every day at 9:00 AM, 1:00 PM, and 5:00 PM"},
        {"0 0,6,12,18 8 * *", "Monthly on day 8 at 12:00 AM, 6:00 AM, 12:00 PM, and 6:00 PM"},
        {"0 * * * *", "Every hour"},
        {"5 * * * 1", "Every hour at :05 on Monday"},
        {"*/15 * * * *", "Every 15 minutes"},
        {"0 9-17 * * 1-5", "Every hour from 9:00 AM to 5:00 PM on weekdays"},
        {"*/30 9-17 * * *", "Every 30 minutes from 9:00 AM to 5:30 PM"},
        {"30 */2 * * *", "Every 2 hours"},
        {"0 0 1 * *", "Monthly on day 1 at 12:00 AM"},
        {"0 * 1 * *", "Every hour on day 1 of the month"},
        {"0 0 1 1 *", "January 1 at 12:00 AM"},
        {"0 0 * * 0", "Every Sunday at 12:00 AM"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> sentence = CronSchedule::parse(QString::fromLatin1(c.cron))->describe(us);
        ASSERT_TRUE(sentence) << c.cron;
        EXPECT_EQ(plain(*sentence).toStdString(), c.sentence) << c.cron;
    }
    for (const char *none : {"0 9 1 * 1", "0 9 * 1 *", "0 9 1,15 * *", "*/7 * * * *", "0,20,30 * * * *",
                             "*/20 9,11,15 * * *", "0 1,3,4,5,6 * * *"})
        EXPECT_FALSE(CronSchedule::parse(QString::fromLatin1(none))->describe(us)) << none;
}

TEST(CronSchedule, NamesAndTimesComeFromTheLocale)
{
    Platform::ScopedManualClock clock;
    const ScheduleCalendar de = calendar("Europe/Berlin", "de_DE");
    EXPECT_EQ(CronSchedule::parse(QStringLiteral("0 9 * * 1,3"))->describe(de),
              QStringLiteral("Every Montag und Mittwoch at 09:00"));
    EXPECT_EQ(CronSchedule::parse(QStringLiteral("30 21 1 3 *"))->describe(de), QStringLiteral("März 1 at 21:30"));
}

} // namespace cronschedule_test
