#pragma once

#include "platform/date.h"

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// The values an agent or the voice capture gives a calendar event.
struct DataChangeEvent
{
    QString title;
    std::optional<Platform::Date> startDate;
    std::optional<Platform::Date> endDate;
    bool isAllDay = false;
    std::optional<QString> notes;
    std::optional<QString> location;
    std::optional<QString> calendarId;
    std::optional<QString> draftId;
};

} // namespace Vostrel
