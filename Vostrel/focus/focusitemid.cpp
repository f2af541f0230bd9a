#include "Vostrel/focus/focusitemid.h"

#include "Vostrel/focus/focussegment.h"

#include <QtCore/QVariant>

namespace Vostrel {

namespace {

constexpr char focusedTaskKey[] = "vostrel_focusedTaskId";
constexpr char focusedListKey[] = "vostrel_focusedListId";
constexpr char sessionKey[] = "vostrel_sessionId";

std::optional<QString> text(const QObject &object, const char *key)
{
    const QVariant value = object.property(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<FocusItemId> segmentFocusedItemId(const FocusSegment &segment)
{
    if (const auto task = text(segment, focusedTaskKey))
        return FocusItemId::task(*task);
    if (const auto list = text(segment, focusedListKey))
        return FocusItemId::list(*list);
    return std::nullopt;
}

void setSegmentFocusedItemId(FocusSegment &segment, const std::optional<FocusItemId> &itemId)
{
    segment.setProperty(focusedTaskKey, QVariant());
    segment.setProperty(focusedListKey, QVariant());
    if (!itemId)
        return;
    segment.setProperty(itemId->kind() == FocusItemId::Kind::task ? focusedTaskKey : focusedListKey,
                        itemId->id());
}

std::optional<QString> segmentSessionId(const FocusSegment &segment)
{
    return text(segment, sessionKey);
}

void setSegmentSessionId(FocusSegment &segment, const std::optional<QString> &sessionId)
{
    segment.setProperty(sessionKey, sessionId ? QVariant(*sessionId) : QVariant());
}

} // namespace Vostrel
