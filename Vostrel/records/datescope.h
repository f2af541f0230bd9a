#pragma once

#include "platform/date.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <optional>

namespace Vostrel {

// The day range of the four scheduled task pages. The raw values are also the pages' ids.
enum class DateScope { today, upcoming, thisWeek, overdue };

inline constexpr std::array<DateScope, 4> allDateScopes{DateScope::today, DateScope::upcoming,
                                                        DateScope::thisWeek, DateScope::overdue};

QString toString(DateScope scope);
// Exact match of a raw value; anything else gives none.
std::optional<DateScope> dateScopeFromString(QStringView text);

// Whether a task dated `date` belongs on the scope's page, judged against today in the
// shared calendar. `today` and `thisWeek` also take every earlier day.
bool contains(DateScope scope, const Platform::Date &date);

inline size_t qHash(DateScope scope, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(scope), seed);
}

} // namespace Vostrel
