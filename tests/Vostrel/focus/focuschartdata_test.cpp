#include "Vostrel/focus/focusbreakdown.h"
#include "Vostrel/focus/focuschartdataprovider.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;
using Platform::Date;

namespace {

// Two calendars that disagree on everything the chart's arithmetic depends on: New York weeks
// start on Sunday and change clocks on 8 March and 1 November 2026; Berlin weeks start on
// Monday and change clocks on 29 March and 25 October 2026.
const Platform::SharedCalendar &newYork()
{
    static const Platform::SharedCalendar calendar(QTimeZone("America/New_York"), Qt::Sunday,
                                                   QLocale(QLocale::English, QLocale::UnitedStates));
    return calendar;
}

const Platform::SharedCalendar &berlin()
{
    static const Platform::SharedCalendar calendar(QTimeZone("Europe/Berlin"), Qt::Monday,
                                                   QLocale(QLocale::English, QLocale::UnitedKingdom));
    return calendar;
}

Date at(const Platform::SharedCalendar &calendar, int y, int m, int d, int h = 12, int min = 0)
{
    return calendar.fromLocal(QDate(y, m, d), QTime(h, min));
}

struct Probe
{
    int month, day, hour, minute;
    std::optional<int> bucket;
};

TEST(FocusChartPeriods, BucketsFollowTheCalendarAcrossShortAndLongDays)
{
    const struct
    {
        const char *name;
        const Platform::SharedCalendar &calendar;
        Frequency frequency;
        QDate selected;
        QDate firstDay;
        QDate lastDay;
        double hoursLong; // from the first moment to the next period's start
        int points;
        QString firstLabel;
        std::vector<Probe> probes;
    } cases[] = {
        {"NY spring week, 23-hour Sunday", newYork(), Frequency::weekly, QDate(2026, 3, 11), QDate(2026, 3, 8),
         QDate(2026, 3, 14), 167, 7, QStringLiteral("Sun"),
         {{3, 8, 23, 30, 0}, {3, 9, 0, 30, 1}, {3, 14, 23, 59, 6}, {3, 15, 0, 0, std::nullopt}, {3, 7, 23, 59, std::nullopt}}},
        {"NY autumn week, 25-hour Sunday", newYork(), Frequency::weekly, QDate(2026, 11, 4), QDate(2026, 11, 1),
         QDate(2026, 11, 7), 169, 7, QStringLiteral("Sun"), {{11, 1, 23, 30, 0}, {11, 2, 0, 0, 1}}},
        {"Berlin spring week, 23-hour Sunday", berlin(), Frequency::weekly, QDate(2026, 3, 25), QDate(2026, 3, 23),
         QDate(2026, 3, 29), 167, 7, QStringLiteral("Mon"), {{3, 29, 23, 30, 6}, {3, 30, 0, 10, std::nullopt}, {3, 23, 0, 0, 0}}},
        {"Berlin autumn week, 25-hour Sunday", berlin(), Frequency::weekly, QDate(2026, 10, 20), QDate(2026, 10, 19),
         QDate(2026, 10, 25), 169, 7, QStringLiteral("Mon"), {{10, 25, 2, 30, 6}, {10, 25, 23, 30, 6}}},
        {"NY March, Sunday weeks", newYork(), Frequency::monthly, QDate(2026, 3, 31), QDate(2026, 3, 1),
         QDate(2026, 3, 31), 31 * 24 - 1, 5, QStringLiteral("Week 1"), {{3, 1, 0, 0, 0}, {3, 8, 3, 0, 1}, {3, 31, 23, 0, 4}}},
        {"Berlin March, Monday weeks", berlin(), Frequency::monthly, QDate(2026, 3, 10), QDate(2026, 3, 1),
         QDate(2026, 3, 31), 31 * 24 - 1, 6, QStringLiteral("Week 1"), {{3, 1, 12, 0, 0}, {3, 2, 0, 0, 1}, {3, 31, 12, 0, 5}}},
        {"NY February starting on Sunday", newYork(), Frequency::monthly, QDate(2026, 2, 14), QDate(2026, 2, 1),
         QDate(2026, 2, 28), 28 * 24, 4, QStringLiteral("Week 1"), {{2, 28, 22, 0, 3}}},
        {"NY August starting on Saturday", newYork(), Frequency::monthly, QDate(2026, 8, 5), QDate(2026, 8, 1),
         QDate(2026, 8, 31), 31 * 24, 6, QStringLiteral("Week 1"), {{8, 1, 9, 0, 0}, {8, 2, 9, 0, 1}, {8, 31, 9, 0, 5}}},
        {"Berlin year", berlin(), Frequency::yearly, QDate(2026, 6, 1), QDate(2026, 1, 1), QDate(2026, 12, 31),
         365 * 24, 12, QStringLiteral("Jan"), {{3, 29, 2, 30, 2}, {12, 31, 23, 59, 11}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto provider = FocusChartDataProvider::forPeriod(c.frequency, at(c.calendar, c.selected.year(),
                                                                                 c.selected.month(), c.selected.day()),
                                                                c.calendar);
        const PeriodBounds bounds = provider.dateInterval();
        EXPECT_EQ(bounds.start, c.calendar.startOfDay(c.firstDay));
        EXPECT_EQ(c.calendar.localDate(bounds.end), c.lastDay);
        EXPECT_EQ(c.calendar.localDateTime(bounds.end).time(), QTime(23, 59, 59));
        EXPECT_DOUBLE_EQ((bounds.end.microsecondsSinceEpoch() + 1'000'000 - bounds.start.microsecondsSinceEpoch()) / 3.6e9,
                         c.hoursLong);
        const QList<FocusChartDataPoint> points = provider.dataPoints(provider.secondsPerBucket({}, bounds.start));
        ASSERT_EQ(points.size(), c.points);
        EXPECT_EQ(points.first().label, c.firstLabel);
        for (const Probe &probe : c.probes) {
            const Date date = at(c.calendar, c.firstDay.year(), probe.month, probe.day, probe.hour, probe.minute);
            EXPECT_EQ(provider.bucketIndex(date), probe.bucket) << probe.month << "-" << probe.day << " " << probe.hour;
            if (!probe.bucket)
                continue;
            // A segment that starts there lands in the same bucket.
            FocusSegment segment(date);
            segment.setCompletedAt(date.addingSeconds(5400));
            const QMap<int, qint64> seconds = provider.secondsPerBucket({&segment}, date);
            EXPECT_EQ(seconds.value(*probe.bucket), 5400);
            EXPECT_DOUBLE_EQ(provider.dataPoints(seconds).at(*probe.bucket).hours, 1.5);
        }
    }
}

TEST(FocusChartPeriods, ASegmentCountsWholeInTheBucketOfItsStart)
{
    // Sunday 23:30 of a Monday-first week, on the 25-hour day: two hours, all on Sunday.
    const Date start = at(berlin(), 2026, 10, 25, 23, 30);
    FocusSegment segment(start);
    segment.setCompletedAt(start.addingSeconds(7200));
    const auto week = FocusChartDataProvider::forPeriod(Frequency::weekly, start, berlin());
    const auto next = FocusChartDataProvider::forPeriod(Frequency::weekly, start.addingSeconds(7200), berlin());
    EXPECT_EQ(week.secondsPerBucket({&segment}, start), (QMap<int, qint64>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 7200}}));
    EXPECT_EQ(next.secondsPerBucket({&segment}, start).value(0), 0);

    // A running segment counts up to now; one under a second counts nothing.
    FocusSegment running(at(newYork(), 2026, 3, 9, 9));
    FocusSegment blink(at(newYork(), 2026, 3, 9, 11));
    blink.setCompletedAt(blink.createdAt().addingSeconds(0.9));
    const auto nyWeek = FocusChartDataProvider::forPeriod(Frequency::weekly, running.createdAt(), newYork());
    EXPECT_EQ(nyWeek.secondsPerBucket({&running, &blink}, running.createdAt().addingSeconds(600)).value(1), 600);
}

// The sample series is one series per period: drawing it again gives the same points, another
// period or another length gives another series, and every value stays in its range.
TEST(FocusChartPeriods, TheSampleSeriesIsSeededByThePeriod)
{
    const struct
    {
        Frequency frequency;
        int points;
        double low, high;
    } cases[] = {{Frequency::weekly, 7, 0.5, 3.0}, {Frequency::monthly, 5, 2.0, 8.0}, {Frequency::yearly, 12, 5.0, 20.0}};
    for (const auto &c : cases) {
        const Date date = at(newYork(), 2026, 2, 14);
        const auto provider = FocusChartDataProvider::forPeriod(c.frequency, date, newYork());
        const QList<FocusChartDataPoint> first = provider.placeholderDataPoints();
        ASSERT_EQ(first.size(), c.points);
        EXPECT_EQ(FocusChartDataProvider::forPeriod(c.frequency, date.addingSeconds(3600), newYork()).placeholderDataPoints(),
                  first);
        EXPECT_NE(FocusChartDataProvider::forPreviousPeriod(c.frequency, date, newYork()).placeholderDataPoints(), first);
        for (const FocusChartDataPoint &point : first) {
            EXPECT_GE(point.hours, c.low);
            EXPECT_LE(point.hours, c.high);
        }
    }
}

class FocusTooltipTest : public ::testing::Test
{
protected:
    List *makeList(const QString &title, const QString &id)
    {
        lists.push_back(std::make_unique<List>(List::Init{.id = id, .title = title}));
        lists.back()->setAutoSaveEnabled(false);
        return lists.back().get();
    }
    FocusSegment *add(qint64 seconds, std::optional<FocusItem> item)
    {
        segments.push_back(std::make_unique<FocusSegment>(start));
        FocusSegment *segment = segments.back().get();
        segment->setCompletedAt(start.addingSeconds(double(seconds)));
        segment->setFocusedItem(item);
        return segment;
    }
    QList<FocusSegment *> all() const
    {
        QList<FocusSegment *> out;
        for (const auto &segment : segments)
            out.append(segment.get());
        return out;
    }

