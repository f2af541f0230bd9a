#include "platform/calendarrecurrencerule.h"

namespace Platform {

CalendarRecurrenceRule::CalendarRecurrenceRule(Frequency frequency, qint64 interval,
                                               QList<DayOfWeek> daysOfTheWeek,
                                               QList<int> daysOfTheMonth, QList<int> monthsOfTheYear,
                                               std::optional<End> end)
    : m_frequency(frequency), m_interval(interval), m_daysOfTheWeek(std::move(daysOfTheWeek)),
      m_daysOfTheMonth(std::move(daysOfTheMonth)), m_monthsOfTheYear(std::move(monthsOfTheYear)),
      m_end(std::move(end))
{
}

} // namespace Platform
