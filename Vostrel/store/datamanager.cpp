#include "Vostrel/store/datamanager.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <algorithm>

namespace Vostrel {

namespace {

template<typename Record>
void forgetOnDestruction(QObject *owner, QHash<QString, Record *> &cache, Record *record)
{
    // A record deleted by someone else must not stay behind as a dangling entry.
    QObject::connect(record, &QObject::destroyed, owner, [&cache, record] {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it.value() == record)
                it = cache.erase(it);
            else
                ++it;
        }
    });
}

} // namespace

const QString DataManager::completeUndoName = QStringLiteral("Complete Task(s)");
const QString DataManager::cancelUndoName = QStringLiteral("Cancel Task(s)");

DataManager::DataManager(QObject *parent) : QObject(parent) {}

DataManager::~DataManager()
{
    m_closingQueue.cancel();
    Platform::UndoManager::shared().removeAllActions(this);
    // Children are deleted by ~QObject, after the caches are gone: stop listening first.
    for (Task *task : std::as_const(m_tasks))
        disconnect(task, nullptr, this, nullptr);
    for (Status *status : std::as_const(m_statuses))
        disconnect(status, nullptr, this, nullptr);
}

Task *DataManager::addTask(std::unique_ptr<Task> task)
{
    if (!task)
        return nullptr;
    if (Task *cached = m_tasks.value(task->id()))
        return cached;
    Task *raw = task.release();
    raw->setParent(this);
    m_tasks.insert(raw->id(), raw);
    forgetOnDestruction(this, m_tasks, raw);
    return raw;
}

Task *DataManager::task(const QString &id) const
{
    return m_tasks.value(id);
}

std::unique_ptr<Task> DataManager::takeTask(const QString &id)
{
    Task *raw = m_tasks.take(id);
    if (!raw)
        return nullptr;
    disconnect(raw, nullptr, this, nullptr);
    raw->setParent(nullptr);
    return std::unique_ptr<Task>(raw);
}

Status *DataManager::addStatus(std::unique_ptr<Status> status)
{
    if (!status)
        return nullptr;
    if (Status *cached = m_statuses.value(status->id()))
        return cached;
    Status *raw = status.release();
    raw->setParent(this);
    m_statuses.insert(raw->id(), raw);
    forgetOnDestruction(this, m_statuses, raw);
    return raw;
}

Status *DataManager::status(const QString &id) const
{
    return m_statuses.value(id);
}

QList<Status *> DataManager::sortedStatuses() const
{
    QList<Status *> sorted;
    for (Status *status : m_statuses) {
        if (!status->deletedAt())
            sorted.append(status);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Status *a, const Status *b) { return Status::sortsBefore(*a, *b); });
    return sorted;
}

void DataManager::setCurrentWorkspace(Workspace *workspace)
{
    m_currentWorkspace = workspace;
}

void DataManager::setCurrentUserId(const std::optional<QString> &userId)
{
    m_currentUserId = userId;
}

Status *DataManager::defaultStatus(StatusCategory category) const
{
    const QList<Status *> sorted = sortedStatuses();
    const auto found = std::find_if(sorted.begin(), sorted.end(), [category](const Status *status) {
        return status->category() == category && status->isDefault();
    });
    return found == sorted.end() ? nullptr : *found;
}

std::optional<QString> DataManager::currentUserAssigneeId() const
{
    // In a workspace of one there is nobody else to tell apart, so nobody is named.
    if (!m_currentUserId || !m_currentWorkspace || m_currentWorkspace->members().size() <= 1)
        return std::nullopt;
    return m_currentUserId->toLower();
}

template<typename Change>
void DataManager::changeClosingQueue(Change &&change)
{
    change(m_closingQueue);
    Q_EMIT closingQueueChanged();
}

void DataManager::scheduleClosingQueue()
{
    changeClosingQueue([this](TaskClosingQueue &queue) {
        queue.schedule(this, [this] { applyClosingQueue(); });
    });
}