    Date start = at(newYork(), 2026, 3, 10, 9);
    std::vector<std::unique_ptr<List>> lists;
    std::vector<std::unique_ptr<FocusSegment>> segments;
};

// The tooltip's total is the bucket's total: what the rows after the fifth add up to shows as
// "Other", and the total never is the sum of the five shown rows alone.
TEST_F(FocusTooltipTest, TotalIsTheBucketsTotalWithAnOtherRow)
{
    for (int i = 1; i <= 7; ++i)
        add(i * 600, FocusItem::list(makeList(QStringLiteral("List %1").arg(i), QStringLiteral("l%1").arg(i))));
    add(300, std::nullopt);
    const auto provider = FocusChartDataProvider::forPeriod(Frequency::weekly, start, newYork());
    const FocusBucketBreakdown breakdown = provider.bucketBreakdown(2, all(), start);
    ASSERT_EQ(breakdown.items.size(), 5);
    EXPECT_EQ(breakdown.items.first().id, QStringLiteral("l7"));
    EXPECT_EQ(breakdown.items.last().id, QStringLiteral("l3"));
    EXPECT_EQ(breakdown.otherSeconds, 1200 + 600 + 300);
    EXPECT_EQ(breakdown.otherCount, 3);
    EXPECT_EQ(breakdown.totalSeconds, 600 * 28 + 300);
    EXPECT_EQ(provider.bucketBreakdown(3, all(), start).totalSeconds, 0);
}

// Equal times come in one fixed order: lists by title, then by id, then the Inbox, then
// unassigned; drawing twice, or from the segments in another order, gives the same rows.
TEST_F(FocusTooltipTest, EqualTimesAreOrderedByTitleThenId)
{
    List *b = makeList(QStringLiteral("Beta"), QStringLiteral("id-1"));
    List *a2 = makeList(QStringLiteral("Alpha"), QStringLiteral("id-9"));
    List *a1 = makeList(QStringLiteral("Alpha"), QStringLiteral("id-2"));
    add(600, std::nullopt);
    add(600, FocusItem::list(b));
    add(600, FocusItem::list(a2));
    add(600, FocusItem::list(a1));
    add(900, FocusItem::list(b)); // Beta now leads
    QList<FocusSegment *> forward = all();
    QList<FocusSegment *> backward(forward.rbegin(), forward.rend());
    for (const QList<FocusSegment *> &order : {forward, backward}) {
        QStringList ids;
        for (const BreakdownSectionItem &item : FocusBreakdown::items(order, start, 0))
            ids << item.id;
        EXPECT_EQ(ids, (QStringList{QStringLiteral("id-1"), QStringLiteral("id-2"), QStringLiteral("id-9"),
                                    QStringLiteral("unassigned")}));
    }
    // The pie counts a blink as one second; the list shows none for the Inbox.
    EXPECT_EQ(FocusBreakdown::entryCount(all()), 4);
}

} // namespace
