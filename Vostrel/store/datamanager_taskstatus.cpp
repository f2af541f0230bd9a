// Task status changes of the data manager: the closing queue, its commit with the undo of a
// closing batch, and the roll-over of repeating tasks.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskorderkeys.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/undoactionname.h"
#include "Vostrel/values/rank.h"
#include "platform/analytics.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <algorithm>

namespace Vostrel {

namespace {

const QString completeUndoName = QStringLiteral("Complete Task(s)");
const QString cancelUndoName = QStringLiteral("Cancel Task(s)");
const QString undoCloseName = QStringLiteral("Undo Close Task(s)");

StatusCategory effectiveCategory(const Task &task)
{
    if (const Status *pending = task.pendingStatus())
        return pending->category();
    return task.statusCategory();
}

// Having `category`; for done, a cancelled task counts as done too.
bool hasCategory(const Task &task, StatusCategory category)
{
    const StatusCategory effective = effectiveCategory(task);
    return effective == category || (category == StatusCategory::done && effective == StatusCategory::cancelled);
}

QString categoryDisplayName(StatusCategory category)
{
    switch (category) {
    case StatusCategory::notStarted: return QStringLiteral("Not Started");
    case StatusCategory::active: return QStringLiteral("Active");
    case StatusCategory::review: return QStringLiteral("Review");
    case StatusCategory::done: return QStringLiteral("Done");
    case StatusCategory::cancelled: return QStringLiteral("Cancelled");
    }
    return {};
}

QList<Task *> withPendingStatus(const QList<Task *> &tasks)
{
    QList<Task *> result;
    for (Task *task : tasks) {
        if (task && task->pendingStatus())
            result.append(task);
    }
    return result;
}

// The tasks without nulls and repeats, in their order (the callers hand sets over as lists).
QList<Task *> nonNull(const QList<Task *> &tasks)
{
    QList<Task *> result;
    result.reserve(tasks.size());
    QSet<const Task *> seen;
    seen.reserve(tasks.size());
    for (Task *task : tasks) {
        if (task && !seen.contains(task)) {
            seen.insert(task);
            result.append(task);
        }
    }
    return result;
}

// The common status of the tasks: the effective status (pending, else stored) of the first
// when every task has one with the same id.
Status *commonStatus(const QList<Task *> &tasks)
{
    Status *common = nullptr;
    for (const Task *task : tasks) {
        Status *effective = task->pendingStatus() ? task->pendingStatus() : task->status();
        if (!effective)
            return nullptr;
        if (!common)
            common = effective;
        else if (common->id() != effective->id())
            return nullptr;
    }
    return common;
}

} // namespace

// --- collaborators

ToastManager *DataManager::toastManager() const
{
    return m_toastManager.data();
}

void DataManager::setToastManager(ToastManager *manager)
{
    if (m_toastManager == manager)
        return;
    m_toastManager = manager;
    Q_EMIT toastManagerChanged();
}

SoundManager &DataManager::soundManager() const
{
    return m_soundManager ? *m_soundManager : SoundManager::shared();
}

void DataManager::setSoundManager(SoundManager *manager)
{
    m_soundManager = manager;
}

void DataManager::playSound(const QString &name, int lowest, int highest)
{
    soundManager().playVariation(name, lowest, highest);
}

void DataManager::showToast(const std::optional<ToastType> &toast)
{
    if (ToastManager *toasts = toastManager())
        toasts->setToast(toast);
}

void DataManager::trackStatusChange(const Task &task, StatusCategory category)
{
    const StatusCategory current = task.statusCategory();
    if (current == category)
        return;
    Platform::Analytics::shared().record(QStringLiteral("Task Status Changed"),
                                        {{QStringLiteral("from"), categoryDisplayName(current)},
                                         {QStringLiteral("to"), categoryDisplayName(category)}});
}

// --- entry points

void DataManager::setStatusCategory(StatusCategory category, const QList<Task *> &given, bool playsSound)
{
    Status *status = defaultStatus(category);
    if (!status)
        return;
    const QList<Task *> tasks = nonNull(given);
    revertPendingStatuses(withPendingStatus(tasks));
    QList<Task *> kept;
    for (Task *task : tasks) {
        if (task->statusCategory() != category)
            kept.append(task);
    }
    applyStatusChange(*status, kept, playsSound);
}

void DataManager::toggleStatusCategory(StatusCategory category, const QList<Task *> &given, bool playsSound)
{
    const QList<Task *> tasks = nonNull(given);
    const bool everyTaskHasIt = std::all_of(tasks.cbegin(), tasks.cend(),
                                            [category](const Task *task) { return hasCategory(*task, category); });
    if (!everyTaskHasIt) {
        setStatusCategory(category, tasks, playsSound);
        return;
    }
    const QList<Task *> pending = withPendingStatus(tasks);
    QList<Task *> others;
    for (Task *task : tasks) {
        if (!pending.contains(task))
            others.append(task);
    }
    revertPendingStatuses(pending);
    setStatusCategory(StatusCategory::notStarted, others, true);
    if (category == StatusCategory::done) {
        showToast(std::nullopt);
        if (playsSound)
            playSound(QStringLiteral("undo_completion"), 1, 2);
    }
}

void DataManager::chooseStatus(Status &status, const QList<Task *> &given)
{
    const QList<Task *> tasks = nonNull(given);
    const StatusCategory category = status.category();
    const Status *categoryDefault = defaultStatus(category);
    const bool isDefault = category != StatusCategory::notStarted && categoryDefault
                           && categoryDefault->id() == status.id();
    const bool someDiffer = std::any_of(tasks.cbegin(), tasks.cend(),
                                        [category](const Task *task) { return effectiveCategory(*task) != category; });
    if (someDiffer) {
        if (isDefault)
            toggleStatusCategory(category, tasks, true);
        else
            setStatus(tasks, status);
        return;
    }
    const Status *common = commonStatus(tasks);
    if (common && common->id() == status.id() && isDefault)
        toggleStatusCategory(category, tasks, true);
    else
        setStatus(tasks, status);
}

void DataManager::setStatus(const QList<Task *> &given, Status &status)
{
    const QList<Task *> tasks = nonNull(given);
    revertPendingStatuses(withPendingStatus(tasks));
    QList<Task *> kept;
    for (Task *task : tasks) {
        if (!task->status() || task->status()->id() != status.id())
            kept.append(task);
    }
    applyStatusChange(status, kept, true);
}

void DataManager::setStatusWithoutDelay(const QList<Task *> &given, Status &status)
{
    const QList<Task *> tasks = nonNull(given);
    if (!status.isClosed()) {
        setStatus(tasks, status);
        return;
    }
    QList<Task *> open;
    QList<Task *> closed;
    for (Task *task : tasks)
        (isClosed(task->statusCategory()) ? closed : open).append(task);
    closeTasksNow(open, status);
    setStatus(closed, status);
}

void DataManager::closeTasksNow(const QList<Task *> &given, Status &status)
{
    QList<Task *> kept;
    for (Task *task : nonNull(given)) {
        if (!task->isActionable() || isClosed(task->statusCategory()))
            continue;
        // The flush finds waiting tasks by id in the cache; any other object would keep its
        // pending status for ever.
        if (m_tasks.value(task->id()) != task) {
            qCWarning(lcStore) << "not closing task" << task->id() << ": it is not the cached record";
            continue;
        }
        kept.append(task);
    }
    if (kept.isEmpty())
        return;
    changeClosingQueue([&](TaskClosingQueue &queue) {
        for (Task *task : std::as_const(kept))
            queue.enqueue(*task, status);
        queue.cancel();
    });
    flushClosingQueue();
    if (status.category() == StatusCategory::done)
        playSound(QStringLiteral("completion"), 1, 5);
}

void DataManager::queueClose(const QList<Task *> &given, Status &status)
{
    const QList<Task *> tasks = nonNull(given);
    if (tasks.isEmpty())
        return;
    changeClosingQueue([&](TaskClosingQueue &queue) {
        for (Task *task : tasks) {
            if (!task->isActionable())
                continue;
            if (m_tasks.value(task->id()) != task) {
                qCWarning(lcStore) << "not closing task" << task->id() << ": it is not the cached record";
                continue;
            }
            queue.enqueue(*task, status);
        }
    });
    scheduleClosingFlush();
}

void DataManager::scheduleClosingFlush()
{
    changeClosingQueue([this](TaskClosingQueue &queue) { queue.schedule(this, [this] { flushClosingQueue(); }); });
}

void DataManager::revertPendingStatuses(const QList<Task *> &given)
{
    const QList<Task *> tasks = nonNull(given);
    if (tasks.isEmpty())
        return;
    Status *notStarted = defaultStatus(StatusCategory::notStarted);
    updateTasksKeepingOrder(tasks, [this, notStarted](Task &task) { revertPendingStatus(task, notStarted); });
    if (!m_closingQueue.pendingIds.isEmpty()) {
        scheduleClosingFlush();
        return;
    }
    changeClosingQueue([](TaskClosingQueue &queue) { queue.cancel(); });
    showToast(std::nullopt);
}

void DataManager::revertPendingStatus(Task &task, Status *status)
{
    if (task.pendingStatus())
        task.setPendingStatus(nullptr);
    if (isClosed(task.statusCategory()) && status)
        task.setStatus(*status);
    if (m_closingQueue.pendingIds.contains(task.id()))
        changeClosingQueue([&task](TaskClosingQueue &queue) { queue.pendingIds.remove(task.id()); });
}

void DataManager::applyStatusChange(Status &status, const QList<Task *> &given, bool playsSound)
{
    const QList<Task *> tasks = nonNull(given);
    const StatusCategory category = status.category();
    if (!status.isClosed()) {
        updateTasksKeepingOrder(tasks, [this, &status, category](Task &task) {
            trackStatusChange(task, category);
            task.setStatus(status);
        });
        return;
    }
    QList<Task *> open;
    for (Task *task : tasks) {
        if (!isClosed(task->statusCategory())) {
            open.append(task);
            continue;
        }
        trackStatusChange(*task, category);
        task->setStatus(status);
    }
    queueClose(open, status);
    if (playsSound && category == StatusCategory::done && !open.isEmpty())
        playSound(QStringLiteral("completion"), 1, 5);
}

// --- committing the queue

void DataManager::flushClosingQueue()
{
    if (m_closingQueue.pendingIds.isEmpty())
        return;

    // Sorted, so that one queue always commits in the same order.
    QStringList ids = m_closingQueue.pendingIds.values();
    std::sort(ids.begin(), ids.end());
    QList<Task *> batch;
    for (const QString &id : std::as_const(ids)) {
        if (Task *task = m_tasks.value(id))
            batch.append(task);
    }

    QList<ClosedTask> closed;
    QList<RollOverRecord> rollOvers;
    int completed = 0;
    int cancelled = 0;
    for (Task *task : std::as_const(batch)) {
        Status *pending = task->pendingStatus();
        if (pending && !isClosed(task->statusCategory())) {
            trackStatusChange(*task, pending->category());
            ClosedTask entry{task->id(), pending, task->status()};
            if (task->recurrence()) {
                const Platform::Date occurrence = task->date().value_or(Platform::Date::now());
                const QList<Subtask> subtasks = task->subtasks();
                Task *copy = rollOverRecurringTask(*task, *pending);
                // Also without a copy the task moved on; its undo must still bring it back.
                closed.append(entry);
                rollOvers.append(RollOverRecord{task->id(), occurrence, subtasks,
                                                copy ? std::optional<QString>(copy->id()) : std::nullopt});
            } else {
                closed.append(entry);
                task->setStatus(*pending);
            }
            if (pending->category() == StatusCategory::cancelled)
                ++cancelled;
            else
                ++completed;
        }
        task->setPendingStatus(nullptr);
    }

    if (completed >= 1) {
        UserManager *users = userManager();
        const QString player = users && users->profile() ? users->profile()->fullName() : QStringLiteral("Player");
        showToast(ToastType::taskCompleted(completed, player));
    }
    if (completed + cancelled > 0) {
        Platform::UndoManager &manager = undo();
        manager.registerUndo(this, [this, closed, rollOvers] { undoClose(closed, rollOvers); });
        setUndoActionName(completed >= 1 ? completeUndoName : cancelUndoName, &manager);
    }
    changeClosingQueue([](TaskClosingQueue &queue) { queue.pendingIds.clear(); });
    endFocusOnClosedTasks(batch);
}

void DataManager::endFocusOnClosedTasks(const QList<Task *> &tasks)
{
    FocusManager *focus = focusManager();
    if (!focus)
        return;
    for (const Task *task : tasks) {
        if (task)
            focus->endSessionIfFocusedOn(task->id());
    }
}

// --- undo and redo of a closing batch

void DataManager::restorePreviousStatus(Task &task, const QHash<QString, ClosedTask> &closed)
{
    const auto entry = closed.constFind(task.id());
    if (entry == closed.cend())
        return;
    if (Status *previous = entry->previousStatus.data()) {
        task.setStatus(*previous);
        return;
    }
    // Closed from no status at all: undoing must still reopen it, or the undo does nothing.
    if (!task.closedAt())
        return;
    if (Status *notStarted = defaultStatus(StatusCategory::notStarted)) {
        task.setStatus(*notStarted);
        return;
    }
    task.linkStatus(nullptr);
    task.setStatusId(std::nullopt);
    task.setClosedAt(std::nullopt);
}

void DataManager::undoClose(const QList<ClosedTask> &closed, const QList<RollOverRecord> &rollOvers)
{
    QHash<QString, ClosedTask> byId;
    for (const ClosedTask &entry : closed)
        byId.insert(entry.id, entry);
    QSet<QString> rolled;
    for (const RollOverRecord &record : rollOvers)
        rolled.insert(record.id);

    QList<Task *> plain;
    for (const ClosedTask &entry : closed) {
        if (rolled.contains(entry.id))
            continue;
        if (Task *task = m_tasks.value(entry.id))
            plain.append(task);
    }
    updateTasksKeepingOrder(plain, [this, &byId](Task &task) { restorePreviousStatus(task, byId); });

    for (const RollOverRecord &record : rollOvers) {
        if (Task *task = m_tasks.value(record.id)) {
            task->setDate(record.occurrenceDate);
            task->setSubtasks(record.subtasks);
            const auto entry = byId.constFind(record.id);
            if (entry != byId.cend() && entry->previousStatus)
                task->setStatus(*entry->previousStatus);
        }
        // The copy goes without an undo step of its own: redoing the close makes a new one,
        // and restoring this one as well would record the occurrence twice.
        if (record.copyId && m_tasks.contains(*record.copyId))
            softDeleteTasks({m_tasks.value(*record.copyId)});
    }

    Platform::UndoManager &manager = undo();
    manager.registerUndo(this, [this, closed] { redoClose(closed); });
    setUndoActionName(undoCloseName, &manager);
}

void DataManager::redoClose(const QList<ClosedTask> &closed)
{
    for (const ClosedTask &entry : closed) {
        Task *task = m_tasks.value(entry.id);
        if (!task || !entry.status)
            continue;
        closeTasksNow({task}, *entry.status);
    }
}

// --- repeating tasks

Task *DataManager::rollOverRecurringTask(Task &task, Status &closingStatus)
{
    const std::optional<Recurrence> recurrence = task.recurrence();
    if (!recurrence)
        return nullptr;
    const Platform::Date now = Platform::Date::now();
    const Platform::Date occurrence = task.date().value_or(now);
    const Platform::Date next = recurrence->nextDateKeepingTime(occurrence, now);

    Task *copy = nullptr;
    const std::optional<QString> userId = signedInUserId();
    if (userId && m_tasks.size() <= maxCachedTasks) {
        undo().removeAllActions();
        const std::optional<QString> workspaceId = activeWorkspaceId();
        auto made = std::make_unique<Task>();
        made->setAutoSaveEnabled(false);
        made->setCreatedAt(now);
        made->setTitle(task.title());
        made->setNotes(task.notes());
        made->setList(task.list());
        if (!task.list())
            made->setListId(task.listId());
        made->setDuration(task.duration());
        made->setFocusedDuration(task.focusedDuration());
        made->setHasTime(task.hasTime());
        made->setLocation(task.location());
        made->setPriority(task.priority());
        made->setSubtasks(task.subtasks());
        made->setDate(occurrence);
        made->linkStatus(&closingStatus);
        made->setStatusId(closingStatus.id());
        made->setClosedAt(now);
        made->setRankInList(generateRank(now));
        made->setRankInDate(generateRank(now));
        made->setCreatedBy(userId);
        made->setWorkspaceId(workspaceId);
        made->setAutoSaveEnabled(true);
        made->setSectionId(std::nullopt);
        made->setRecurringTaskId(task.id());
        copy = cacheNewTask(std::move(made));
    }

    // The task keeps its place within the day it moves to.
    task.setDateKeepingRank(next);
    if (Status *notStarted = defaultStatus(StatusCategory::notStarted))
        task.setStatus(*notStarted);
    QList<Subtask> unchecked = task.subtasks();
    for (Subtask &subtask : unchecked)
        subtask.setIsCompleted(false);
    task.setSubtasks(unchecked);
    return copy;
}

// --- quitting

void DataManager::prepareForQuit()
{
    changeClosingQueue([](TaskClosingQueue &queue) { queue.cancel(); });
    flushClosingQueue();
    // Records hand their saves to the batch save manager from posted jobs; deliver those
    // now, or the statuses just applied would miss the last write.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    BatchSaveManager::shared().flushAndWait();
}

} // namespace Vostrel
