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
#include "Vostrel/values/rank.h"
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

} // namespace Vostrel
