#include "Vostrel/records/datescope.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

using Platform::Date;
using Vostrel::DateScope;

namespace task_datescope_test {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

TEST(TaskDateScope, RawValuesMatchExactly)
{
    for (DateScope scope : Vostrel::allDateScopes)
        EXPECT_EQ(Vostrel::dateScopeFromString(Vostrel::toString(scope)), scope);
    EXPECT_EQ(Vostrel::toString(DateScope::thisWeek), QStringLiteral("thisWeek"));
    EXPECT_EQ(Vostrel::dateScopeFromString(u"thisweek"), std::nullopt);
    EXPECT_EQ(Vostrel::dateScopeFromString(u"Today"), std::nullopt);
    EXPECT_EQ(Vostrel::dateScopeFromString(u""), std::nullopt);
}

TEST(TaskDateScope, ScopesJudgeDaysAgainstTodayInTheSharedCalendar)
{
    // Wednesday 14 January 2026, 23:30 in Prague (22:30 UTC); weeks start on Monday in en_GB.
    Platform::ScopedManualClock clock(local(2026, 1, 14, 23, 30));
    struct Case
    {
        const char *what;
        Date date;
        bool today, upcoming, thisWeek, overdue;
    };
    const Case cases[] = {
        {"yesterday", local(2026, 1, 13, 12), true, false, true, true},
        {"today at midnight", local(2026, 1, 14), true, false, true, false},
        {"later today", local(2026, 1, 14, 23, 59), true, false, true, false},
        {"tomorrow at midnight (same UTC day)", local(2026, 1, 15), false, true, true, false},
        {"Sunday of this week", local(2026, 1, 18, 20), false, true, true, false},
        {"next Monday", local(2026, 1, 19), false, true, false, false},
        {"previous week", local(2026, 1, 7, 9), true, false, true, true},
        {"last year", local(2025, 6, 1), true, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Vostrel::contains(DateScope::today, c.date), c.today);
        EXPECT_EQ(Vostrel::contains(DateScope::upcoming, c.date), c.upcoming);
        EXPECT_EQ(Vostrel::contains(DateScope::thisWeek, c.date), c.thisWeek);
        EXPECT_EQ(Vostrel::contains(DateScope::overdue, c.date), c.overdue);
    }
}

} // namespace task_datescope_test
