#pragma once

#include "Vostrel/focus/focuserror.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focusitemid.h"
#include "platform/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

namespace Platform {
class Settings;
}

namespace Vostrel {

class DataManager;
class FeatureManager;
class FocusSegment;
class FocusSession;
class SoundManager;
class Task;

// Owns the one focus session that runs (or is paused) on this device for the signed-in user:
// starts, pauses, resumes and ends it, drives the one-second tick that elapsed-time views
// follow, ends a timed session when its time is up and remembers the last timer length and
// focused item between launches. Every stored change goes through the data manager; the
// session's row in "focus_sessions" lets the sync manager put it back after a restart.
//
// States: idle (no session), running (the last segment is open, the tick runs), paused (the
// last segment is closed, no tick). Main thread only; time comes from Platform::Clock, so tests
// drive the tick with a manual clock.
//
// Failures: an operation that could not store its change returns a FocusError and keeps the
// change in memory; a write that the database refuses later is reported by saveFailed.
class FocusManager : public QObject
{
    Q_OBJECT
public:
    // A chosen session length in seconds (fractions allowed, only whole seconds count); none
    // is an open-ended stopwatch.
    using Duration = std::optional<double>;

    static const QString showsFocusIslandKey;          // "showsFocusIsland"
    static const QString previousDurationKey;          // "PreviousDurationInSeconds"
    static const QString previousFocusedItemIdKey;     // "previousFocusedItemId"

    // Reads and keeps its settings in Platform::Settings::standard().
    explicit FocusManager(QObject *parent = nullptr);
    // Reads "showsFocusIsland", "PreviousDurationInSeconds" and "previousFocusedItemId" and
    // writes each back (or removes it when unreadable). `settings` must outlive the manager.
    explicit FocusManager(Platform::Settings &settings, QObject *parent = nullptr);
    ~FocusManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *dataManager);
    FeatureManager *featureManager() const;
    void setFeatureManager(FeatureManager *featureManager);
    // The sound effects; the shared one unless set.
    void setSoundManager(SoundManager *sounds);

    // The current session, owned by the manager; null when idle.
    FocusSession *currentSession() const { return m_currentSession.get(); }
    // Used by the sync manager when it restores a session; writes nothing.
    void setCurrentSession(std::unique_ptr<FocusSession> session);

    // --- the focus modal's selection and what is remembered of it
    Duration selectedDuration() const { return m_selectedDuration; }
    // Unless restoring, also remembers the length (whole seconds, none below one second).
    void setSelectedDuration(Duration duration);
    std::optional<FocusItem> selectedFocusItem() const { return m_selectedFocusItem; }
    // Unless restoring, also remembers the item's id.
    void setSelectedFocusItem(const std::optional<FocusItem> &item);
    bool isRestoringSelection() const { return m_isRestoringSelection; }
    std::optional<qint64> previousDurationInSeconds() const { return m_previousDurationInSeconds; }
    void setPreviousDurationInSeconds(std::optional<qint64> seconds); // kept under its key
    std::optional<FocusItemId> previousFocusedItemId() const { return m_previousFocusedItemId; }
    void setPreviousFocusedItemId(const std::optional<FocusItemId> &itemId); // kept under its key
    // Puts the remembered length and item back into the selection (without remembering them
    // again). A remembered task counts only while it is open and not in an archived list, a
    // list only while it is not archived.
    void restoreSelection();

    // The running session shows in the floating island (true) or in the tray menu (false).
    bool showsFocusIsland() const { return m_showsFocusIsland; }
    void setShowsFocusIsland(bool shows); // kept under its key on every assignment
    void toggleFocusIsland();

