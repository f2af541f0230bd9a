#include "Vostrel/records/datescope.h"

#include "platform/sharedcalendar.h"

namespace Vostrel {

QString toString(DateScope scope)
{
    switch (scope) {
    case DateScope::today:
        return QStringLiteral("today");
    case DateScope::upcoming:
        return QStringLiteral("upcoming");
    case DateScope::thisWeek:
        return QStringLiteral("thisWeek");
    case DateScope::overdue:
        return QStringLiteral("overdue");
    }
    return {};
}

std::optional<DateScope> dateScopeFromString(QStringView text)
{
    for (DateScope scope : allDateScopes) {
        if (text == toString(scope))
            return scope;
    }
    return std::nullopt;
}

bool contains(DateScope scope, const Platform::Date &date)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    const Platform::Date now = Platform::Date::now();
    const Platform::Date today = calendar.startOfDay(now);
    const Platform::Date day = calendar.startOfDay(date);
    switch (scope) {
    case DateScope::today:
        return day <= today;
    case DateScope::upcoming:
        return day > today;
    case DateScope::thisWeek:
        return calendar.startOfWeek(date) <= calendar.startOfWeek(now);
    case DateScope::overdue:
        return day < today;
    }
    return false;
}

} // namespace Vostrel
