#pragma once

#include "Vostrel/focus/focusitem.h"
#include "platform/date.h"

#include <QtCore/QObject>
#include <QtCore/QString>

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
    // The resolved live task or list; never stored.
    std::optional<FocusItem> focusedItem() const { return m_focusedItem; }
    void setFocusedItem(const std::optional<FocusItem> &focusedItem);
    // The focused item's title as last stored; kept when the item cannot be resolved.
    std::optional<QString> focusedTitle() const { return m_focusedTitle; }
    void setFocusedTitle(const std::optional<QString> &focusedTitle);

    // Whole seconds from the start to the end, or to `now` while the segment runs; 0 when
    // that is below one second (also for an end before the start).
    qint64 durationInSeconds(const Platform::Date &now) const;

Q_SIGNALS:
    void createdAtChanged();
    void completedAtChanged();
    void deletedAtChanged();
    void focusedItemChanged();
    void focusedTitleChanged();

private:
    QString m_id;
    Platform::Date m_createdAt;
    std::optional<Platform::Date> m_completedAt;
    std::optional<Platform::Date> m_deletedAt;
    std::optional<FocusItem> m_focusedItem;
    std::optional<QString> m_focusedTitle;
};

} // namespace Vostrel