void DataManager::closeTasksLater(const QList<Task *> &tasks, Status &status)
{
    changeClosingQueue([&](TaskClosingQueue &queue) {
        for (Task *task : tasks) {
            if (!task || !task->isActionable())
                continue;
            // Applying finds waiting tasks by id in the cache; any other object would keep
            // its pending status for ever.
            if (m_tasks.value(task->id()) != task) {
                qCWarning(lcStore) << "not closing task" << task->id() << ": it is not the cached record";
                continue;
            }
            queue.enqueue(*task, status);
        }
    });
    scheduleClosingQueue();
}

void DataManager::closeTasksNow(const QList<Task *> &tasks, Status &status)
{
    changeClosingQueue([&](TaskClosingQueue &queue) {
        for (Task *task : tasks) {
            if (!task || task->closedAt() || !task->isActionable())
                continue;
            if (m_tasks.value(task->id()) != task) {
                qCWarning(lcStore) << "not closing task" << task->id() << ": it is not the cached record";
                continue;
            }
            queue.enqueue(*task, status);
        }
        queue.cancel();
    });
    applyClosingQueue();
    if (status.category() == StatusCategory::done)
        Q_EMIT completionSoundRequested();
}

void DataManager::applyClosingQueue()
{
    if (m_closingQueue.pendingIds.isEmpty())
        return;

    QStringList ids = m_closingQueue.pendingIds.values();
    std::sort(ids.begin(), ids.end());
    QList<StatusSnapshot> before;
    QStringList completed;
    for (const QString &id : std::as_const(ids)) {
        Task *task = m_tasks.value(id);
        if (!task || !task->pendingStatus())
            continue;
        Status *pending = task->pendingStatus();
        if (!task->closedAt()) {
            before.append(snapshot(*task));
            task->setStatus(*pending);
            if (pending->category() == StatusCategory::done)
                completed.append(id);
        }
        task->setPendingStatus(nullptr);
    }

    registerStatusUndo(before, completed.isEmpty() ? cancelUndoName : completeUndoName);
    if (!completed.isEmpty())
        Q_EMIT completionToastRequested(completed);
    // The finished timer stays stored; the next schedule replaces it.
    changeClosingQueue([](TaskClosingQueue &queue) { queue.pendingIds.clear(); });
}

void DataManager::takeOutOfClosingQueue(const QList<Task *> &tasks)
{
    Status *notStarted = defaultStatus(StatusCategory::notStarted);
    changeClosingQueue([&](TaskClosingQueue &queue) {
        for (Task *task : tasks) {
            if (!task)
                continue;
            queue.takeOut(*task);
            if (task->closedAt() && notStarted)
                task->setStatus(*notStarted);
        }
    });
    if (!m_closingQueue.pendingIds.isEmpty()) {
        scheduleClosingQueue();
        return;
    }
    changeClosingQueue([](TaskClosingQueue &queue) { queue.cancel(); });
    Q_EMIT completionToastHidden();
}

void DataManager::prepareForQuit()
{
    changeClosingQueue([](TaskClosingQueue &queue) { queue.cancel(); });
    applyClosingQueue();
    // Records hand their saves to the batch save manager from posted jobs; deliver those
    // now, or the statuses just applied would miss the last write.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    BatchSaveManager::shared().flushAndWait();
}

DataManager::StatusSnapshot DataManager::snapshot(Task &task)
{
    return StatusSnapshot{&task,          task.status(),     task.statusId(),
                          task.closedAt(), task.rankInList(), task.rankInDate()};
}

void DataManager::restore(const StatusSnapshot &snapshot)
{
    Task *task = snapshot.task.data();
    if (!task)
        return;
    task->linkStatus(snapshot.status.data());
    task->setStatusId(snapshot.statusId);
    task->setClosedAt(snapshot.closedAt);
    task->setRankInList(snapshot.rankInList);
    task->setRankInDate(snapshot.rankInDate);
}

void DataManager::registerStatusUndo(const QList<StatusSnapshot> &before, const QString &name)
{
    Platform::UndoManager &undo = Platform::UndoManager::shared();
    undo.registerUndo(this, [this, before, name] {
        QList<StatusSnapshot> after;
        for (const StatusSnapshot &saved : before) {
            if (saved.task)
                after.append(snapshot(*saved.task));
        }
        for (const StatusSnapshot &saved : before)
            restore(saved);
        registerStatusUndo(after, name);
    });
    undo.setActionName(name);
}

} // namespace Vostrel
