#include "Vostrel/focus/focussegmentmodalproperties.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/task.h"

#include <algorithm>

namespace Vostrel {

FocusSegmentModalProperties FocusSegmentModalProperties::fromSegment(const FocusSegment &segment,
                                                                     const QList<WorkspaceMember> &members)
{
    FocusSegmentModalProperties properties;
    properties.startDate = segment.createdAt();
    const Platform::Date end = segment.completedAt().value_or(segment.createdAt().addingSeconds(3600));
    const double seconds =
        double(end.microsecondsSinceEpoch() - properties.startDate.microsecondsSinceEpoch()) / 1'000'000.0;
    properties.durationInSeconds = std::max(seconds, leastDurationInSeconds);
    if (const std::optional<FocusItem> item = segment.focusedItem(); item && !item->id().isEmpty()) {
        properties.taskText = item->title();
        properties.selectedItem = item;
    }
    if (const std::optional<QString> userId = segment.userId()) {
        for (const WorkspaceMember &member : members) {
            if (member.userId && *member.userId == *userId) {
                properties.author = member;
                break;
            }
        }
    }
    return properties;
}

void FocusSegmentModalProperties::applyTo(FocusSegment &segment, const QHash<QString, Task *> &tasks) const
{
    segment.setCreatedAt(startDate);
    segment.setCompletedAt(startDate.addingSeconds(durationInSeconds));
    std::optional<FocusItem> item = selectedItem;
    if (!item) {
        const QString text = taskText.trimmed();
        if (!text.isEmpty()) {
            for (Task *task : tasks) {
                if (task && task->displayTitle().compare(text, Qt::CaseInsensitive) == 0) {
                    item = FocusItem::task(task);
                    break;
                }
            }
        }
    }
    segment.setFocusedItem(item);
    segment.setFocusedItemId(item ? std::optional(item->itemId()) : std::nullopt);
    segment.setFocusedTitle(item ? std::optional(item->title()) : std::nullopt);
    if (author && author->userId)
        segment.setUserId(author->userId);
}

bool FocusSegmentModalProperties::operator==(const FocusSegmentModalProperties &other) const
{
    return taskText == other.taskText && startDate == other.startDate && durationInSeconds == other.durationInSeconds
           && selectedItem == other.selectedItem && author == other.author;
}

} // namespace Vostrel
