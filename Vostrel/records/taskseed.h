#pragma once

#include "Vostrel/records/priority.h"
#include "platform/date.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// A task that a new list is created with (starter content of a workspace or onboarding).
// It holds no id, list or workspace: the list it is created in gives those.
struct TaskSeed
{
    QString title;
    std::optional<int> dayOffset; // days from today; none: no date
    std::optional<int> hour;      // hours after the day's start; none: no time
    std::optional<Priority> priority;

    TaskSeed() = default;
    // A title alone, as a plain string literal reads.
    TaskSeed(const char *title) : title(QString::fromUtf8(title)) {}
    TaskSeed(QString title, std::optional<int> dayOffset = std::nullopt, std::optional<int> hour = std::nullopt,
             std::optional<Priority> priority = std::nullopt)
        : title(std::move(title)), dayOffset(dayOffset), hour(hour), priority(priority)
    {
    }

    bool operator==(const TaskSeed &) const = default;

    // The task's date: the start of today stepped by dayOffset days, then by hour hours;
    // none without a dayOffset.
    std::optional<Platform::Date> date(const Platform::Date &now,
                                       const Platform::SharedCalendar &calendar = Platform::sharedCalendar()) const;
    bool hasTime() const { return hour.has_value(); }
    // One hour when the seed has a time.
    std::optional<double> durationSeconds() const;
    // Seeds are created in order with creation times one millisecond apart, the first the
    // newest, so that sorting by creation keeps the seeds' order.
    static Platform::Date createdAt(const Platform::Date &now, int position);
};

size_t qHash(const TaskSeed &seed, size_t seed0 = 0) noexcept;

} // namespace Vostrel
