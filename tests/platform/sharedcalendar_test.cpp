#include "platform/sharedcalendar.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using Platform::Date;
using Platform::SharedCalendar;

namespace {

// Europe/Prague: summer time starts 2026-03-29 02:00 (to 03:00) and ends 2026-10-25 03:00 (to 02:00).
SharedCalendar prague(Qt::DayOfWeek firstWeekday = Qt::Monday)
{
    return SharedCalendar(QTimeZone("Europe/Prague"), firstWeekday, QLocale(QLocale::English, QLocale::UnitedKingdom));
}

Date utc(const char *iso)
{
    return *Date::parseISO8601(QString::fromLatin1(iso));
}

} // namespace

TEST(SharedCalendar, WallTimesResolveAcrossDaylightSavingChanges)
{
    const SharedCalendar calendar = prague();
    struct Case
    {
        QDate day;
        QTime time;
        const char *expected;
    } const cases[] = {
        {{2026, 1, 15}, {9, 30}, "2026-01-15T08:30:00Z"},
        {{2026, 7, 15}, {9, 30}, "2026-07-15T07:30:00Z"},
        {{2026, 3, 29}, {1, 59}, "2026-03-29T00:59:00Z"},
        {{2026, 3, 29}, {2, 30}, "2026-03-29T01:30:00Z"}, // skipped: 03:30 summer time
        {{2026, 3, 29}, {3, 0}, "2026-03-29T01:00:00Z"},
        {{2026, 10, 25}, {2, 30}, "2026-10-25T00:30:00Z"}, // repeated: the first one
        {{2026, 10, 25}, {3, 0}, "2026-10-25T02:00:00Z"},
        {{2026, 10, 25}, {1, 59}, "2026-10-24T23:59:00Z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calendar.fromLocal(c.day, c.time), utc(c.expected)) << c.expected;
    EXPECT_EQ(calendar.fromLocal(QDate(), QTime(1, 0)), Date());
}

TEST(SharedCalendar, DayStartsEndsAndSteps)
{
    const SharedCalendar calendar = prague();
    struct Case
    {
        const char *instant;
        const char *dayStart;
        const char *dayEnd;
        const char *nextDay; // same wall time one day later
    } const cases[] = {
        {"2026-01-15T12:00:00.123456Z", "2026-01-14T23:00:00Z", "2026-01-15T22:59:59Z", "2026-01-16T12:00:00.123456Z"},
        // 00:30 local on the 16th while the UTC day is still the 15th.
        {"2026-01-15T23:30:00Z", "2026-01-15T23:00:00Z", "2026-01-16T22:59:59Z", "2026-01-16T23:30:00Z"},
        // The short day: 23 hours long.
        {"2026-03-29T10:00:00Z", "2026-03-28T23:00:00Z", "2026-03-29T21:59:59Z", "2026-03-30T10:00:00Z"},
        {"2026-03-28T11:00:00Z", "2026-03-27T23:00:00Z", "2026-03-28T22:59:59Z", "2026-03-29T10:00:00Z"},
        // The long day: 25 hours long.
        {"2026-10-25T10:00:00Z", "2026-10-24T22:00:00Z", "2026-10-25T22:59:59Z", "2026-10-26T10:00:00Z"},
        {"2026-10-24T10:00:00Z", "2026-10-23T22:00:00Z", "2026-10-24T21:59:59Z", "2026-10-25T11:00:00Z"},
    };
    for (const auto &c : cases) {
        const Date instant = utc(c.instant);
        EXPECT_EQ(calendar.startOfDay(instant), utc(c.dayStart)) << c.instant;
        EXPECT_EQ(calendar.endOfDay(instant), utc(c.dayEnd)) << c.instant;
        EXPECT_EQ(calendar.addingDays(instant, 1), utc(c.nextDay)) << c.instant;
        EXPECT_EQ(calendar.addingDays(utc(c.nextDay), -1), instant) << c.instant;
        EXPECT_TRUE(calendar.isSameDay(instant, calendar.startOfDay(instant))) << c.instant;
        EXPECT_FALSE(calendar.isSameDay(instant, calendar.endOfDay(instant).addingSeconds(1))) << c.instant;
    }
}

TEST(SharedCalendar, DaysBetweenCountsCalendarDaysNotSpans)
{
    const SharedCalendar calendar = prague();
    struct Case
    {
        const char *from;
        const char *to;
        int days;
    } const cases[] = {
        {"2026-01-15T22:59:00Z", "2026-01-15T23:01:00Z", 1}, // 23:59 to 00:01 next day
        {"2026-01-15T08:00:00Z", "2026-01-15T20:00:00Z", 0},
        {"2026-03-28T12:00:00Z", "2026-03-30T12:00:00Z", 2}, // across the short day
        {"2026-10-26T12:00:00Z", "2026-10-24T12:00:00Z", -2},
        {"2026-01-01T00:00:00Z", "2027-01-01T00:00:00Z", 365},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calendar.daysBetween(utc(c.from), utc(c.to)), c.days) << c.from << " -> " << c.to;
}

TEST(SharedCalendar, WeekMonthAndYearStarts)
{
    struct Case
    {
        Qt::DayOfWeek firstWeekday;
        const char *instant;
        const char *weekStart;
    } const cases[] = {
        {Qt::Monday, "2026-01-15T12:00:00Z", "2026-01-11T23:00:00Z"},  // Thursday -> Monday the 12th
        {Qt::Sunday, "2026-01-15T12:00:00Z", "2026-01-10T23:00:00Z"},  // -> Sunday the 11th
        {Qt::Monday, "2026-01-11T23:30:00Z", "2026-01-11T23:00:00Z"},  // already Monday, 00:30 local
        {Qt::Sunday, "2026-01-11T12:00:00Z", "2026-01-10T23:00:00Z"},  // Sunday itself
        {Qt::Monday, "2026-01-11T12:00:00Z", "2026-01-04T23:00:00Z"},  // Sunday, last day of a Monday week
        {Qt::Monday, "2026-01-01T12:00:00Z", "2025-12-28T23:00:00Z"},  // week crossing the year
        {Qt::Monday, "2026-03-31T12:00:00Z", "2026-03-29T22:00:00Z"},  // Monday after the change
        {Qt::Saturday, "2026-03-30T12:00:00Z", "2026-03-27T23:00:00Z"}, // week spanning the change
    };
    for (const auto &c : cases)
        EXPECT_EQ(prague(c.firstWeekday).startOfWeek(utc(c.instant)), utc(c.weekStart)) << c.instant;

    const SharedCalendar calendar = prague();
    EXPECT_EQ(calendar.startOfMonth(utc("2026-07-31T22:30:00Z")), utc("2026-07-31T22:00:00Z")); // 1 August local
    EXPECT_EQ(calendar.startOfMonth(utc("2026-07-15T12:00:00Z")), utc("2026-06-30T22:00:00Z"));
    EXPECT_EQ(calendar.startOfYear(utc("2026-07-15T12:00:00Z")), utc("2025-12-31T23:00:00Z"));
    EXPECT_EQ(calendar.startOfYear(utc("2025-12-31T23:30:00Z")), utc("2025-12-31T23:00:00Z"));
}

TEST(SharedCalendar, RelativeDaysFollowTheClock)
{
    // 2026-01-15 23:30 in Prague.
    Platform::ScopedManualClock clock(utc("2026-01-15T22:30:00Z"));
    const SharedCalendar calendar = prague();
    EXPECT_TRUE(calendar.isDateInToday(utc("2026-01-14T23:00:00Z")));
    EXPECT_TRUE(calendar.isDateInTomorrow(utc("2026-01-15T23:00:00Z")));
    EXPECT_TRUE(calendar.isDateInYesterday(utc("2026-01-14T22:59:59Z")));
    EXPECT_FALSE(calendar.isDateInToday(utc("2026-01-15T23:00:00Z")));

    clock->advance(std::chrono::hours(1)); // past midnight
    EXPECT_TRUE(calendar.isDateInYesterday(utc("2026-01-14T23:00:00Z")));
    EXPECT_TRUE(calendar.isDateInToday(utc("2026-01-15T23:00:00Z")));
}

TEST(SharedCalendar, LocalViewsAndClockStyle)
{
    const SharedCalendar calendar = prague();
    EXPECT_EQ(calendar.localDate(utc("2026-07-15T22:30:00Z")), QDate(2026, 7, 16));
    EXPECT_EQ(calendar.localDateTime(utc("2026-07-15T22:30:00Z")).time(), QTime(0, 30));
    EXPECT_TRUE(calendar.uses24HourClock());
    EXPECT_FALSE(SharedCalendar(QTimeZone("America/New_York"), Qt::Sunday, QLocale(QLocale::English, QLocale::UnitedStates))
                     .uses24HourClock());
}

TEST(SharedCalendar, SharedOneFollowsTheSystemAndLocale)
{
    const SharedCalendar &shared = Platform::sharedCalendar();
    EXPECT_EQ(&shared, &Platform::sharedCalendar());
    EXPECT_EQ(shared.timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(shared.firstWeekday(), QLocale().firstDayOfWeek());
}
