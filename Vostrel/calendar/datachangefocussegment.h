#pragma once

#include "Vostrel/focus/focusitem.h"
#include "platform/date.h"

#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class FocusSegment;

// The values an agent or the voice capture gives a focus segment.
struct DataChangeFocusSegment
{
    std::optional<FocusItem> focusedItem;
    QString title;
    Platform::Date startDate;
    std::optional<Platform::Date> endDate;

    static DataChangeFocusSegment fromSegment(const FocusSegment &segment);
};

} // namespace Vostrel
