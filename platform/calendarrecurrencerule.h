#pragma once

#include "platform/date.h"

#include <QtCore/QList>

#include <optional>

namespace Platform {

// The repeat rule of a calendar-store event or reminder: how often, every how many periods,
// on which days, and until when. A plain value; the calendar store keeps and expands it.
class CalendarRecurrenceRule
{
public:
    enum class Frequency { daily, weekly, monthly, yearly };

    // A day of the week (1 Sunday ... 7 Saturday), optionally the n-th of its kind in the
    // period (1 first, -1 last); a week number of 0 means every such day.
    struct DayOfWeek
    {
        int dayOfTheWeek = 1;
        int weekNumber = 0;

        static DayOfWeek day(int dayOfTheWeek) { return {dayOfTheWeek, 0}; }
        bool operator==(const DayOfWeek &) const = default;
    };

    // Where the repetition stops: at a date, or after a number of occurrences.
    class End
    {
    public:
        static End atDate(const Date &date) { return End(date, 0); }
        static End afterOccurrences(int count) { return End(std::nullopt, count); }

        std::optional<Date> endDate() const { return m_endDate; }
        int occurrenceCount() const { return m_occurrenceCount; } // 0 for an end at a date
        bool operator==(const End &) const = default;

    private:
        End(std::optional<Date> date, int count) : m_endDate(date), m_occurrenceCount(count) {}
        std::optional<Date> m_endDate;
        int m_occurrenceCount = 0;
    };

    CalendarRecurrenceRule() = default;
    CalendarRecurrenceRule(Frequency frequency, qint64 interval, QList<DayOfWeek> daysOfTheWeek = {},
                           QList<int> daysOfTheMonth = {}, QList<int> monthsOfTheYear = {},
                           std::optional<End> end = std::nullopt);

    Frequency frequency() const { return m_frequency; }
    void setFrequency(Frequency frequency) { m_frequency = frequency; }
    // Periods between occurrences; 1 is every period.
    qint64 interval() const { return m_interval; }
    void setInterval(qint64 interval) { m_interval = interval; }
    // Read by weekly (and yearly/monthly with week numbers) rules; empty means none given.
    QList<DayOfWeek> daysOfTheWeek() const { return m_daysOfTheWeek; }
    void setDaysOfTheWeek(const QList<DayOfWeek> &days) { m_daysOfTheWeek = days; }
    // 1 to 31, or -1 to -31 counting back from the month's end (-1 is its last day).
    QList<int> daysOfTheMonth() const { return m_daysOfTheMonth; }
    void setDaysOfTheMonth(const QList<int> &days) { m_daysOfTheMonth = days; }
    // 1 January to 12 December.
    QList<int> monthsOfTheYear() const { return m_monthsOfTheYear; }
    void setMonthsOfTheYear(const QList<int> &months) { m_monthsOfTheYear = months; }
    // None: the rule repeats without end.
    std::optional<End> end() const { return m_end; }
    void setEnd(const std::optional<End> &end) { m_end = end; }

    bool operator==(const CalendarRecurrenceRule &) const = default;

private:
    Frequency m_frequency = Frequency::daily;
    qint64 m_interval = 1;
    QList<DayOfWeek> m_daysOfTheWeek;
    QList<int> m_daysOfTheMonth;
    QList<int> m_monthsOfTheYear;
    std::optional<End> m_end;
};

} // namespace Platform
