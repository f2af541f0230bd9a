#pragma once

#include "platform/rowcursor.h"

#include <expected>
#include <memory>

namespace Vostrel {

class FocusSegment;

// The row side of focus segments that the watchers need (the record itself does not read
// rows): one "focus_segments" row. "id" is required; the start is "started_at", else
// "created_at"; the creator, user, workspace, session, focused task or list and title ride
// along.
std::expected<std::unique_ptr<FocusSegment>, Platform::RowError> focusSegmentFromRow(const Platform::RowCursor &row);

// Copies every stored value of `fresh` into `cached`; only values that differ notify.
void updateSegmentFrom(FocusSegment &cached, const FocusSegment &fresh);

// Segment equality: id, start, end, focused item id and deletion time.
bool segmentsEqual(const FocusSegment &a, const FocusSegment &b);

} // namespace Vostrel
