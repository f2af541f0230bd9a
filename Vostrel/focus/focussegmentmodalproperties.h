#pragma once

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/records/workspacemember.h"
#include "platform/date.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class FocusSegment;
class Task;

// The editable value behind the focus-segment modal: what was focused on (a chosen task or
// list, or typed text), when it started, how long it lasted and who gets the time. A plain
// value: the modal keeps one, binds its fields to its controls and applies it on confirm.
struct FocusSegmentModalProperties
{
    static constexpr double leastDurationInSeconds = 60;

    QString taskText;                          // the chosen item's title or the typed text
    Platform::Date startDate = Platform::Date::now();
    double durationInSeconds = 3600;
    std::optional<FocusItem> selectedItem;
    std::optional<WorkspaceMember> author;     // the member credited with the time

    // The value for editing `segment`: its start, its length (a running one an hour; at least
    // a minute, fractions kept), its resolved item and title (a stored title alone is not
    // taken), and the first member of `members` with its user id.
    static FocusSegmentModalProperties fromSegment(const FocusSegment &segment, const QList<WorkspaceMember> &members);

    // Applies the value to `segment`: start, end (start + duration), the chosen item or else
    // a cached task whose display title equals the trimmed text ignoring case, and the
    // author's user id when there is one (otherwise the segment's user stays).
    void applyTo(FocusSegment &segment, const QHash<QString, Task *> &tasks) const;

    // All five fields; durations as numbers (a NaN is never equal), items by kind and id.
    bool operator==(const FocusSegmentModalProperties &other) const;
};

} // namespace Vostrel
