#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/settings.h"
#include "platform/undomanager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <algorithm>

namespace Vostrel {

namespace {

const QString preferredCalendarKey = QStringLiteral("preferredCalendarIdentifier");

// A record deleted by someone else must not stay behind as a dangling entry: one connection
// per record (a load makes 100,000 of them) takes it out and tells `changed`. Look under the
// id it was cached with first; scan only when that entry is another object.
template<typename Record, typename Changed>
void forgetOnDestruction(QObject *owner, QHash<QString, Record *> &cache, Record *record, Changed changed)
{
    const QString id = record->id();
    QObject::connect(record, &QObject::destroyed, owner, [&cache, record, id, changed] {
        if (const auto it = cache.find(id); it != cache.end() && it.value() == record) {
            cache.erase(it);
        } else {
            for (auto it = cache.begin(); it != cache.end();) {
                if (it.value() == record)
                    it = cache.erase(it);
                else
                    ++it;
            }
        }
        changed();
    });
}

// Takes `record` into `cache` unless its id is cached already; `added` tells which happened.
template<typename Record, typename Changed>
Record *addToCache(QObject *owner, QHash<QString, Record *> &cache, std::unique_ptr<Record> record, bool &added,
                   Changed changed)
{
    added = false;
    if (!record)
        return nullptr;
    if (Record *cached = cache.value(record->id()))
        return cached;
    Record *raw = record.release();
    raw->setParent(owner);
    cache.insert(raw->id(), raw);
    forgetOnDestruction(owner, cache, raw, changed);
    added = true;
    return raw;
}

template<typename Record>
std::unique_ptr<Record> takeFromCache(QObject *owner, QHash<QString, Record *> &cache, const QString &id)
{
    Record *raw = cache.take(id);
    if (!raw)
        return nullptr;
    QObject::disconnect(raw, nullptr, owner, nullptr);
    raw->setParent(nullptr);
    return std::unique_ptr<Record>(raw);
}

} // namespace

DataManager::DataManager(QObject *parent) : QObject(parent)
{
    m_syncManager = new SyncManager(this);
    m_syncManager->setDataManager(this);
    // Through the setter, so that a missing setting stays missing and a present one is
    // written back as it was read.
    const QJsonValue stored = Platform::Settings::standard().value(preferredCalendarKey);
    setPreferredCalendarIdentifier(stored.isString() ? std::optional<QString>(stored.toString()) : std::nullopt);
}

DataManager::~DataManager()
{
    m_closingQueue.cancel();
    Platform::UndoManager::shared().removeAllActions(this);
    if (m_undoManager)
        static_cast<Platform::UndoManager *>(m_undoManager.data())->removeAllActions(this);
    // Children are deleted by ~QObject, after the caches are gone: stop listening first.
    const auto stopListening = [this](const auto &cache) {
        for (QObject *record : cache)
            disconnect(record, nullptr, this, nullptr);
    };
    stopListening(m_tasks);
    stopListening(m_statuses);
    stopListening(m_lists);
    stopListening(m_notes);
    stopListening(m_segments);
    stopListening(m_agents);
}

// --- managers

FocusManager *DataManager::focusManager() const
{
    return static_cast<FocusManager *>(m_focusManager.data());
}

void DataManager::setFocusManager(FocusManager *manager)
{
    if (m_focusManager == manager)
        return;
    m_focusManager = manager;
    Q_EMIT focusManagerChanged();
}

UserManager *DataManager::userManager() const
{
    return static_cast<UserManager *>(m_userManager.data());
}

void DataManager::setUserManager(UserManager *manager)
{
    if (m_userManager == manager)
        return;
    m_userManager = manager;
    Q_EMIT userManagerChanged();
}

WorkspaceManager *DataManager::workspaceManager() const
{
    return static_cast<WorkspaceManager *>(m_workspaceManager.data());
}

void DataManager::setWorkspaceManager(WorkspaceManager *manager)
{
    if (m_workspaceManager == manager)
        return;
    m_workspaceManager = manager;
    Q_EMIT workspaceManagerChanged();
}

FeatureManager *DataManager::featureManager() const
{
    return static_cast<FeatureManager *>(m_featureManager.data());
}

void DataManager::setFeatureManager(FeatureManager *manager)
{
    if (m_featureManager == manager)
        return;
    m_featureManager = manager;
    Q_EMIT featureManagerChanged();
}

Platform::UndoManager *DataManager::undoManager() const
{
    return static_cast<Platform::UndoManager *>(m_undoManager.data());
}

void DataManager::setUndoManager(Platform::UndoManager *manager)
{
    if (m_undoManager == manager)
        return;
    m_undoManager = manager;
    Q_EMIT undoManagerChanged();
}

// --- flags and calendar selection

void DataManager::setIsUserCacheLoaded(bool loaded)
{
    if (m_isUserCacheLoaded == loaded)
        return;
    m_isUserCacheLoaded = loaded;
    Q_EMIT isUserCacheLoadedChanged();
    // The user's workspaces are known now: without an active one nothing else will load.
    if (loaded)
        markNothingToLoad();
}

void DataManager::markNothingToLoad()
{
    const UserManager *users = userManager();
    const WorkspaceManager *workspaces = workspaceManager();
    // A signed-in user's workspaces are still on their way, or the active one will load.
    if (users && users->authUser() && (!m_isUserCacheLoaded || (workspaces && workspaces->activeWorkspace())))
        return;
    setIsWorkspaceCacheLoaded(true);
    setHasCompletedFirstLoad(true);
}

void DataManager::setIsWorkspaceCacheLoaded(bool loaded)
{
    if (m_isWorkspaceCacheLoaded == loaded)
        return;
    m_isWorkspaceCacheLoaded = loaded;
    Q_EMIT isWorkspaceCacheLoadedChanged();
}

void DataManager::setHasCompletedFirstLoad(bool completed)
{
    if (m_hasCompletedFirstLoad == completed)
        return;
    m_hasCompletedFirstLoad = completed;
    Q_EMIT hasCompletedFirstLoadChanged();
}

void DataManager::setPreferredCalendarIdentifier(const std::optional<QString> &identifier)
{
    const bool changed = m_preferredCalendarIdentifier != identifier;
    m_preferredCalendarIdentifier = identifier;
    // The setting follows every assignment, changed or not.
    if (identifier)
        Platform::Settings::standard().setValue(preferredCalendarKey, *identifier);
    else
        Platform::Settings::standard().remove(preferredCalendarKey);
    if (changed)
        Q_EMIT preferredCalendarIdentifierChanged();
}

void DataManager::setCalendarStoreRevision(qint64 revision)
{
    if (m_calendarStoreRevision == revision)
        return;
    m_calendarStoreRevision = revision;
    Q_EMIT calendarStoreRevisionChanged();
}

// --- caches

DataManager::CacheChangeScope::CacheChangeScope(DataManager &manager) : m_manager(manager)
{
    ++m_manager.m_cacheScopeDepth;
}

DataManager::CacheChangeScope::~CacheChangeScope()
{
    if (--m_manager.m_cacheScopeDepth > 0)
        return;
    const unsigned bits = std::exchange(m_manager.m_pendingCacheChanges, 0u);
    m_manager.emitCacheChanges(bits);
}

void DataManager::cacheChanged(unsigned bit)
{
    if (m_cacheScopeDepth > 0) {
        m_pendingCacheChanges |= bit;
        return;
    }
    emitCacheChanges(bit);
}

void DataManager::emitCacheChanges(unsigned bits)
{
    if (bits & tasksBit)
        Q_EMIT allTasksChanged();
    if (bits & listsBit)
        Q_EMIT allListsChanged();
    if (bits & statusesBit)
        Q_EMIT allStatusesChanged();
    if (bits & notesBit)
        Q_EMIT allNotesChanged();
    if (bits & segmentsBit)
        Q_EMIT allSegmentsChanged();
    if (bits & agentsBit)
        Q_EMIT allAgentsChanged();
}

#define VOSTREL_CACHE_OPERATIONS(Type, add, get, take, cache, bit)                         \
    Type *DataManager::add(std::unique_ptr<Type> record)                                   \
    {                                                                                      \
        bool added = false;                                                                \
        Type *cached = addToCache(this, cache, std::move(record), added,                   \
                                  [this] { cacheChanged(bit); });                          \
        if (added)                                                                         \
            cacheChanged(bit);                                                             \
        return cached;                                                                     \
    }                                                                                      \
    Type *DataManager::get(const QString &id) const                                        \
    {                                                                                      \
        return cache.value(id);                                                            \
    }                                                                                      \
    std::unique_ptr<Type> DataManager::take(const QString &id)                             \
    {                                                                                      \
        std::unique_ptr<Type> taken = takeFromCache(this, cache, id);                      \
        if (taken)                                                                         \
            cacheChanged(bit);                                                             \
        return taken;                                                                      \
    }

VOSTREL_CACHE_OPERATIONS(Task, addTask, task, takeTask, m_tasks, tasksBit)
VOSTREL_CACHE_OPERATIONS(Status, addStatus, status, takeStatus, m_statuses, statusesBit)
VOSTREL_CACHE_OPERATIONS(List, addList, list, takeList, m_lists, listsBit)
VOSTREL_CACHE_OPERATIONS(Note, addNote, note, takeNote, m_notes, notesBit)
VOSTREL_CACHE_OPERATIONS(FocusSegment, addSegment, segment, takeSegment, m_segments, segmentsBit)
VOSTREL_CACHE_OPERATIONS(Agent, addAgent, agent, takeAgent, m_agents, agentsBit)

#undef VOSTREL_CACHE_OPERATIONS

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

Workspace *DataManager::currentWorkspace() const
{
    return m_currentWorkspace;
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

} // namespace Vostrel

namespace Vostrel {

// --- store queries

QList<Task *> DataManager::tasksForList(const QString &listId) const
{
    QList<Task *> result;
    for (Task *task : m_tasks) {
        if (task->listId() == listId && !task->deletedAt())
            result.append(task);
    }
    std::sort(result.begin(), result.end(), [](const Task *a, const Task *b) {
        if (a->rankInList() != b->rankInList())
            return a->rankInList() < b->rankInList();
        return a->id() < b->id();
    });
    return result;
}

QList<Task *> DataManager::tasksInLists(const QList<List *> &lists) const
{
    QList<Task *> result;
    for (const List *list : lists) {
        if (list)
            result.append(tasksForList(list->id()));
    }
    return result;
}

namespace {

void sortByRank(QList<List *> &lists)
{
    std::sort(lists.begin(), lists.end(), [](const List *a, const List *b) {
        if (a->rank() != b->rank())
            return a->rank() < b->rank();
        return a->id() < b->id();
    });
}

} // namespace

QList<List *> DataManager::rootLists() const
{
    QList<List *> roots;
    for (List *list : m_lists) {
        if (!list->parentId() && !list->archivedAt())
            roots.append(list);
    }
    sortByRank(roots);
    return roots;
}

QList<List *> DataManager::childLists(const List &parent) const
{
    QList<List *> children;
    for (List *list : m_lists) {
        if (list->parentId() == parent.id() && !list->archivedAt())
            children.append(list);
    }
    sortByRank(children);
    return children;
}

QList<List *> DataManager::lists() const
{
    // Group the children once, so the outline costs one pass over the cache, and stop at
    // lists already placed: a parent cycle in stored rows must not recurse for ever.
    QHash<QString, QList<List *>> children;
    for (List *list : m_lists) {
        if (list->parentId() && !list->archivedAt())
            children[*list->parentId()].append(list);
    }
    for (QList<List *> &group : children)
        sortByRank(group);

    QList<List *> outline;
    QSet<const List *> placed;
    std::function<void(List *)> visit = [&](List *list) {
        if (placed.contains(list))
            return;
        placed.insert(list);
        outline.append(list);
        for (List *child : children.value(list->id()))
            visit(child);
    };
    for (List *root : rootLists())
        visit(root);
    return outline;
}

bool DataManager::isListArchived(const List &list) const
{
    QSet<QString> visited;
    const List *current = &list;
    while (current) {
        if (current->archivedAt())
            return true;
        if (!current->parentId() || visited.contains(current->id()))
            return false;
        visited.insert(current->id());
        current = m_lists.value(*current->parentId());
    }
    return false;
}

QList<Agent *> DataManager::agents() const
{
    QList<Agent *> result;
    for (Agent *agent : m_agents) {
        if (!agent->archivedAt())
            result.append(agent);
    }
    std::sort(result.begin(), result.end(), [](const Agent *a, const Agent *b) {
        if (a->rank() != b->rank())
            return a->rank() < b->rank();
        return a->id() < b->id();
    });
    return result;
}

} // namespace Vostrel
