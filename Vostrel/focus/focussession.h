#pragma once

#include "Vostrel/focus/focusitem.h"
#include "platform/date.h"
#include "platform/jsoncoder.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class FocusSegment;

// One focus session of the signed-in user: the row of "focus_sessions" and the segments
// recorded in it. Segments are owned by the data manager's segment cache (or by whoever made
// them); the session only points at them, in the order they were made.
class FocusSession : public QObject
{
    Q_OBJECT
public:
    // `id` empty: a new random lower-case id.
    explicit FocusSession(const QString &id = {}, QObject *parent = nullptr);
    ~FocusSession() override;

    QString id() const { return m_id; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    std::optional<QString> userId() const { return m_userId; }
    void setUserId(const std::optional<QString> &userId);
    std::optional<Platform::Date> createdAt() const { return m_createdAt; }
    void setCreatedAt(const std::optional<Platform::Date> &createdAt);
    std::optional<Platform::Date> updatedAt() const { return m_updatedAt; }
    void setUpdatedAt(const std::optional<Platform::Date> &updatedAt);
    std::optional<Platform::Date> startedAt() const { return m_startedAt; }
    void setStartedAt(const std::optional<Platform::Date> &startedAt);
    // The length the user chose for a timed session; none for an open-ended one.
    std::optional<qint64> timerSeconds() const { return m_timerSeconds; }
    void setTimerSeconds(const std::optional<qint64> &timerSeconds);
    std::optional<QString> startedByDevice() const { return m_startedByDevice; }
    void setStartedByDevice(const std::optional<QString> &device);

    // In the order they were made; the last is the running (or last paused) one.
    QList<FocusSegment *> segments() const;
    void setSegments(const QList<FocusSegment *> &segments);
    // True without segments or when the last segment has ended.
    bool isPaused() const;
    // The focused item of the last segment.
    std::optional<FocusItem> focusedItem() const;

    // Raised by one on each tick of the focus manager while the session runs, so that views of
    // the elapsed time refresh; never stored.
    int tick() const { return m_tick; }
    void setTick(int tick);

    // Whole seconds summed over the segments, each counted as FocusSegment::durationInSeconds
    // (0 below one second), a running one up to `now`.
    qint64 focusedSeconds(const Platform::Date &now) const;
    // The end to record for `segment` when it is closed at `now`: `now` for an open-ended
    // session; for a timed one the earlier of `now` and the moment the timer ran out, that is
    // the segment's start plus what the other, completed segments left of the timer (at least
    // nothing). A segment that ran past the timer (a late tick, a sleeping computer) ends there.
    Platform::Date timerEndDate(const FocusSegment &segment, const Platform::Date &now) const;

    // The JSON form: "id", "createdAt", and "timerSeconds", "createdBy", "workspaceId",
    // "createdByDevice" when present; segments and the tick are not coded.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    // Every key is optional: no "id" gives a new upper-case UUID, no "createdAt" now.
    static std::expected<std::unique_ptr<FocusSession>, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                                      const Platform::JsonCoder &coder = {});

    // A row of "focus_sessions". A missing or unreadable id or a malformed date or number
    // fails with the column's error.
    static std::expected<std::unique_ptr<FocusSession>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void segmentsChanged();
    void workspaceIdChanged();
    void userIdChanged();
    void createdAtChanged();
    void updatedAtChanged();
    void startedAtChanged();
    void timerSecondsChanged();
    void startedByDeviceChanged();
    void tickChanged();

private:
    QString m_id;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_userId;
    std::optional<Platform::Date> m_createdAt;
    std::optional<Platform::Date> m_updatedAt;
    std::optional<Platform::Date> m_startedAt;
    std::optional<qint64> m_timerSeconds;
    std::optional<QString> m_startedByDevice;
    QList<QPointer<FocusSegment>> m_segments;
    int m_tick = 0;
};

} // namespace Vostrel
