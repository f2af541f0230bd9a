#include "Vostrel/records/taskseed.h"
#include "platform/clock.h"

#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using Platform::Date;
using Vostrel::Priority;
using Vostrel::TaskSeed;

namespace {

Platform::SharedCalendar prague()
{
    return Platform::SharedCalendar(QTimeZone("Europe/Prague"), Qt::Monday,
                                    QLocale(QLocale::English, QLocale::UnitedKingdom));
}

Date pragueTime(int y, int m, int d, int h, int min = 0)
{
    return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Prague")));
}

} // namespace

TEST(TaskSeed, ALiteralIsATitleAlone)
{
    const TaskSeed seed = "Buy milk";
    EXPECT_EQ(seed.title, QStringLiteral("Buy milk"));
    EXPECT_FALSE(seed.dayOffset.has_value());
    EXPECT_FALSE(seed.hour.has_value());
    EXPECT_FALSE(seed.priority.has_value());
    EXPECT_FALSE(seed.date(pragueTime(2026, 5, 14, 15), prague()).has_value());
    EXPECT_FALSE(seed.hasTime());
    EXPECT_FALSE(seed.durationSeconds().has_value());
}

TEST(TaskSeed, DatesTimesAndDurations)
{
    const Date now = pragueTime(2026, 5, 14, 15, 42); // a Thursday afternoon
    const struct
    {
        const char *name;
        TaskSeed seed;
        std::optional<Date> date;
        bool hasTime;
    } cases[] = {
        {"today, no time", TaskSeed(u"a"_qs, 0), pragueTime(2026, 5, 14, 0), false},
        {"tomorrow at ten", TaskSeed(u"Prepare notes for the next meeting"_qs, 1, 10, Priority::important),
         pragueTime(2026, 5, 15, 10), true},
        {"yesterday", TaskSeed(u"b"_qs, -1), pragueTime(2026, 5, 13, 0), false},
        {"hour past the day", TaskSeed(u"c"_qs, 0, 26), pragueTime(2026, 5, 15, 2), true},
        {"hour without a day", TaskSeed(u"d"_qs, std::nullopt, 9), std::nullopt, true},
        {"across a month", TaskSeed(u"e"_qs, 20, 8), pragueTime(2026, 6, 3, 8), true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.seed.date(now, prague()), c.date) << c.name;
        EXPECT_EQ(c.seed.hasTime(), c.hasTime) << c.name;
        EXPECT_EQ(c.seed.durationSeconds(), c.hasTime ? std::optional<double>(3600) : std::nullopt) << c.name;
    }
}

TEST(TaskSeed, CreationTimesKeepTheSeedsOrder)
{
    const Date now = Date::fromMicrosecondsSinceEpoch(1'800'000'000'000'000);
    EXPECT_EQ(TaskSeed::createdAt(now, 0), now);
    EXPECT_EQ(TaskSeed::createdAt(now, 2), Date::fromMicrosecondsSinceEpoch(1'800'000'000'000'000 - 2000));
    EXPECT_GT(TaskSeed::createdAt(now, 1), TaskSeed::createdAt(now, 2));
}

TEST(TaskSeed, EqualityAndHashingCoverEveryField)
{
    const TaskSeed base(u"Plan"_qs, 1, 9, Priority::low);
    const TaskSeed variants[] = {
        TaskSeed(u"plan"_qs, 1, 9, Priority::low),
        TaskSeed(u"Plan"_qs, 2, 9, Priority::low),
        TaskSeed(u"Plan"_qs, std::nullopt, 9, Priority::low),
        TaskSeed(u"Plan"_qs, 1, 10, Priority::low),
        TaskSeed(u"Plan"_qs, 1, std::nullopt, Priority::low),
        TaskSeed(u"Plan"_qs, 1, 9, Priority::critical),
        TaskSeed(u"Plan"_qs, 1, 9, std::nullopt),
    };
    QSet<TaskSeed> set{base, TaskSeed(u"Plan"_qs, 1, 9, Priority::low)};
    EXPECT_EQ(set.size(), 1);
    for (const TaskSeed &variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    EXPECT_EQ(set.size(), qsizetype(std::size(variants)) + 1);
}
