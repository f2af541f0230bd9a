#pragma once

#include "platform/date.h"

#include <QtCore/QStringView>

#include <optional>

namespace Vostrel {

// The date the date picker proposes while the user types into its text field.
struct DateSuggestion
{
    Platform::Date date;
    bool hasTime = false; // the typed text named a time of day

    bool operator==(const DateSuggestion &) const = default;

    // A bare day number (1-31, optional sign, surrounding white space allowed) as the start
    // of the next such day in the system's time zone, today included; months too short for
    // the day are skipped, three months at most.
    static std::optional<Platform::Date> parseDayNumber(QStringView text);

    // Whether the text names a time of day: "noon", "midnight", " at ", "9:30", "9 pm".
    static bool containsTime(QStringView text);
};

} // namespace Vostrel
