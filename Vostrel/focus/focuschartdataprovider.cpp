#include "Vostrel/focus/focuschartdataprovider.h"

#include "Vostrel/focus/focusbreakdown.h"
#include "Vostrel/focus/focussegment.h"

#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>

#include <algorithm>

namespace Vostrel {

namespace {

constexpr int weeklyBuckets = 7;
constexpr int mostWeeks = 6;
constexpr int sampleWeeks = 5;

} // namespace

FocusChartDataProvider::FocusChartDataProvider(Frequency frequency, PeriodBounds interval,
                                               const Platform::SharedCalendar &calendar)
    : m_frequency(frequency), m_interval(interval), m_calendar(&calendar)
{
}

FocusChartDataProvider FocusChartDataProvider::forPeriod(Frequency frequency, const Platform::Date &date,
                                                         const Platform::SharedCalendar &calendar)
{
    return FocusChartDataProvider(frequency, periodBounds(frequency, date, calendar), calendar);
}

FocusChartDataProvider FocusChartDataProvider::forPreviousPeriod(Frequency frequency, const Platform::Date &date,
                                                                 const Platform::SharedCalendar &calendar)
{
    return forPeriod(frequency, steppedDate(frequency, date, -1, calendar), calendar);
}

Platform::Date FocusChartDataProvider::weekStart(const Platform::Date &date) const
{
    return m_calendar->startOfWeek(date);
}

QList<qint64> FocusChartDataProvider::bucketStarts() const
{
    QList<qint64> starts;
    Platform::Date walking = m_interval.start;
    Platform::Date last = walking;
    switch (m_frequency) {
    case Frequency::daily:
    case Frequency::weekly:
        for (int index = 0; index < weeklyBuckets && !(m_interval.end < walking); ++index) {
            starts.append(m_calendar->startOfDay(walking).microsecondsSinceEpoch());
            last = walking;
            walking = m_calendar->addingDays(walking, 1);
        }
        if (!starts.isEmpty())
            starts.append(m_calendar->startOfDay(m_calendar->addingDays(last, 1)).microsecondsSinceEpoch());
        break;
    case Frequency::monthly:
        for (int index = 0; index < mostWeeks; ++index) {
            const Platform::Date week = weekStart(walking);
            if (m_interval.end < week)
                break;
            starts.append(week.microsecondsSinceEpoch());
            last = walking;
            walking = m_calendar->addingDays(walking, 7);
        }
        if (!starts.isEmpty())
            starts.append(weekStart(m_calendar->addingDays(last, 7)).microsecondsSinceEpoch());
        break;
    case Frequency::yearly: {
        const int year = m_calendar->localDate(m_interval.start).year();
        for (int month = 1; month <= 13; ++month) {
            const QDate first = month <= 12 ? QDate(year, month, 1) : QDate(year + 1, 1, 1);
            starts.append(m_calendar->startOfDay(first).microsecondsSinceEpoch());
        }
        break;
    }
    }
    // A bucket that the calendar could not move past (no later start) closes the list there.
    for (qsizetype i = 1; i < starts.size(); ++i) {
        if (starts.at(i) <= starts.at(i - 1)) {
            starts.resize(i);
            break;
        }
    }
    return starts.size() >= 2 ? starts : QList<qint64>();
}

std::optional<int> FocusChartDataProvider::bucketAmong(const QList<qint64> &starts, const Platform::Date &date)
{
    const qint64 at = date.microsecondsSinceEpoch();
    if (starts.isEmpty() || at < starts.first() || at >= starts.last())
        return std::nullopt;
    return int(std::upper_bound(starts.cbegin(), starts.cend(), at) - starts.cbegin() - 1);
}

QMap<int, qint64> FocusChartDataProvider::secondsPerBucket(const QList<FocusSegment *> &segments,
                                                           const Platform::Date &now) const
{
    const QList<qint64> starts = bucketStarts();
    QMap<int, qint64> result;
    if (m_frequency != Frequency::yearly) {
        // Every walked day or week has an entry, also without focus.
        for (int index = 0; index + 1 < starts.size(); ++index)
            result.insert(index, 0);
    }
    for (const FocusSegment *segment : segments) {
        if (!segment)
            continue;
        std::optional<int> index = bucketAmong(starts, segment->createdAt());
        if (!index && m_frequency == Frequency::yearly) {
            // A month of another year still counts by its month number.
            if (const QDate day = m_calendar->localDate(segment->createdAt()); day.isValid())
                index = day.month() - 1;
        }
        if (index)
            result[*index] += segment->durationInSeconds(now);
    }
    return result;
}

QList<FocusChartDataPoint> FocusChartDataProvider::dataPoints(const QMap<int, qint64> &seconds) const
{
    const auto hours = [&seconds](int index) { return double(seconds.value(index)) / 3600.0; };
    QList<FocusChartDataPoint> points;
    switch (m_frequency) {
    case Frequency::daily:
    case Frequency::weekly: {
        const QStringList labels = weekdayLabels();
        for (int index = 0; index < weeklyBuckets; ++index)
            points.append({index, labels.value(index), hours(index)});
        break;
    }
    case Frequency::monthly:
        if (seconds.isEmpty())
            break;
        for (int index = 0; index <= seconds.lastKey(); ++index)
            points.append({index, QStringLiteral("Week %1").arg(index + 1), hours(index)});
        break;
    case Frequency::yearly: {
        const QList<std::optional<QString>> labels = monthLabels();
        for (int month = 0; month < 12; ++month) {
            if (labels.value(month))
                points.append({month, *labels.value(month), hours(month)});
        }
        break;
    }
    }
    return points;
}

QList<FocusChartDataPoint> FocusChartDataProvider::placeholderDataPoints() const
{
    // One series per period: the seed is the period itself, so redrawing (once a second while
    // a segment runs, or on every hover) never makes the sample jump.
    const quint64 seed = quint64(m_interval.start.microsecondsSinceEpoch()) * 31 + quint64(m_frequency);
    QRandomGenerator random(quint32(seed ^ (seed >> 32)));
    const auto between = [&random](double low, double high) { return low + random.generateDouble() * (high - low); };
    QList<FocusChartDataPoint> points;
    switch (m_frequency) {
    case Frequency::daily:
    case Frequency::weekly: {
        const QStringList labels = weekdayLabels();
        for (int index = 0; index < weeklyBuckets; ++index)
            points.append({index, labels.value(index), between(0.5, 3.0)});
        break;
    }
    case Frequency::monthly:
        for (int index = 0; index < sampleWeeks; ++index)
            points.append({index, QStringLiteral("Week %1").arg(index + 1), between(2.0, 8.0)});
        break;
    case Frequency::yearly: {
        const QList<std::optional<QString>> labels = monthLabels();
        for (int month = 0; month < 12; ++month) {
            if (labels.value(month))
                points.append({month, *labels.value(month), between(5.0, 20.0)});
        }
        break;
    }
    }
    return points;
}

std::optional<int> FocusChartDataProvider::bucketIndex(const Platform::Date &date) const
{
    switch (m_frequency) {
    case Frequency::daily:
    case Frequency::weekly: {
        const QDate first = m_calendar->localDate(m_interval.start);
        const QDate day = m_calendar->localDate(date);
        if (!first.isValid() || !day.isValid())
            return std::nullopt;
        const qint64 days = first.daysTo(day);
        if (days < 0 || days >= weeklyBuckets)
            return std::nullopt;
        return int(days);
    }
    case Frequency::monthly: {
        const Platform::Date week = weekStart(date);
        Platform::Date walking = m_interval.start;
        for (int index = 0; index < mostWeeks; ++index) {
            if (weekStart(walking) == week)
                return index;
            walking = m_calendar->addingDays(walking, 7);
        }
        return std::nullopt;
    }
    case Frequency::yearly: {
        const QDate day = m_calendar->localDate(date);
        if (!day.isValid())
            return std::nullopt;
        return day.month() - 1;
    }
    }
    return std::nullopt;
}

QStringList FocusChartDataProvider::weekdayLabels() const
{
    QStringList labels;
    const QLocale locale = m_calendar->locale();
    QDate day = m_calendar->localDate(m_interval.start);
    for (int index = 0; index < weeklyBuckets; ++index) {
        labels.append(locale.toString(day, QStringLiteral("ddd")));
        day = day.addDays(1);
    }
    return labels;
}

QList<std::optional<QString>> FocusChartDataProvider::monthLabels() const
{
    QList<std::optional<QString>> labels;
    const QLocale locale = m_calendar->locale();
    const int year = m_calendar->localDate(m_interval.start).year();
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        labels.append(first.isValid() ? std::optional(locale.toString(first, QStringLiteral("MMM"))) : std::nullopt);
    }
    return labels;
}

FocusBucketBreakdown FocusChartDataProvider::bucketBreakdown(int index, const QList<FocusSegment *> &segments,
                                                             const Platform::Date &now) const
{
    const QList<qint64> starts = bucketStarts();
    QList<FocusSegment *> inBucket;
    for (FocusSegment *segment : segments) {
        if (!segment)
            continue;
        std::optional<int> bucket = bucketAmong(starts, segment->createdAt());
        if (!bucket && m_frequency == Frequency::yearly)
            bucket = bucketIndex(segment->createdAt());
        if (bucket == index)
            inBucket.append(segment);
    }
    QList<BreakdownSectionItem> entries = FocusBreakdown::items(inBucket, now, 0);
    FocusBucketBreakdown breakdown;
    breakdown.totalSeconds = FocusBreakdown::totalSeconds(entries);
    for (qsizetype i = tooltipRows; i < entries.size(); ++i) {
        breakdown.otherSeconds += entries.at(i).timeInSeconds;
        ++breakdown.otherCount;
    }
    entries.resize(std::min<qsizetype>(entries.size(), tooltipRows));
    breakdown.items = entries;
    return breakdown;
}

} // namespace Vostrel
