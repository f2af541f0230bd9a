#include "platform/date.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using Platform::Date;

namespace {

constexpr qint64 kJan2025 = 1'735'689'600'000'000; // 2025-01-01T00:00:00Z in microseconds

struct WriteCase
{
    qint64 micros;
    const char *text;
};

struct ParseCase
{
    const char *text;
    qint64 micros;
};

} // namespace

TEST(DateIso8601, WritesUtcWithMillisecondsOrMicroseconds)
{
    const WriteCase cases[] = {
        {kJan2025, "2025-01-01T00:00:00.000Z"},
        {kJan2025 + 250'000, "2025-01-01T00:00:00.250Z"},
        {kJan2025 + 9 * 3'600'000'000LL + 5 * 60'000'000LL + 7'001'000, "2025-01-01T09:05:07.001Z"},
        {kJan2025 + 123'456, "2025-01-01T00:00:00.123456Z"},
        {kJan2025 + 1, "2025-01-01T00:00:00.000001Z"},
        {kJan2025 - 1, "2024-12-31T23:59:59.999999Z"},
        {0, "1970-01-01T00:00:00.000Z"},
        {-1'000, "1969-12-31T23:59:59.999Z"},
        {951'782'400'000'000, "2000-02-29T00:00:00.000Z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Date::fromMicrosecondsSinceEpoch(c.micros).iso8601String(), QString::fromLatin1(c.text)) << c.micros;
}

TEST(DateIso8601, ReadsZonesAndFractionsOfAnyLength)
{
    const ParseCase cases[] = {
        {"2025-01-01T00:00:00Z", kJan2025},
        {"2025-01-01T00:00:00.000Z", kJan2025},
        {"2025-01-01T00:00:00.5Z", kJan2025 + 500'000},
        {"2025-01-01T00:00:00.123456Z", kJan2025 + 123'456},
        {"2025-01-01T00:00:00.1234567Z", kJan2025 + 123'456},
        {"2025-01-01T01:00:00+01:00", kJan2025},
        {"2025-01-01T01:30:00+0130", kJan2025},
        {"2025-01-01T02:00:00+02", kJan2025},
        {"2024-12-31T19:00:00-05:00", kJan2025},
        {"2025-01-01T00:00:00.250+00:00", kJan2025 + 250'000},
        {"2024-02-29T12:00:00Z", 1'709'208'000'000'000},
    };
    for (const auto &c : cases) {
        const auto parsed = Date::parseISO8601(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->microsecondsSinceEpoch(), c.micros) << c.text;
    }
}

TEST(DateIso8601, RefusesWhatIsNotAnIsoTime)
{
    const char *const cases[] = {
        "",
        "garbage",
        "2025-01-01",                // no time
        "2025-01-01 00:00:00Z",      // no "T"
        "2025-01-01T00:00:00",       // no zone
        "2025-01-01T00:00Z",         // no seconds
        "2025-01-01T00:00:00.Z",     // empty fraction
        "2025-13-01T00:00:00Z",      // month
        "2025-02-29T00:00:00Z",      // not a leap year
        "2025-01-32T00:00:00Z",
        "2025-01-01T24:00:00Z",
        "2025-01-01T00:60:00Z",
        "2025-01-01T00:00:60Z",
        "2025-01-01T00:00:00+1:00",
        "2025-01-01T00:00:00+01:",
        "2025-01-01T00:00:00+01:60",
        "2025-01-01T00:00:00Zjunk",
        "2025-01-01T00:00:00.000Z ",
        " 2025-01-01T00:00:00.000Z",
        "25-01-01T00:00:00Z",
        "2025-1-01T00:00:00Z",
        "2025-01-01T00:00:00+01:00:00",
    };
    for (const char *text : cases) {
        const auto parsed = Date::parseISO8601(QString::fromLatin1(text));
        ASSERT_FALSE(parsed.has_value()) << text;
        EXPECT_EQ(parsed.error().text, QString::fromLatin1(text));
    }
}

TEST(DateIso8601, WrittenTextReadsBackToTheSameInstant)
{
    const qint64 samples[] = {kJan2025, kJan2025 + 7, kJan2025 + 999'999, kJan2025 + 1'000, -86'400'000'001LL,
                              4'102'444'799'999'999LL};
    for (const qint64 us : samples) {
        const Date date = Date::fromMicrosecondsSinceEpoch(us);
        const auto back = Platform::parseISO8601Date(date.iso8601String());
        ASSERT_TRUE(back.has_value()) << date.iso8601String().toStdString();
        EXPECT_EQ(*back, date) << date.iso8601String().toStdString();
    }
}

TEST(Date, SecondsConversions)
{
    const Date referenceDate = Date::fromMicrosecondsSinceEpoch(978'307'200'000'000); // 2001-01-01Z
    EXPECT_EQ(Date::fromSecondsSinceReferenceDate(0), referenceDate);
    EXPECT_DOUBLE_EQ(referenceDate.secondsSinceReferenceDate(), 0.0);
    EXPECT_DOUBLE_EQ(referenceDate.secondsSinceEpoch(), 978'307'200.0);

    const Date precise = Date::fromMicrosecondsSinceEpoch(kJan2025 + 123'456);
    EXPECT_EQ(Date::fromSecondsSinceReferenceDate(precise.secondsSinceReferenceDate()), precise);
    EXPECT_EQ(Date::fromSecondsSinceEpoch(precise.secondsSinceEpoch()), precise);
    EXPECT_EQ(Date::fromSecondsSinceReferenceDate(-1.5), referenceDate.addingMicroseconds(-1'500'000));

    EXPECT_DOUBLE_EQ(precise.secondsTo(precise.addingSeconds(90.25)), 90.25);
    EXPECT_DOUBLE_EQ(precise.addingSeconds(-2).secondsTo(precise), 2.0);
}

TEST(Date, QDateTimeConversionsTruncateTowardsThePast)
{
    const Date before = Date::fromMicrosecondsSinceEpoch(-1'500); // 1.5 ms before 1970
    EXPECT_EQ(before.toQDateTime().toMSecsSinceEpoch(), -2);
    EXPECT_EQ(before.toQDateTime().timeSpec(), Qt::UTC);

    const Date after = Date::fromMicrosecondsSinceEpoch(kJan2025 + 1'999);
    EXPECT_EQ(after.toQDateTime().toMSecsSinceEpoch(), kJan2025 / 1000 + 1);
    EXPECT_EQ(Date::fromQDateTime(after.toQDateTime()), Date::fromMicrosecondsSinceEpoch(kJan2025 + 1'000));
    EXPECT_EQ(Date::fromQDateTime(QDateTime()), Date());

    // Prague is one hour ahead in winter.
    EXPECT_EQ(after.toLocalDateTime().time(), QTime(1, 0, 0, 1));
}

TEST(Date, NowReadsTheCurrentClock)
{
    Platform::ScopedManualClock clock(Date::fromMicrosecondsSinceEpoch(kJan2025));
    EXPECT_EQ(Date::now(), Date::fromMicrosecondsSinceEpoch(kJan2025));
    clock->advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(Date::now(), Date::fromMicrosecondsSinceEpoch(kJan2025 + 1'500'000));
}
