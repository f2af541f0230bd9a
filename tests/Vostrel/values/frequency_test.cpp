#include "Vostrel/navigation/tabprotocol.h"
#include "Vostrel/values/frequency.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using Platform::Date;
using namespace Vostrel;

static_assert(TabProtocol<Frequency>);

namespace {

Platform::SharedCalendar prague(Qt::DayOfWeek firstWeekday = Qt::Monday)
{
    return Platform::SharedCalendar(QTimeZone("Europe/Prague"), firstWeekday,
                                    QLocale(QLocale::English, QLocale::UnitedKingdom));
}

Date at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone("Europe/Prague")));
}

} // namespace

TEST(Frequency, RawValuesTitlesAndToolbarTexts)
{
    const struct
    {
        Frequency frequency;
        const char *raw, *tab, *symbol, *label;
    } cases[] = {
        {Frequency::daily, "daily", "Daily", "ryx.rectangle.topbar.fill", "Today"},
        {Frequency::weekly, "weekly", "Weekly", "ryx.square.split.fill", "This Week"},
        {Frequency::monthly, "monthly", "Monthly", "ryx.square.grid.fill", "This Month"},
        {Frequency::yearly, "yearly", "Yearly", "ryx.square.fill", "This Year"},
    };
    ASSERT_EQ(std::size(cases), allFrequencies.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        EXPECT_EQ(allFrequencies[i], c.frequency);
        EXPECT_EQ(toString(c.frequency), QString::fromUtf8(c.raw));
        EXPECT_EQ(frequencyFromString(QString::fromUtf8(c.raw)), c.frequency);
        EXPECT_EQ(tabTitle(c.frequency), QString::fromUtf8(c.tab));
        EXPECT_FALSE(tabIcon(c.frequency).has_value());
        EXPECT_EQ(toolbarSymbol(c.frequency), QString::fromUtf8(c.symbol));
        EXPECT_EQ(currentPeriodLabel(c.frequency), QString::fromUtf8(c.label));
        EXPECT_EQ(isWeekLong(c.frequency), c.frequency == Frequency::weekly);
    }
    for (const char *text : {"Daily", "DAILY", "", "day", " weekly"})
        EXPECT_FALSE(frequencyFromString(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Frequency, PeriodBounds)
{
    const struct
    {
        const char *name;
        Frequency frequency;
        Date date;
        Qt::DayOfWeek firstWeekday;
        Date start, end;
    } cases[] = {
        {"day", Frequency::daily, at(2026, 5, 14, 15, 30), Qt::Monday, at(2026, 5, 14), at(2026, 5, 14, 23, 59, 59)},
        {"day of spring change", Frequency::daily, at(2026, 3, 29, 12), Qt::Monday, at(2026, 3, 29),
         at(2026, 3, 29, 23, 59, 59)},
        {"Sunday, Monday weeks", Frequency::weekly, at(2026, 5, 17, 10), Qt::Monday, at(2026, 5, 11),
         at(2026, 5, 17, 23, 59, 59)},
        {"Sunday, Sunday weeks", Frequency::weekly, at(2026, 5, 17, 10), Qt::Sunday, at(2026, 5, 17),
         at(2026, 5, 23, 23, 59, 59)},
        {"week over new year", Frequency::weekly, at(2026, 1, 1, 9), Qt::Monday, at(2025, 12, 29),
         at(2026, 1, 4, 23, 59, 59)},
        {"31 January", Frequency::monthly, at(2026, 1, 31, 18), Qt::Monday, at(2026, 1, 1), at(2026, 1, 31, 23, 59, 59)},
        {"leap February", Frequency::monthly, at(2028, 2, 10), Qt::Monday, at(2028, 2, 1), at(2028, 2, 29, 23, 59, 59)},
        {"31 December", Frequency::yearly, at(2026, 12, 31, 23, 30), Qt::Monday, at(2026, 1, 1),
         at(2026, 12, 31, 23, 59, 59)},
    };
    for (const auto &c : cases) {
        const PeriodBounds bounds = periodBounds(c.frequency, c.date, prague(c.firstWeekday));
        EXPECT_EQ(bounds.start, c.start) << c.name << ": " << bounds.start.iso8601String().toStdString();
        EXPECT_EQ(bounds.end, c.end) << c.name << ": " << bounds.end.iso8601String().toStdString();
    }
}

TEST(Frequency, SteppingMovesOneUnitKeepingTheWallTime)
{
    const struct
    {
        Frequency frequency;
        Date date;
        int steps;
        Date expected;
    } cases[] = {
        {Frequency::daily, at(2026, 3, 28, 9), 1, at(2026, 3, 29, 9)}, // across the clock change
        {Frequency::daily, at(2026, 3, 1, 9), -1, at(2026, 2, 28, 9)},
        {Frequency::weekly, at(2026, 5, 14, 9), 1, at(2026, 5, 21, 9)},
        {Frequency::monthly, at(2026, 1, 31, 9), 1, at(2026, 2, 28, 9)},
        {Frequency::monthly, at(2026, 1, 15, 9), -1, at(2025, 12, 15, 9)},
        {Frequency::yearly, at(2028, 2, 29, 9), 1, at(2029, 2, 28, 9)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(steppedDate(c.frequency, c.date, c.steps, prague()), c.expected)
            << toString(c.frequency).toStdString() << " " << c.date.iso8601String().toStdString();
}
