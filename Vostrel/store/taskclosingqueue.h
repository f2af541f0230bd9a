#pragma once

#include "platform/clock.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace Vostrel {

class Status;
class Task;

// Tasks waiting for their chosen closing status, and the one timer that applies them. Each
// waiting task holds its status as pendingStatus(), which rows and the status toggle already
// take as its status. A burst of closings is applied together, one second after the last.
//
// Rules its holder (the data manager) keeps: an id is in pendingIds exactly while its task
// has a pending status given through the queue; at most one timer runs; applying empties
// pendingIds. Main thread only.
struct TaskClosingQueue
{
    static constexpr std::chrono::milliseconds delay{1000};

    // The timer that will apply the waiting statuses. It stays stored after it has fired
    // or was cancelled, until the next schedule replaces it.
    std::optional<Platform::TimerHandle> pendingClose;
    QSet<QString> pendingIds;

    // Gives `task` its pending status and marks it waiting.
    void enqueue(Task &task, Status &status);
    // Clears the pending status of `task` and stops it waiting.
    void takeOut(Task &task);
    // Cancels the running timer, if any; a finished one is left as it is.
    void cancel();
    // Cancels the running timer and starts a new one that runs `apply` after `delay` on
    // the continuous clock, unless cancelled first or `context` is gone.
    void schedule(QObject *context, std::function<void()> apply);
    bool isTimerRunning() const { return pendingClose && pendingClose->isActive(); }
};

} // namespace Vostrel
