#include "Vostrel/focus/focussegment.h"

#include "platform/uuid.h"

namespace Vostrel {

namespace {

// Stores `value` (an equal focused item may still be another object of the same record)
// and tells whether it differed.
template<typename T>
bool store(T &field, const T &value)
{
    const bool changed = !(field == value);
    field = value;
    return changed;
}

} // namespace

FocusSegment::FocusSegment(const Platform::Date &createdAt, const QString &id, QObject *parent)
    : QObject(parent)
    , m_id(id.isEmpty() ? Platform::newUuidString() : id)
    , m_createdAt(createdAt)
{
}

FocusSegment::~FocusSegment() = default;

void FocusSegment::setCreatedAt(const Platform::Date &createdAt)
{
    if (store(m_createdAt, createdAt))
        Q_EMIT createdAtChanged();
}

void FocusSegment::setCompletedAt(const std::optional<Platform::Date> &completedAt)
{
    if (store(m_completedAt, completedAt))
        Q_EMIT completedAtChanged();
}

void FocusSegment::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    if (store(m_deletedAt, deletedAt))
        Q_EMIT deletedAtChanged();
}

void FocusSegment::setFocusedItem(const std::optional<FocusItem> &focusedItem)
{
    if (store(m_focusedItem, focusedItem))
        Q_EMIT focusedItemChanged();
}

void FocusSegment::setFocusedTitle(const std::optional<QString> &focusedTitle)
{
    if (store(m_focusedTitle, focusedTitle))
        Q_EMIT focusedTitleChanged();
}

qint64 FocusSegment::durationInSeconds(const Platform::Date &now) const
{
    const Platform::Date end = m_completedAt.value_or(now);
    // Integer division truncates toward zero, as whole seconds are counted.
    const qint64 seconds = (end.microsecondsSinceEpoch() - m_createdAt.microsecondsSinceEpoch()) / 1'000'000;
    return seconds < 1 ? 0 : seconds;
}

} // namespace Vostrel
