#include "Vostrel/records/taskseed.h"

namespace Vostrel {

std::optional<Platform::Date> TaskSeed::date(const Platform::Date &now,
                                             const Platform::SharedCalendar &calendar) const
{
    if (!dayOffset)
        return std::nullopt;
    const Platform::Date day = calendar.addingDays(calendar.startOfDay(now), *dayOffset);
    if (!hour)
        return day;
    return day.addingSeconds(double(*hour) * 3600.0);
}

std::optional<double> TaskSeed::durationSeconds() const
{
    if (!hour)
        return std::nullopt;
    return 3600.0;
}

Platform::Date TaskSeed::createdAt(const Platform::Date &now, int position)
{
    return now.addingMicroseconds(-qint64(position) * 1000);
}

size_t qHash(const TaskSeed &seed, size_t seed0) noexcept
{
    return qHashMulti(seed0, seed.title, seed.dayOffset.value_or(INT_MIN), seed.dayOffset.has_value(),
                      seed.hour.value_or(INT_MIN), seed.hour.has_value(),
                      seed.priority ? int(rawValue(*seed.priority)) : -1);
}

} // namespace Vostrel
