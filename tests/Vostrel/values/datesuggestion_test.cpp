#include "Vostrel/values/datesuggestion.h"
#include "platform/clock.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using Platform::Date;
using Vostrel::DateSuggestion;

namespace {

// Tests run with TZ=Europe/Prague, the system zone the day numbers are read in.
Date at(int y, int m, int d, int h = 0)
{
    return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::systemTimeZone()));
}

} // namespace

TEST(DateSuggestion, DayNumbers)
{
    const struct
    {
        const char *name;
        Date now;
        const char *text;
        std::optional<Date> expected;
    } cases[] = {
        {"today", at(2026, 5, 7, 15), " 7 ", at(2026, 5, 7)},
        {"tomorrow's number", at(2026, 5, 7, 15), "8", at(2026, 5, 8)},
        {"passed day", at(2026, 5, 8, 15), "7", at(2026, 6, 7)},
        {"plus sign", at(2026, 5, 7, 15), "+7", at(2026, 5, 7)},
        {"leading zero", at(2026, 5, 7, 15), "07", at(2026, 5, 7)},
        {"line breaks", at(2026, 5, 7, 15), "\n20\t", at(2026, 5, 20)},
        {"31 skips February", at(2026, 2, 5, 9), "31", at(2026, 3, 31)},
        {"30 skips February", at(2026, 1, 31, 9), "30", at(2026, 3, 30)},
        {"31 from April", at(2026, 4, 30, 9), "31", at(2026, 5, 31)},
        {"29 in a leap year", at(2028, 2, 10, 9), "29", at(2028, 2, 29)},
        {"year end", at(2026, 12, 20, 9), "3", at(2027, 1, 3)},
        {"zero", at(2026, 5, 7, 15), "0", std::nullopt},
        {"too large", at(2026, 5, 7, 15), "32", std::nullopt},
        {"negative", at(2026, 5, 7, 15), "-3", std::nullopt},
        {"letters", at(2026, 5, 7, 15), "7a", std::nullopt},
        {"inner space", at(2026, 5, 7, 15), "1 2", std::nullopt},
        {"sign alone", at(2026, 5, 7, 15), "+", std::nullopt},
        {"empty", at(2026, 5, 7, 15), "", std::nullopt},
        {"blank", at(2026, 5, 7, 15), "   ", std::nullopt},
        {"overflow", at(2026, 5, 7, 15), "99999999999999999999999", std::nullopt},
        {"time words", at(2026, 5, 7, 15), "7 at noon", std::nullopt},
        {"arabic-indic digit", at(2026, 5, 7, 15), "\xd9\xa7", std::nullopt},
    };
    for (const auto &c : cases) {
        Platform::ScopedManualClock clock(c.now);
        const auto day = DateSuggestion::parseDayNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(day, c.expected) << c.name << ": " << (day ? day->iso8601String().toStdString() : "none");
    }
}

TEST(DateSuggestion, ContainsTime)
{
    const struct
    {
        const char *text;
        bool expected;
    } cases[] = {
        {"tomorrow at noon", true},  {"Friday 9am", true},    {"friday 9 PM", true},
        {"next week", false},        {"at 5", false},         {"12:30", true},
        {"MIDNIGHT", true},          {"meet At home", true},  {"3 amigos", true},
        {"9", false},                {"1:5", false},          {"pm 9", false},
        {"", false},                 {"lunch at\t1", false},  {"noonday", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateSuggestion::containsTime(QString::fromUtf8(c.text)), c.expected) << c.text;
}
