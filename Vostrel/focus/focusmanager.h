#pragma once

#include "platform/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace Vostrel {

class DataManager;
class FocusItem;
class FocusSession;
class Task;

// Holds the running or paused focus session and its one-second tick. Main thread only.
class FocusManager : public QObject
{
    Q_OBJECT
public:
    explicit FocusManager(QObject *parent = nullptr);
    ~FocusManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *dataManager);

    // The current session, owned by the manager; null when none.
    FocusSession *currentSession() const { return m_currentSession.get(); }
    void setCurrentSession(std::unique_ptr<FocusSession> session);

    // True while the one-second tick is scheduled.
    bool isTimerRunning() const { return m_timer.isActive(); }
    // Starts the tick (again); each tick emits tick() and schedules the next.
    void startTimer();
    // Cancels the tick and drops it; the session stays (a paused session needs no tick).
    void stopTimer();
    // Cancels the tick, drops it and forgets the current session.
    void clearSession();
    // Ends the current session: its running segment ends now (at the timer's end when that came
    // first), its focused time is saved through the data manager, the "focus_end" sound plays
    // when sound effects are on, and the session is cleared. Nothing without a session.
    void endSession();
    // Focus on `task`: a running session without a focused item takes it on its running
    // segment; otherwise a new session for the task is asked for (focusRequested), with
    // `duration` as its length when given.
    void focus(Task &task, std::optional<std::chrono::seconds> duration);
    // Focus on `item`: a running session without a focused item takes it on its running
    // segment; otherwise any session ends and a new one starts on the item, timed for
    // `duration` seconds when given, a stopwatch without.
    void focus(const FocusItem &item, std::optional<double> duration = std::nullopt);
    // endSession when the running session's focused item (that of its last segment) has this id.
    void endSessionIfFocusedOn(const QString &id);

    // Points the focused item of the session's last segment at the cached task or list its
    // stored id names; clears it when the segment names none.
    void refreshSessionFocusedItem(FocusSession &session);

Q_SIGNALS:
    void currentSessionChanged();
    void tick();
    // The tick started or stopped.
    void timerChanged();
    // Emitted by refreshSessionFocusedItem, with the session it refreshed.
    void sessionFocusedItemRefreshed(FocusSession *session);
    // A session for `task` should start (the session starter listens).
    void focusRequested(Task *task, std::optional<std::chrono::seconds> duration);
    void sessionEnded();

private:
    void scheduleTick();

    QPointer<DataManager> m_dataManager;
    std::unique_ptr<FocusSession> m_currentSession;
    Platform::TimerHandle m_timer;
};

} // namespace Vostrel
