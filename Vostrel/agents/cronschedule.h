#pragma once

#include "Vostrel/agents/schedulecalendar.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <optional>

namespace Vostrel {

// A five-field cron expression ("minute hour day-of-month month day-of-week") or "@" shorthand
// read into the values it matches, with the search for the next matching time and a short
// English sentence for the common shapes.
struct CronSchedule
{
    QList<int> minutes; // ascending
    QList<int> hours;   // ascending
    QSet<int> days;
    QSet<int> months;
    QSet<int> weekdays; // 0-6, Sunday 0
    bool restrictsBothDays = false;

    // How far nextDate looks ahead: four years of 366 days.
    static constexpr int searchDays = 1464;

    bool operator==(const CronSchedule &) const = default;

    static const QHash<QString, QString> &shorthands();
    static std::optional<CronSchedule> parse(const QString &expression);
    static std::optional<QSet<int>> parseField(const QString &text, int lowest, int highest, const QStringList &names,
                                               int firstNameValue);
    static std::optional<int> parseValue(const QString &text, const QStringList &names, int firstNameValue);

    // The first matching time strictly after `after`; none within searchDays.
    std::optional<Platform::Date> nextDate(const Platform::Date &after, const ScheduleCalendar &calendar) const;

    // "Weekdays at 8:30 AM"; none for shapes it does not put into words.
    std::optional<QString> describe(const ScheduleCalendar &calendar) const;
    static QString timeText(int hour, int minute, const ScheduleCalendar &calendar);
    static std::optional<int> commonStep(const QList<int> &values);
};

} // namespace Vostrel
