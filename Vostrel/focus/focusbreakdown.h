#pragma once

#include "Vostrel/focus/breakdownsectionitem.h"
#include "platform/date.h"

#include <QtCore/QList>
#include <QtGui/QColor>

namespace Vostrel {

class FocusSegment;

// Where the focus time of some segments went, by list, Inbox and unassigned: the breakdown
// that the analytics page's pie chart, its breakdown list and the focus chart's tooltip share.
// Derived anew from the segments each time; nothing is kept.
namespace FocusBreakdown {

// Seconds of a segment up to `now` while it runs, in whole seconds, raised to `floorSeconds`:
// the pie counts every segment as at least one second (floor 1), the list as it is (floor 0).
qint64 segmentSeconds(const FocusSegment &segment, const Platform::Date &now, qint64 floorSeconds);

// The slice a segment's time goes to: its focused list, the list of its focused task, the
// Inbox for a task without a list, unassigned without a focused item. `timeInSeconds` is 0.
BreakdownSectionItem sliceOf(const FocusSegment &segment);

// One entry for every list that received a segment (also with 0 seconds), then the Inbox and
// unassigned when their sums are above 0; largest time first. Equal times keep a fixed order:
// lists by display title, then by id, then the Inbox, then unassigned, so the order never
// changes between two drawings.
QList<BreakdownSectionItem> items(const QList<FocusSegment *> &segments, const Platform::Date &now,
                                  qint64 floorSeconds);

qint64 totalSeconds(const QList<BreakdownSectionItem> &items);

// "Inbox", "Unassigned", or the list's display title ("New List" when untitled).
QString sliceName(const BreakdownSectionItem &item);

// How many distinct entries the segments make, looking at no durations: list ids, plus one
// for any segment on a task without a list, plus one for any segment without a focused item.
int entryCount(const QList<FocusSegment *> &segments);

// Which entry lies at `value` seconds along the ring (running sums, first reaching it);
// -1 when none does.
int itemIndexAt(const QList<BreakdownSectionItem> &items, double value);

} // namespace FocusBreakdown

} // namespace Vostrel
