#include "Vostrel/calendar/datachangefocussegment.h"

#include "Vostrel/focus/focussegment.h"

namespace Vostrel {

DataChangeFocusSegment DataChangeFocusSegment::fromSegment(const FocusSegment &segment)
{
    const std::optional<FocusItem> item = segment.focusedItem();
    return DataChangeFocusSegment{item, item ? item->title() : segment.focusedTitle().value_or(QString()),
                                  segment.createdAt(), segment.completedAt()};
}

} // namespace Vostrel
