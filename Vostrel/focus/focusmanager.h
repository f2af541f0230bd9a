#pragma once

#include "platform/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace Vostrel {

class DataManager;
class FocusSession;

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
    // Points the focused item of the session's last segment at the cached task or list its
    // stored id names; clears it when the segment names none.
    void refreshSessionFocusedItem(FocusSession &session);
    // Ends the running session: its focused time is saved through the data manager, then the
    // session is forgotten.
    void endSession();
    // endSession when the running session's focused item (that of its last segment) has this id.
    void endSessionIfFocusedOn(const QString &id);

Q_SIGNALS:
    void currentSessionChanged();
    void tick();
    // The tick started or stopped.
    void timerChanged();
    // Emitted by refreshSessionFocusedItem, with the session it refreshed.
    void sessionFocusedItemRefreshed(FocusSession *session);

private:
    void scheduleTick();

    QPointer<DataManager> m_dataManager;
    std::unique_ptr<FocusSession> m_currentSession;
    Platform::TimerHandle m_timer;
};

} // namespace Vostrel
