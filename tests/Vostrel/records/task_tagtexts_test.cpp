#include "Vostrel/records/task.h"
#include "platform/clock.h"
#include "platform/sharedcalendar.h"

#include <gtest/gtest.h>

using Platform::Date;
using Vostrel::Task;

namespace task_tagtexts_test {

Date local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Platform::sharedCalendar().fromLocal(QDate(year, month, day), QTime(hour, minute));
}

TEST(TaskTagTexts, DateAndDurationSplitTheScheduleBetweenThem)
{
    Platform::ScopedManualClock clock(local(2026, 1, 14, 10, 0)); // a Wednesday
    struct Case
    {
        const char *what;
        std::optional<Date> date;
        bool hasTime;
        std::optional<double> seconds;
        bool showsDay;
        std::optional<QString> dateText;
        std::optional<QString> durationText;
    };
    const Case cases[] = {
        {"undated, 90 minutes", std::nullopt, false, 5400, true, std::nullopt, "1h30m"},
        {"undated, no duration", std::nullopt, false, std::nullopt, true, std::nullopt, std::nullopt},
        {"timed, 30 minutes, day shown", local(2026, 1, 14, 9), true, 1800, true,
         QStringLiteral("Today · 09:00 – 09:30"), std::nullopt},
        {"timed, 30 minutes, day hidden", local(2026, 1, 14, 9), true, 1800, false,
         QStringLiteral("09:00 – 09:30"), std::nullopt},
        {"timed, zero duration", local(2026, 1, 14, 9), true, 0, true, QStringLiteral("Today · 09:00"), "0m"},
        {"timed, under a second", local(2026, 1, 14, 9), true, 0.5, false, QStringLiteral("09:00"), "0m"},
        {"timed, no duration", local(2026, 1, 15, 18, 45), true, std::nullopt, true,
         QStringLiteral("Tomorrow · 18:45"), std::nullopt},
        {"untimed, day shown", local(2026, 1, 14), false, 2700, true, QStringLiteral("Today · 45m"), std::nullopt},
        {"untimed, day hidden", local(2026, 1, 14), false, 2700, false, std::nullopt, "45m"},
        {"untimed, no duration", local(2026, 1, 13), false, std::nullopt, true, QStringLiteral("Yesterday"),
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        task.setAutoSaveEnabled(false);
        task.setDate(c.date);
        task.setHasTime(c.hasTime);
        if (c.seconds)
            task.setDuration(Task::Duration(*c.seconds));
        EXPECT_EQ(task.dateText(c.showsDay), c.dateText);
        EXPECT_EQ(task.durationText(c.showsDay), c.durationText);
    }
}

TEST(TaskTagTexts, StreakTextCountsCompletedRepetitions)
{
    Platform::ScopedManualClock clock(local(2026, 1, 14, 10, 0));
    const auto day = [](int d) { return Platform::sharedCalendar().startOfDay(local(2026, 1, d)); };

    Task task;
    task.setAutoSaveEnabled(false);
    task.setCompletedDays({day(11), day(12), day(13)});
    EXPECT_EQ(task.streakText(), std::nullopt) << "no rule, no streak";

    task.setRecurrence(Vostrel::Recurrence(Vostrel::Recurrence::Frequency::daily));
    EXPECT_EQ(task.streakText(), QStringLiteral("3"));
    task.setCompletedDays({});
    EXPECT_EQ(task.streakText(), std::nullopt);
    task.setCompletedDays({day(10)}); // the run broke on the 11th
    EXPECT_EQ(task.streakText(), std::nullopt);
}

} // namespace task_tagtexts_test
