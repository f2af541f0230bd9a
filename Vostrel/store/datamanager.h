#pragma once

#include "Vostrel/records/statuscategory.h"
#include "Vostrel/store/taskclosingqueue.h"
#include "platform/date.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace Vostrel {

class Status;
class Task;
class Workspace;

// The application's record caches and the operations around them. One object per id:
// records added here are owned by the manager (as QObject children) and shared by every
// view. Main thread only.
class DataManager : public QObject
{
    Q_OBJECT
public:
    static const QString completeUndoName; // "Complete Task(s)"
    static const QString cancelUndoName;   // "Cancel Task(s)"

    explicit DataManager(QObject *parent = nullptr);
    ~DataManager() override;

    // --- caches

    // Takes `task` into the cache and returns the cached object. When a task with that id is
    // already cached, that object stays and `task` is dropped.
    Task *addTask(std::unique_ptr<Task> task);
    Task *task(const QString &id) const;
    QList<Task *> tasks() const { return m_tasks.values(); }
    // Hands a cached task back to the caller; null when none has that id.
    std::unique_ptr<Task> takeTask(const QString &id);

    Status *addStatus(std::unique_ptr<Status> status);
    Status *status(const QString &id) const;
    QList<Status *> statuses() const { return m_statuses.values(); }
    // The cached statuses that are not deleted, in listing order (category, rank, id).
    QList<Status *> sortedStatuses() const;

    // The active workspace (owned by the workspace manager) and the signed-in user.
    Workspace *currentWorkspace() const { return m_currentWorkspace; }
    void setCurrentWorkspace(Workspace *workspace);
    std::optional<QString> currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(const std::optional<QString> &userId);

    // The status of `category` marked as default, first in listing order; null when none.
    Status *defaultStatus(StatusCategory category) const;
    // The signed-in user's id in lower case when the active workspace has more than one
    // member; none otherwise. Callers pass it to TaskAssignment::assign.
    std::optional<QString> currentUserAssigneeId() const;

    // --- the closing queue

    const TaskClosingQueue &closingQueue() const { return m_closingQueue; }

    // Queues `tasks` to take `status` one second after the last queued closing. A repeating
    // task dated after today is skipped.
    void closeTasksLater(const QList<Task *> &tasks, Status &status);
    // Queues `tasks` (skipping closed ones and repeating tasks dated after today) and applies
    // the whole queue at once. Asks for the completion sound when `status` is a done status.
    void closeTasksNow(const QList<Task *> &tasks, Status &status);
    // Gives every waiting task that is still open its pending status, clears the pending
    // statuses and empties the queue, as one undoable step ("Complete Task(s)" when a task
    // was completed, else "Cancel Task(s)"). Asks for the completion toast when a task was
    // completed. Nothing happens when no task waits.
    void applyClosingQueue();
    // Run before `tasks` get another status: they stop waiting, and a task that is already
    // closed goes back to the default not-started status. The timer restarts when others
    // still wait; otherwise it is cancelled and the toast is hidden.
    void takeOutOfClosingQueue(const QList<Task *> &tasks);

    // At quit: the waiting closings are applied before the last saves are written, so no
    // closing that the user saw is lost. Cancels the timer, applies the queue, then writes
    // everything pending and waits for it.
    void prepareForQuit();

Q_SIGNALS:
    void closingQueueChanged();
    // The toast that confirms completed tasks, with their ids; and its dismissal.
    void completionToastRequested(const QStringList &completedTaskIds);
    void completionToastHidden();
    void completionSoundRequested();

private:
    struct StatusSnapshot
    {
        QPointer<Task> task;
        QPointer<Status> status;
        std::optional<QString> statusId;
        std::optional<Platform::Date> closedAt;
        QString rankInList;
        QString rankInDate;
    };
    static StatusSnapshot snapshot(Task &task);
    static void restore(const StatusSnapshot &snapshot);
    // Registers an undo step that restores `before`; undoing it registers the way back.
    void registerStatusUndo(const QList<StatusSnapshot> &before, const QString &name);

    void scheduleClosingQueue();
    template<typename Change>
    void changeClosingQueue(Change &&change);

    QHash<QString, Task *> m_tasks;
    QHash<QString, Status *> m_statuses;
    QPointer<Workspace> m_currentWorkspace;
    std::optional<QString> m_currentUserId;
    TaskClosingQueue m_closingQueue;
};

} // namespace Vostrel
