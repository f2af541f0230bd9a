// Record operations of the data manager: the least forms that agent changes and the default
// content of a new workspace use.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/seededtasks.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/ui/rank.h"
#include "platform/undomanager.h"

#include <QtCore/QPointer>

namespace Vostrel {

namespace {

template<typename Record>
QList<QPointer<Record>> guarded(const QList<Record *> &records)
{
    QList<QPointer<Record>> result;
    for (Record *record : records) {
        if (record)
            result.append(record);
    }
    return result;
}

template<typename Record>
QList<Record *> alive(const QList<QPointer<Record>> &records)
{
    QList<Record *> result;
    for (const QPointer<Record> &record : records) {
        if (record)
            result.append(record.data());
    }
    return result;
}

} // namespace

Platform::UndoManager &DataManager::undo() const
{
    if (Platform::UndoManager *manager = undoManager())
        return *manager;
    return Platform::UndoManager::shared();
}

std::optional<QString> DataManager::signedInUserId() const
{
    UserManager *users = userManager();
    if (!users || !users->authUser())
        return std::nullopt;
    return users->authUser()->id.toLower();
}

std::optional<QString> DataManager::activeWorkspaceId() const
{
    WorkspaceManager *workspaces = workspaceManager();
    if (!workspaces || !workspaces->activeWorkspace())
        return std::nullopt;
    return workspaces->activeWorkspace()->id();
}

Task *DataManager::cacheNewTask(std::unique_ptr<Task> task)
{
    if (!task || m_tasks.contains(task->id()))
        return nullptr;
    Task *cached = addTask(std::move(task));
    BatchSaveManager::shared().save(cached);
    return cached;
}

void DataManager::deleteTasks(const QList<Task *> &tasks)
{
    const Platform::Date now = Platform::Date::now();
    QList<Task *> deleted;
    for (Task *task : tasks) {
        if (!task || m_tasks.value(task->id()) != task)
            continue;
        task->setDeletedAt(now);
        // Kept as a child, out of the cache, so that the undo can bring the same object back.
        std::unique_ptr<Task> taken = takeTask(task->id());
        taken.release()->setParent(this);
        deleted.append(task);
    }
    if (deleted.isEmpty())
        return;
    const auto kept = guarded(deleted);
    undo().registerUndo(this, [this, kept] { restoreTasks(alive(kept)); });
    undo().setActionName(QStringLiteral("Delete Task(s)"));
}

void DataManager::restoreTasks(const QList<Task *> &tasks)
{
    QList<Task *> restored;
    for (Task *task : tasks) {
        if (!task || m_tasks.contains(task->id()))
            continue;
        task->setDeletedAt(std::nullopt);
        task->setParent(nullptr);
        addTask(std::unique_ptr<Task>(task));
        linkTaskList(*task);
        linkTaskStatus(*task);
        restored.append(task);
    }
    if (restored.isEmpty())
        return;
    const auto kept = guarded(restored);
    undo().registerUndo(this, [this, kept] { deleteTasks(alive(kept)); });
    undo().setActionName(QStringLiteral("Restore Task(s)"));
}

void DataManager::setStatus(const QList<Task *> &tasks, Status &status)
{
    QList<Task *> moving;
    for (Task *task : tasks) {
        if (task && task->statusId() != status.id())
            moving.append(task);
    }
    if (moving.isEmpty())
        return;
    takeOutOfClosingQueue(moving);
    for (Task *task : std::as_const(moving)) {
        task->setPendingStatus(nullptr);
        task->setStatus(status);
    }
}

} // namespace Vostrel
