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

void FocusSegment::setCreatedBy(const std::optional<QString> &createdBy)
{
    if (store(m_createdBy, createdBy))
        Q_EMIT createdByChanged();
}

void FocusSegment::setUserId(const std::optional<QString> &userId)
{
    if (store(m_userId, userId))
        Q_EMIT userIdChanged();
}

void FocusSegment::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (store(m_workspaceId, workspaceId))
        Q_EMIT workspaceIdChanged();
}

void FocusSegment::setSessionId(const std::optional<QString> &sessionId)
{
    if (store(m_sessionId, sessionId))
        Q_EMIT sessionIdChanged();
}

void FocusSegment::setFocusedItemId(const std::optional<FocusItemId> &focusedItemId)
{
    if (store(m_focusedItemId, focusedItemId))
        Q_EMIT focusedItemIdChanged();
}

void FocusSegment::updateFrom(const FocusSegment &other)
{
    setCreatedBy(other.createdBy());
    setUserId(other.userId());
    setWorkspaceId(other.workspaceId());
    setSessionId(other.sessionId());
    setCreatedAt(other.createdAt());
    setCompletedAt(other.completedAt());
    setDeletedAt(other.deletedAt());
    setFocusedItemId(other.focusedItemId());
    setFocusedTitle(other.focusedTitle());
}

bool FocusSegment::isEqual(const FocusSegment &other) const
{
    return m_id == other.m_id && m_createdAt == other.m_createdAt && m_completedAt == other.m_completedAt
           && m_focusedItemId == other.m_focusedItemId && m_deletedAt == other.m_deletedAt;
}

RowWrite FocusSegment::rowValues() const
{
    const auto text = [](const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); };
    const auto time = [](const std::optional<Platform::Date> &value) {
        return value ? QVariant(value->iso8601String()) : QVariant();
    };
    const bool onTask = m_focusedItemId && m_focusedItemId->kind() == FocusItemId::Kind::task;
    const bool onList = m_focusedItemId && m_focusedItemId->kind() == FocusItemId::Kind::list;
    QVariantMap changes{
        {QStringLiteral("workspace_id"), text(m_workspaceId)},
        {QStringLiteral("user_id"), text(m_userId)},
        {QStringLiteral("created_by"), text(m_createdBy)},
        {QStringLiteral("created_at"), m_createdAt.iso8601String()},
        {QStringLiteral("started_at"), m_createdAt.iso8601String()},
        {QStringLiteral("completed_at"), time(m_completedAt)},
        {QStringLiteral("deleted_at"), time(m_deletedAt)},
        {QStringLiteral("session_id"), text(m_sessionId)},
        {QStringLiteral("focused_task_id"), onTask ? QVariant(m_focusedItemId->id()) : QVariant()},
        {QStringLiteral("focused_list_id"), onList ? QVariant(m_focusedItemId->id()) : QVariant()},
        {QStringLiteral("focused_title"), text(m_focusedTitle)},
    };
    QVariantMap row = changes;
    row.insert(QStringLiteral("id"), m_id);
    return RowWrite::upsert(QStringLiteral("focus_segments"), m_id, std::move(changes), std::move(row));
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
    // Also when equal: the stored title picks up a renamed record.
    setFocusedItemId(focusedItem ? std::optional(focusedItem->itemId()) : std::nullopt);
    setFocusedTitle(focusedItem ? std::optional(focusedItem->title()) : std::nullopt);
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
