#pragma once

#include "Vostrel/focus/breakdownsectionitem.h"
#include "Vostrel/values/frequency.h"
#include "platform/date.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class FocusSegment;

// One point of the focus chart: a bucket of the period (a day of a week, a week of a month, a
// month of a year), its axis label and its focus time in hours (seconds / 3600, not rounded).
struct FocusChartDataPoint
{
    int index = 0; // position in the period from 0; also the x value
    QString label;
    double hours = 0;
    bool operator==(const FocusChartDataPoint &) const = default;
};

// The focus chart's tooltip for one bucket: the five largest entries, what the others add up
// to (shown as an "Other" row), and the bucket's whole total, which is what the tooltip's total
// shows (never the sum of the five rows alone).
struct FocusBucketBreakdown
{
    QList<BreakdownSectionItem> items; // at most five, largest first
    qint64 otherSeconds = 0;           // the entries after the fifth
    int otherCount = 0;                // how many entries "Other" stands for; 0: no such row
    qint64 totalSeconds = 0;           // every entry of the bucket
};

// Turns the focus segments of a weekly, monthly or yearly analytics period into the points of
// the focus chart. A value type without state: build one per drawing and ask it. All day, week
// and month arithmetic is done in `calendar` (its zone and first weekday), so days of 23 or 25
// hours and Sunday- or Monday-first weeks come out as the calendar has them.
//
// Buckets: weekly, the 7 calendar days from the period start; monthly, the calendar weeks that
// overlap the month (4 to 6); yearly, the 12 months. A segment counts whole in the bucket of
// its start, never split across buckets.
class FocusChartDataProvider
{
public:
    static constexpr int tooltipRows = 5;

    FocusChartDataProvider(Frequency frequency, PeriodBounds interval,
                           const Platform::SharedCalendar &calendar = Platform::sharedCalendar());
    // The provider of the period of `frequency` that holds `date`.
    static FocusChartDataProvider forPeriod(Frequency frequency, const Platform::Date &date,
                                            const Platform::SharedCalendar &calendar = Platform::sharedCalendar());
    // The provider of the period before it (one week, month or year earlier).
    static FocusChartDataProvider forPreviousPeriod(Frequency frequency, const Platform::Date &date,
                                                    const Platform::SharedCalendar &calendar = Platform::sharedCalendar());

    Frequency frequency() const { return m_frequency; }
    PeriodBounds dateInterval() const { return m_interval; }

    // Focus seconds per bucket index, each segment counted up to `now` while it runs. Weekly
    // and monthly give every walked bucket (0 when empty); yearly only months with segments.
    // Segments outside the walked buckets are left out.
    QMap<int, qint64> secondsPerBucket(const QList<FocusSegment *> &segments, const Platform::Date &now) const;
    // The points, in index order: weekly 7, monthly up to the largest index in `seconds`
    // (none when empty), yearly one per month with a label.
    QList<FocusChartDataPoint> dataPoints(const QMap<int, qint64> &seconds) const;
    // The sample series drawn while the period has no segments: weekly 7 points of 0.5-3 h,
    // monthly 5 of 2-8 h, yearly 12 of 5-20 h. Seeded by the frequency and the period start,
    // so one period always draws the same series, and another period another one.
    QList<FocusChartDataPoint> placeholderDataPoints() const;
    // The bucket `date` falls in; none outside the period's buckets.
    std::optional<int> bucketIndex(const Platform::Date &date) const;
    // Abbreviated weekday names from the period start ("Sun", "Mon", ... in English).
    QStringList weekdayLabels() const;
    // Abbreviated month names of the period start's year ("Jan" ...); none where the calendar
    // cannot build the month.
    QList<std::optional<QString>> monthLabels() const;
    // The tooltip of bucket `index`: the period's segments that start in it, broken down by
    // list, Inbox and unassigned (FocusBreakdown::items with floor 0, empty Inbox and
    // unassigned left out), the largest five and an "Other" row for the rest.
    FocusBucketBreakdown bucketBreakdown(int index, const QList<FocusSegment *> &segments,
                                         const Platform::Date &now) const;

private:
    // The week (start of the first day) holding `date`.
    Platform::Date weekStart(const Platform::Date &date) const;
    // The first instants of the walked buckets and, last, the end of the last one: bucket i
    // holds the instants from starts[i] up to starts[i + 1]. Worked out once per call, so
    // each segment is placed by comparing instants instead of asking the calendar.
    QList<qint64> bucketStarts() const;
    // The bucket of `date` among `starts`; none outside them.
    static std::optional<int> bucketAmong(const QList<qint64> &starts, const Platform::Date &date);

    Frequency m_frequency;
    PeriodBounds m_interval;
    const Platform::SharedCalendar *m_calendar;
};

} // namespace Vostrel
