#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace Vostrel {

class Event;
class Task;

// One thing shown on the calendar: a task or an event, held by its live record.
class CalendarItem
{
public:
    static CalendarItem task(Task *task);
    static CalendarItem event(std::shared_ptr<Event> event);

    bool isTask() const { return m_task != nullptr; }
    Task *taskRecord() const { return m_task; }
    const std::shared_ptr<Event> &eventRecord() const { return m_event; }

    // The record's id; a task's is quoted and escaped, so a task and an event never share one.
    QString identifier() const;
    // The record's id as it stands.
    QString recordId() const;

    // Same case and equal record ids.
    bool operator==(const CalendarItem &other) const;

private:
    CalendarItem() = default;

    Task *m_task = nullptr;
    std::shared_ptr<Event> m_event;
};

size_t qHash(const CalendarItem &item, size_t seed = 0) noexcept;

// What the calendar page shows: a grid of a number of days, or a month.
class CalendarLayout
{
public:
    static CalendarLayout timeGrid(qint64 days) { return CalendarLayout(days); }
    static CalendarLayout month() { return CalendarLayout(std::nullopt); }
    // "month", or a whole decimal number with an optional sign; anything else gives none.
    static std::optional<CalendarLayout> fromRawValue(const QString &text);

    bool isMonth() const { return !m_days; }
    // The grid's day count; none for the month.
    std::optional<qint64> days() const { return m_days; }
    QString rawValue() const;
    // "Month", "Day", "Week" or "<n> Days".
    QString title() const;

    // Whether two local dates lie in one month, one week of the year (7-day grid) or one day.
    bool isSamePeriod(const QDate &a, const QDate &b) const;

    bool operator==(const CalendarLayout &other) const { return rawValue() == other.rawValue(); }

private:
    explicit CalendarLayout(std::optional<qint64> days) : m_days(days) {}

    std::optional<qint64> m_days;
};

} // namespace Vostrel
