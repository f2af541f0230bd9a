#pragma once

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focusitemid.h"
#include "Vostrel/store/rowwrite.h"
#include "platform/date.h"
#include "platform/jsoncoder.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

// One continuous stretch of recorded focus time on a task or list. An observable record:
// each setter stores silently when the value is equal and notifies otherwise. It never
// saves itself.
class FocusSegment : public QObject
{
    Q_OBJECT
public:
    // `id` empty: a new random lower-case id.
    explicit FocusSegment(const Platform::Date &createdAt, const QString &id = {},
                          QObject *parent = nullptr);
    ~FocusSegment() override;

    QString id() const { return m_id; }
    // The start.
    Platform::Date createdAt() const { return m_createdAt; }
    void setCreatedAt(const Platform::Date &createdAt);
    // The end; none while the segment runs.
    std::optional<Platform::Date> completedAt() const { return m_completedAt; }
    void setCompletedAt(const std::optional<Platform::Date> &completedAt);
    std::optional<Platform::Date> deletedAt() const { return m_deletedAt; }
    void setDeletedAt(const std::optional<Platform::Date> &deletedAt);
    std::optional<QString> createdBy() const { return m_createdBy; }
    void setCreatedBy(const std::optional<QString> &createdBy);
    std::optional<QString> userId() const { return m_userId; }
    void setUserId(const std::optional<QString> &userId);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    // The focus session the segment belongs to; none for a segment entered by hand.
    std::optional<QString> sessionId() const { return m_sessionId; }
    void setSessionId(const std::optional<QString> &sessionId);
    // The stored task or list id the segment is about.
    std::optional<FocusItemId> focusedItemId() const { return m_focusedItemId; }
    void setFocusedItemId(const std::optional<FocusItemId> &focusedItemId);
    // The resolved live task or list; never stored. Setting it (also to an equal item) sets
    // the stored id and title from it, or clears both.
    std::optional<FocusItem> focusedItem() const { return m_focusedItem; }
    void setFocusedItem(const std::optional<FocusItem> &focusedItem);
    // The focused item's title as last stored; kept when the item cannot be resolved.
    std::optional<QString> focusedTitle() const { return m_focusedTitle; }
    void setFocusedTitle(const std::optional<QString> &focusedTitle);

    // Copies every stored value of `other` (not the id, not the resolved item); only values
    // that differ notify.
    void updateFrom(const FocusSegment &other);
    // Equal id, start, end, focused item id and deletion time.
    bool isEqual(const FocusSegment &other) const;

    // The upsert of the segment's "focus_segments" row ("started_at" and "created_at" carry
    // the start; the focused item id goes to "focused_task_id" or "focused_list_id", the
    // other one is cleared).
    RowWrite rowValues() const;

    // The JSON form: "id", "createdAt", "completedAt", "focusedItem" ({"type", "id", "title"}),
    // "createdBy", "userId", "workspaceId", "sessionId" (each left out when absent) and
    // "deletedAt" (null when absent). Dates as `coder` writes them. The resolved item is not
    // written.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    // Reads that form: "createdAt" is required; a missing "id" gives a new upper-case UUID; a
    // focused item of another type than "task" or "list" gives no item id but keeps its title.
    static std::expected<std::unique_ptr<FocusSegment>, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                                      const Platform::JsonCoder &coder = {});

    // The type of a dragged or copied segment; its data is the JSON form with dates as seconds
    // since 2001.
    static const QString transferTypeIdentifier; // "com.brenvik.Vostrel.FocusSegment"
    QByteArray transferData() const;
    static std::expected<std::unique_ptr<FocusSegment>, Platform::JsonError> fromTransferData(const QByteArray &data);

    // Whole seconds from the start to the end, or to `now` while the segment runs; 0 when
    // that is below one second (also for an end before the start).
    qint64 durationInSeconds(const Platform::Date &now) const;

Q_SIGNALS:
    void createdAtChanged();
    void completedAtChanged();
    void deletedAtChanged();
    void focusedItemChanged();
    void focusedTitleChanged();
    void createdByChanged();
    void userIdChanged();
    void workspaceIdChanged();
    void sessionIdChanged();
    void focusedItemIdChanged();

private:
    QString m_id;
    Platform::Date m_createdAt;
    std::optional<Platform::Date> m_completedAt;
    std::optional<Platform::Date> m_deletedAt;
    std::optional<FocusItem> m_focusedItem;
    std::optional<QString> m_focusedTitle;
    std::optional<QString> m_createdBy;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_sessionId;
    std::optional<FocusItemId> m_focusedItemId;
};

// The free-function spellings of the segment's stored item and session id, for callers that
// still use them.
inline std::optional<FocusItemId> segmentFocusedItemId(const FocusSegment &segment)
{
    return segment.focusedItemId();
}
inline void setSegmentFocusedItemId(FocusSegment &segment, const std::optional<FocusItemId> &itemId)
{
    segment.setFocusedItemId(itemId);
}
inline std::optional<QString> segmentSessionId(const FocusSegment &segment)
{
    return segment.sessionId();
}
inline void setSegmentSessionId(FocusSegment &segment, const std::optional<QString> &sessionId)
{
    segment.setSessionId(sessionId);
}

} // namespace Vostrel
