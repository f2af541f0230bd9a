#include "Vostrel/values/datetexts.h"

#include "platform/clock.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vostrel;
using Platform::Date;

namespace {

const QLocale british(QLocale::English, QLocale::UnitedKingdom);
const QLocale american(QLocale::English, QLocale::UnitedStates);
const QLocale australian(QLocale::English, QLocale::Australia);

// A wall time in Prague, where the tests run.
Date prague(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms),
                                         QTimeZone("Europe/Prague")));
}

Date utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return Date::fromQDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc()));
}

// Wednesday 5 March 2025, 14:05:30 in Prague. The British week runs Monday 3 to Sunday 9
// March, the American one Sunday 2 to Saturday 8 March.
const Date wednesday = prague(2025, 3, 5, 14, 5, 30);

class DateTextsTest : public ::testing::Test
{
protected:
    Platform::ScopedManualClock clock{wednesday};
};

} // namespace

TEST(LocaleClock, TwelveHourLocalesCarryAMark)
{
    EXPECT_TRUE(localeUses12HourClock(american));
    EXPECT_TRUE(localeUses12HourClock(australian));
    EXPECT_TRUE(localeUses12HourClock(QLocale(QLocale::Korean, QLocale::SouthKorea)));
    EXPECT_FALSE(localeUses12HourClock(british));
    EXPECT_FALSE(localeUses12HourClock(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_FALSE(localeUses12HourClock(QLocale::c()));
}

TEST_F(DateTextsTest, ShortDayLabels)
{
    struct Case
    {
        Date date;
        bool withWeekday;
        QLocale locale;
        const char *text;
    };
    const Case cases[] = {
        {prague(2025, 3, 5, 0, 0), true, british, "Today"},
        {prague(2025, 3, 5, 23, 59), true, british, "Today"},
        {prague(2025, 3, 4, 23, 59), true, british, "Yesterday"},
        {prague(2025, 3, 6, 0, 0), true, british, "Tomorrow"},
        {prague(2025, 3, 6, 0, 0), false, british, "Tomorrow"},
        // Later days of this week: the bare short weekday, with or without the weekday form.
        {prague(2025, 3, 7, 9, 0), true, british, "Fri"},
        {prague(2025, 3, 7, 9, 0), false, british, "Fri"},
        {prague(2025, 3, 9, 18, 0), true, british, "Sun"},
        // The same Sunday starts next week where weeks begin on Sunday.
        {prague(2025, 3, 9, 18, 0), true, american, "Sun, 9 Mar"},
        // Earlier this week.
        {prague(2025, 3, 3, 8, 0), true, british, "Mon, 3 Mar"},
        {prague(2025, 3, 3, 8, 0), false, british, "3 Mar"},
        {prague(2025, 3, 10, 8, 0), true, british, "Mon, 10 Mar"},
        {prague(2025, 1, 1, 8, 0), true, british, "Wed, 1 Jan"},
        // Another year: the year, and no weekday.
        {prague(2024, 12, 20, 8, 0), true, british, "20 Dec 2024"},
        {prague(2024, 12, 20, 8, 0), false, british, "20 Dec 2024"},
        // Same week number a year later is not this week.
        {prague(2026, 3, 5, 8, 0), true, british, "5 Mar 2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dayText(c.date, false, false, c.withWeekday, c.locale), QString::fromUtf8(c.text));
    }
}

TEST_F(DateTextsTest, LongDayLabels)
{
    struct Case
    {
        Date date;
        bool withWeekday;
        const char *text;
    };
    const Case cases[] = {
        {prague(2025, 3, 5, 8, 0), true, "Today - 5 March"},
        {prague(2025, 3, 5, 8, 0), false, "Today - 5 March"},
        // No relative word for yesterday or tomorrow, and no bare weekday.
        {prague(2025, 3, 4, 8, 0), true, "Tuesday, 4 March"},
        {prague(2025, 3, 6, 8, 0), true, "Thursday, 6 March"},
        {prague(2025, 3, 6, 8, 0), false, "6 March"},
        {prague(2025, 3, 7, 8, 0), true, "Friday, 7 March"},
        {prague(2024, 12, 20, 8, 0), true, "20 December 2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dayText(c.date, false, true, c.withWeekday, british), QString::fromUtf8(c.text));
    }
}

TEST_F(DateTextsTest, DayLabelsWithTimeUseTheTwentyFourHourClock)
{
    const Date fiveAfterTwo = prague(2025, 3, 5, 14, 5);
    EXPECT_EQ(dayText(fiveAfterTwo, true, false, true, british), QStringLiteral("Today at 14:05"));
    EXPECT_EQ(dayText(fiveAfterTwo, true, false, true, american), QStringLiteral("Today at 14:05"));
    EXPECT_EQ(dayText(fiveAfterTwo, true, true, true, british),
              QStringLiteral("Today - 5 March at 14:05"));
    EXPECT_EQ(dayText(prague(2025, 3, 7, 9, 3), true, false, true, british),
              QStringLiteral("Fri at 09:03"));
    EXPECT_EQ(dayText(prague(2024, 12, 20, 18, 30), true, false, true, british),
              QStringLiteral("20 Dec 2024 at 18:30"));
}

TEST(DayTextAroundTheYearEnd, CurrentWeekWinsOverTheYear)
{
    // Tuesday 30 December 2025: the week runs Monday 29 December to Sunday 4 January.
    Platform::ScopedManualClock clock{prague(2025, 12, 30, 10, 0)};
    EXPECT_EQ(dayText(prague(2026, 1, 2, 9, 0), false, false, true, british), QStringLiteral("Fri"));
    EXPECT_EQ(dayText(prague(2026, 1, 5, 9, 0), false, false, true, british),
              QStringLiteral("5 Jan 2026"));

    clock->setNow(prague(2026, 1, 2, 10, 0));
    EXPECT_EQ(dayText(prague(2025, 12, 29, 9, 0), false, false, true, british),
              QStringLiteral("Mon, 29 Dec"));
    EXPECT_EQ(dayText(prague(2025, 12, 28, 9, 0), false, false, true, british),
              QStringLiteral("28 Dec 2025"));
}

TEST(DayTextAtMidnight, RelativeWordsFollowTheCalendarDay)
{
    Platform::ScopedManualClock clock{prague(2025, 3, 5, 23, 59)};
    EXPECT_EQ(dayText(prague(2025, 3, 6, 0, 1)), QStringLiteral("Tomorrow"));
    clock->setNow(prague(2025, 3, 6, 0, 0));
    EXPECT_EQ(dayText(prague(2025, 3, 5, 23, 59)), QStringLiteral("Yesterday"));
    EXPECT_EQ(dayText(prague(2025, 3, 6, 0, 1)), QStringLiteral("Today"));
}

TEST_F(DateTextsTest, UpcomingDayLabels)
{
    struct Case
    {
        Date date;
        QLocale locale;
        const char *text;
    };
    const Case cases[] = {
        {prague(2025, 3, 4, 9, 0), british, "Yesterday"},
        {prague(2025, 3, 5, 9, 0), british, "Today"},
        {prague(2025, 3, 6, 9, 0), british, "Tomorrow"},
        {prague(2025, 3, 7, 9, 0), british, "Friday"},
        {prague(2025, 3, 9, 9, 0), british, "Sunday"},
        {prague(2025, 3, 9, 9, 0), american, "Sun, 9 Mar"},
        {prague(2025, 3, 3, 9, 0), british, "Mon, 3 Mar"},
        {prague(2025, 3, 10, 9, 0), british, "Mon, 10 Mar"},
        {prague(2024, 12, 20, 9, 0), british, "20 Dec 2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(upcomingDayText(c.date, c.locale), QString::fromUtf8(c.text));
    }
}

TEST(HourText, TwelveHourDialWithoutMark)
{
    struct Case
    {
        int hour;
        int minute;
        const char *text;
    };
    const Case cases[] = {
        {9, 0, "9"}, {21, 30, "9:30"}, {0, 5, "12:05"}, {12, 0, "12"}, {13, 7, "1:07"}, {0, 0, "12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hourText(prague(2025, 3, 5, c.hour, c.minute)), QString::fromUtf8(c.text))
            << c.hour << ":" << c.minute;
}

TEST(TimeText, FollowsTheLocaleClock)
{
    struct Case
    {
        Date date;
        QLocale locale;
        const char *text;
    };
    const Case cases[] = {
        {prague(2025, 3, 5, 9, 0), american, "9AM"},
        {prague(2025, 3, 5, 21, 30), american, "9:30PM"},
        {prague(2025, 3, 5, 0, 15), american, "12:15AM"},
        {prague(2025, 3, 5, 12, 0), american, "12PM"},
        {prague(2025, 3, 5, 9, 0), australian, "9am"},
        {prague(2025, 3, 5, 21, 30), british, "21:30"},
        {prague(2025, 3, 5, 9, 5), british, "09:05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(timeText(c.date, c.locale), QString::fromUtf8(c.text));
    }
}

TEST(TimeRangeText, MarksOnceWhenShared)
{
    struct Case
    {
        Date start;
        Date end;
        QLocale locale;
        const char *text;
    };
    const Case cases[] = {
        {prague(2025, 3, 5, 9, 0), prague(2025, 3, 5, 11, 0), american, "9 – 11AM"},
        {prague(2025, 3, 5, 11, 0), prague(2025, 3, 5, 13, 30), american, "11AM – 1:30PM"},
        {prague(2025, 3, 5, 11, 0), prague(2025, 3, 5, 13, 0), american, "11AM – 1PM"},
        {prague(2025, 3, 5, 23, 0), prague(2025, 3, 6, 1, 0), american, "11PM – 1AM"},
        {prague(2025, 3, 5, 13, 15), prague(2025, 3, 5, 14, 45), american, "1:15 – 2:45PM"},
        {prague(2025, 3, 5, 9, 0), prague(2025, 3, 5, 11, 0), british, "09:00 – 11:00"},
        {prague(2025, 3, 5, 23, 0), prague(2025, 3, 6, 1, 30), british, "23:00 – 01:30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(timeRangeText(c.start, c.end, c.locale), QString::fromUtf8(c.text));
    }
}

TEST_F(DateTextsTest, ScheduleLabels)
{
    using Seconds = std::chrono::duration<double>;
    const Date friday = prague(2025, 3, 7, 9, 0);
    struct Case
    {
        bool hasTime;
        std::optional<Seconds> duration;
        bool showsDay;
        QLocale locale;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {true, std::nullopt, false, british, QStringLiteral("09:00")},
        {true, std::nullopt, true, british, QStringLiteral("Fri · 09:00")},
        {true, Seconds(7200), true, british, QStringLiteral("Fri · 09:00 – 11:00")},
        {true, Seconds(5400), false, american, QStringLiteral("9 – 10:30AM")},
        {true, Seconds(5400), true, american, QStringLiteral("Fri · 9 – 10:30AM")},
        // Under a whole second there is no range.
        {true, Seconds(0.5), false, british, QStringLiteral("09:00")},
        {true, Seconds(0), false, american, QStringLiteral("9AM")},
        {true, Seconds(-60), false, british, QStringLiteral("09:00")},
        // A range end keeps the whole seconds only.
        {true, Seconds(59.9), false, british, QStringLiteral("09:00 – 09:00")},
        {false, std::nullopt, false, british, std::nullopt},
        {false, Seconds(5400), false, british, std::nullopt},
        {false, std::nullopt, true, british, QStringLiteral("Fri")},
        {false, Seconds(5400), true, british, QStringLiteral("Fri · 1h30m")},
        {false, Seconds(0), true, british, QStringLiteral("Fri · 0m")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(scheduleText(friday, c.hasTime, c.duration, c.showsDay, c.locale), c.text);
    }
    // Whole chrono durations of any unit are accepted as they are.
    EXPECT_EQ(scheduleText(friday, true, std::chrono::minutes(30), false, british),
              QStringLiteral("09:00 – 09:30"));
}

TEST_F(DateTextsTest, DaysLeftCountsCalendarDays)
{
    struct Case
    {
        Date date;
        const char *text;
    };
    const Case cases[] = {
        {prague(2025, 3, 5, 0, 0), "0 day left"},
        {prague(2025, 3, 5, 23, 59), "0 day left"},
        {prague(2025, 3, 6, 0, 1), "1 day left"},
        {prague(2025, 3, 7, 23, 0), "2 days left"},
        {prague(2025, 4, 4, 12, 0), "30 days left"},
        {prague(2025, 3, 4, 23, 59), "1 day ago"},
        {prague(2025, 3, 3, 0, 0), "2 days ago"},
        {prague(2024, 3, 5, 14, 0), "365 days ago"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(daysLeftText(c.date), QString::fromUtf8(c.text));
    }
}

TEST(DaysLeftText, LateEveningAndDaylightSavingChange)
{
    Platform::ScopedManualClock clock{prague(2025, 3, 5, 23, 59)};
    EXPECT_EQ(daysLeftText(prague(2025, 3, 6, 0, 1)), QStringLiteral("1 day left"));
    // Summer time starts on 30 March: that day is 23 hours long but still one day.
    clock->setNow(prague(2025, 3, 29, 12, 0));
    EXPECT_EQ(daysLeftText(prague(2025, 3, 31, 0, 30)), QStringLiteral("2 days left"));
    EXPECT_EQ(daysLeftText(prague(2025, 3, 30, 23, 30)), QStringLiteral("1 day left"));
    clock->setNow(prague(2025, 10, 27, 0, 30));
    EXPECT_EQ(daysLeftText(prague(2025, 10, 25, 23, 30)), QStringLiteral("2 days ago"));
}

TEST_F(DateTextsTest, ShortDateTimeStyle)
{
    const Date laterToday = prague(2025, 3, 5, 9, 5);
    const Date friday = prague(2025, 3, 7, 21, 30);
    const auto format = [](const Date &date, const QLocale &locale) {
        return locale.toString(date.toQDateTime().toTimeZone(QTimeZone("Europe/Prague")),
                               shortDateTimeStyle(date, locale));
    };
    EXPECT_EQ(format(laterToday, british), QStringLiteral("09:05"));
    EXPECT_EQ(format(friday, british), QStringLiteral("7 Mar, 21:30"));
    EXPECT_EQ(format(laterToday, american), QStringLiteral("9:05 AM"));
    EXPECT_EQ(format(friday, american), QStringLiteral("Mar 7, 9:30 PM"));
}

TEST(DurationTexts, Compact)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "0m"},     {59, "0m"},    {60, "1m"},     {2700, "45m"},    {3599, "59m"},
        {3600, "1h"},  {3659, "1h"},  {3660, "1h1m"}, {5400, "1h30m"},  {7200, "2h"},
        {7259, "2h"},  {9000, "2h30m"}, {86400, "24h"}, {90061, "25h1m"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatDurationCompact(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(DurationTexts, LongWords)
{
    using Seconds = std::chrono::duration<double>;
    const std::pair<double, const char *> cases[] = {
        {0, "0 minutes"},
        {59, "0 minutes"},
        {59.99, "0 minutes"},
        {60, "1 minute"},
        {120, "2 minutes"},
        {3599, "59 minutes"},
        {3600, "1 hour"},
        {3660, "1 hour 1 minute"},
        {5400, "1 hour 30 minutes"},
        {7199.9, "1 hour 59 minutes"},
        {7200, "2 hours"},
        {7260, "2 hours 1 minute"},
        {36000 + 45 * 60, "10 hours 45 minutes"},
    };
    for (const auto &[seconds, text] : cases) {
        EXPECT_EQ(formatDurationLong(Seconds(seconds)), QString::fromUtf8(text)) << seconds;
        EXPECT_EQ(durationReadableText(Seconds(seconds)), QString::fromUtf8(text)) << seconds;
    }
    EXPECT_EQ(durationReadableText(std::chrono::milliseconds(5'400'000)),
              QStringLiteral("1 hour 30 minutes"));
    EXPECT_EQ(durationReadableText(std::chrono::hours(3)), QStringLiteral("3 hours"));
}

TEST(DurationTexts, Clock)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "00:00"},       {5, "00:05"},       {65, "01:05"},         {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatDurationClock(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(DurationTexts, WholeSecondsTruncateAndStayInRange)
{
    using Seconds = std::chrono::duration<double>;
    EXPECT_EQ(wholeSeconds(Seconds(1.9)), 1);
    EXPECT_EQ(wholeSeconds(Seconds(-1.9)), -1);
    EXPECT_EQ(wholeSeconds(std::chrono::microseconds(2'999'999)), 2);
    EXPECT_EQ(wholeSeconds(Seconds(std::nan(""))), 0);
    EXPECT_EQ(wholeSeconds(Seconds(std::numeric_limits<double>::infinity())),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(wholeSeconds(Seconds(-std::numeric_limits<double>::infinity())),
              std::numeric_limits<qint64>::min());
}

TEST(ParseFlexibleDate, AcceptedForms)
{
    const std::pair<const char *, Date> cases[] = {
        {"2025-03-05T14:05:00", prague(2025, 3, 5, 14, 5)},
        {"2025-03-05 14:05:00", prague(2025, 3, 5, 14, 5)},
        {"2025-03-05T14:05:00.250", prague(2025, 3, 5, 14, 5, 0, 250)},
        {"2025-03-05", prague(2025, 3, 5)},
        {"2025-07-01T08:00:00", utc(2025, 7, 1, 6, 0)},
        {"2025-03-05T14:05:00Z", utc(2025, 3, 5, 14, 5)},
        {"2025-03-05T14:05:00+0100", utc(2025, 3, 5, 13, 5)},
        {"2025-03-05T14:05:00-02:30", utc(2025, 3, 5, 16, 35)},
        {"2025-03-05T14:05:00.125Z", utc(2025, 3, 5, 14, 5, 0, 125)},
        {"2024-02-29", prague(2024, 2, 29)},
    };
    for (const auto &[text, date] : cases) {
        const auto parsed = parseFlexibleDate(QString::fromLatin1(text));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->microsecondsSinceEpoch(), date.microsecondsSinceEpoch()) << text;
    }
}

TEST(ParseFlexibleDate, RefusedTexts)
{
    const char *cases[] = {
        "",
        "garbage",
        "2025-02-30",
        "2025-02-29",
        "2025-13-01",
        "2025-00-10",
        "2025-03-05T24:00:00",
        "2025-03-05T14:60:00",
        "2025-03-05T14:05",
        "2025-03-05X14:05:00",
        "2025-03-05 14:05:00Z",
        "2025-03-05 14:05:00.250",
        "2025-03-05T14:05:00.25",
        " 2025-03-05",
        "2025-03-05 ",
        "05/03/2025",
        "2025-3-5",
        "２０２５-03-05",
    };
    for (const char *text : cases)
        EXPECT_FALSE(parseFlexibleDate(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Periods, StartsOfPeriods)
{
    using C = CalendarComponent;
    const Date date = prague(2025, 3, 5, 14, 5, 30);
    struct Case
    {
        C first;
        C second;
        Date start;
    };
    const Case cases[] = {
        {C::year, C::month, prague(2025, 3, 1)},
        {C::month, C::year, prague(2025, 3, 1)},
        {C::yearForWeekOfYear, C::weekOfYear, prague(2025, 3, 3)},
        {C::weekOfYear, C::yearForWeekOfYear, prague(2025, 3, 3)},
        {C::year, C::year, prague(2025, 1, 1)},
        {C::month, C::weekOfYear, date},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startOfPeriod(date, c.first, c.second), c.start)
            << int(c.first) << "," << int(c.second);
}

TEST(Periods, EndOfDayIsItsLastSecond)
{
    EXPECT_EQ(endOfDay(prague(2025, 3, 5, 14, 5)), prague(2025, 3, 5, 23, 59, 59));
    EXPECT_EQ(endOfDay(prague(2025, 3, 5, 0, 0)), prague(2025, 3, 5, 23, 59, 59));
    // The short and the long day of the summer-time changes.
    EXPECT_EQ(endOfDay(prague(2025, 3, 30, 12, 0)), prague(2025, 3, 30, 23, 59, 59));
    EXPECT_EQ(endOfDay(prague(2025, 10, 26, 1, 0)), prague(2025, 10, 26, 23, 59, 59));
}

TEST(Periods, MonthGridStartsOnTheFirstWeekday)
{
    // The test locale's weeks begin on Monday.
    const std::pair<Date, Date> cases[] = {
        {prague(2025, 3, 5, 14, 0), prague(2025, 2, 24)},  // 1 March is a Saturday
        {prague(2025, 9, 15, 9, 0), prague(2025, 9, 1)},   // 1 September is a Monday
        {prague(2025, 6, 30, 23, 0), prague(2025, 5, 26)}, // 1 June is a Sunday
        {prague(2026, 2, 1, 0, 0), prague(2026, 1, 26)},   // 1 February is a Sunday
    };
    for (const auto &[date, start] : cases)
        EXPECT_EQ(monthGridStart(date), start) << date.iso8601String().toStdString();
}
