#pragma once

#include "platform/date.h"
#include "platform/sharedcalendar.h"
#include "Vostrel/values/icon.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <array>
#include <optional>

namespace Vostrel {

// The period unit of analytics and of the toolbar's period switcher.
enum class Frequency { daily, weekly, monthly, yearly };

inline constexpr std::array<Frequency, 4> allFrequencies{Frequency::daily, Frequency::weekly,
                                                        Frequency::monthly, Frequency::yearly};

QString toString(Frequency frequency);                          // "daily", ...
std::optional<Frequency> frequencyFromString(QStringView text); // exact, case-sensitive

// As a tab: the raw value capitalised ("Daily"), without an icon.
QString tabTitle(Frequency frequency);
std::optional<Icon> tabIcon(Frequency frequency);

// As a toolbar period option.
QString toolbarSymbol(Frequency frequency);      // "ryx.rectangle.topbar.fill", ...
QString currentPeriodLabel(Frequency frequency); // "Today", "This Week", ...
bool isWeekLong(Frequency frequency);
// `date` moved by `steps` of the frequency's unit (day, week, month, year), keeping its
// wall time; unchanged when the calendar cannot step it.
Platform::Date steppedDate(Frequency frequency, const Platform::Date &date, int steps,
                           const Platform::SharedCalendar &calendar = Platform::sharedCalendar());

struct PeriodBounds
{
    Platform::Date start;
    Platform::Date end; // the last whole second of the period, not the next period's start
    bool operator==(const PeriodBounds &) const = default;
};

// The period of `frequency` that contains `date`: a week starts on the calendar's first
// weekday. When the calendar cannot place the date, both bounds are `date` itself.
PeriodBounds periodBounds(Frequency frequency, const Platform::Date &date,
                          const Platform::SharedCalendar &calendar = Platform::sharedCalendar());

} // namespace Vostrel