    // --- sessions
    // Starts a session (a timer when `duration` has at least one whole second, else a
    // stopwatch) on `item`, ending the current one first. Does nothing while time tracking is
    // off. The session is current even when it could not be stored (the error says why).
    std::expected<void, FocusError> startSession(Duration duration = std::nullopt,
                                                 const std::optional<FocusItem> &item = std::nullopt);
    // Closes the running segment now and stops the tick; nothing when paused or idle. Without
    // a data manager the segment still closes in memory and the error says it was not saved.
    std::expected<void, FocusError> pauseSession();
    // Appends a new running segment on the session's item and starts the tick; nothing when
    // running or idle, and nothing without a data manager (the error says so).
    std::expected<void, FocusError> resumeSession();
    // Ends the session: the running segment closes (at the timer's end when that came first),
    // the session row goes, and its segments stay recorded when they add up to a minute or
    // more. Without a data manager nothing can be recorded: the running segment closes, the
    // session stays (paused) so that its time is not lost, and the error says so.
    std::expected<void, FocusError> endSession();
    // A running or paused session without an item takes `item` on its last segment (keeping
    // its own length); otherwise a new session on `item` starts.
    std::expected<void, FocusError> focus(const FocusItem &item, Duration duration = std::nullopt);
    std::expected<void, FocusError> focus(Task &task, std::optional<std::chrono::seconds> duration);
    // Ends the session when its focused item (stored or resolved) has this record id.
    void endSessionIfFocusedOn(const QString &id);

    // --- the tick
    bool isTimerRunning() const { return m_timer.isActive(); }
    // Starts the one-second tick (again).
    void startTimer();
    // Cancels the tick; the session stays.
    void stopTimer();
    // One tick: a running session's tick count goes up by one; a timed session whose time is
    // used up ends. Nothing while paused or idle.
    void handleTick();
    // Cancels the tick and forgets the session; writes nothing (the sync manager found no row,
    // switched workspaces, or the user signed out).
    void clearSession();

    // Points the last segment at the cached task or list its stored id names (closed tasks and
    // archived lists too); clears it when the segment names none. An item of the same kind and
    // id stays as it is.
    void refreshSessionFocusedItem(FocusSession &session);

    // --- time tracking
    // True without a feature manager.
    bool isTimeTrackingEnabled() const;
    // Follows the time-tracking feature from now on: whenever it is off, the session ends.
    void observeTimeTracking();

Q_SIGNALS:
    void currentSessionChanged();
    void tick();
    // The tick started or stopped.
    void timerChanged();
    void selectedDurationChanged();
    void selectedFocusItemChanged();
    void showsFocusIslandChanged();
    void previousDurationInSecondsChanged();
    void previousFocusedItemIdChanged();
    // Emitted by refreshSessionFocusedItem, with the session it refreshed.
    void sessionFocusedItemRefreshed(FocusSession *session);
    void sessionEnded();
    // A write of the session's row or of one of its segments failed in the database; the
    // batch save manager keeps it and tries again.
    void saveFailed(const FocusError &error);

private:
    void readSettings();
    void scheduleTick();
    void playSound(const QString &name);
    // Reports a segment that the data manager could not store (no workspace).
    std::expected<void, FocusError> storeSegment(FocusSegment &segment);
    void watchWrites(const QString &id);
    void rowsWritten(const QStringList &ids, bool ok, const QString &error);

    QPointer<DataManager> m_dataManager;
    QPointer<FeatureManager> m_featureManager;
    QPointer<SoundManager> m_sounds;
    Platform::Settings *m_settings = nullptr;
    std::unique_ptr<FocusSession> m_currentSession;
    Platform::TimerHandle m_timer;
    bool m_isRestoringSelection = false;
    Duration m_selectedDuration;
    std::optional<FocusItem> m_selectedFocusItem;
    bool m_showsFocusIsland = true;
    std::optional<qint64> m_previousDurationInSeconds;
    std::optional<FocusItemId> m_previousFocusedItemId;
    bool m_observesTimeTracking = false;
    QSet<QString> m_pendingWrites; // rows of the session written and not yet confirmed
};

} // namespace Vostrel
