#include "Vostrel/agents/schedulecalendar.h"

#include <QtCore/QDateTime>

namespace Vostrel {

ScheduleCalendar ScheduleCalendar::forIdentifier(const QString &identifier, const QLocale &locale,
                                                 const QTimeZone &current)
{
    QTimeZone zone(identifier.toUtf8());
    return ScheduleCalendar{zone.isValid() ? zone : current, locale};
}

QDate ScheduleCalendar::localDate(const Platform::Date &date) const
{
    return date.toQDateTime().toTimeZone(timeZone).date();
}

std::optional<Platform::Date> ScheduleCalendar::date(const QDate &day, int hour, int minute) const
{
    if (!day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    // The wall time read as if it were UTC; each offset the zone uses around it gives a
    // candidate, which counts when the zone really has that offset at that moment.
    const qint64 wallAsUtc = QDateTime(day, QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
    const auto offsetAt = [this](qint64 seconds) {
        return timeZone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
    };
    const int offsets[] = {offsetAt(wallAsUtc - 86400), offsetAt(wallAsUtc + 86400), offsetAt(wallAsUtc)};
    std::optional<qint64> earliest;
    for (int offset : offsets) {
        const qint64 instant = wallAsUtc - offset;
        if (offsetAt(instant) == offset && (!earliest || instant < *earliest))
            earliest = instant;
    }
    if (earliest)
        return Platform::Date::fromSecondsSinceEpoch(double(*earliest));
    // Skipped: the clock jumps over this time; the first existing time after it is the jump.
    const int widest = std::max(offsets[0], offsets[1]);
    const QTimeZone::OffsetData next =
        timeZone.nextTransition(QDateTime::fromSecsSinceEpoch(wallAsUtc - widest - 1, Qt::UTC));
    if (!next.atUtc.isValid())
        return std::nullopt;
    return Platform::Date::fromSecondsSinceEpoch(double(next.atUtc.toSecsSinceEpoch()));
}

} // namespace Vostrel
