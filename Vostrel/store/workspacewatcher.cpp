// The workspace-level watcher of SyncManager: lists with sections, statuses, tasks with
// their activities and comments, focus segments, agents and notes of the active workspace.

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/records/taskactivity.h"
#include "Vostrel/records/taskagentactivity.h"
#include "Vostrel/records/taskcomment.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/activesession.h"
#include "Vostrel/store/agentwatcher.h"
#include "Vostrel/store/cachemerge.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "Vostrel/values/toasttype.h"
#include "NoteEditor/store/notestore.h"

#include <algorithm>

namespace Vostrel {

const QString SyncManager::listsStatement = QStringLiteral(
    "SELECT lists.*,\n"
    "    (\n"
    "        SELECT json_group_array(json_object(\n"
    "            'id', id,\n"
    "            'listId', list_id,\n"
    "            'workspaceId', workspace_id,\n"
    "            'title', title,\n"
    "            'rank', rank\n"
    "        ))\n"
    "        FROM (SELECT * FROM list_sections WHERE list_id = lists.id AND deleted_at IS NULL ORDER BY rank)\n"
    "    ) AS sections\n"
    "FROM lists\n"
    "WHERE workspace_id = ? AND deleted_at IS NULL");

const QString SyncManager::statusesStatement =
    QStringLiteral("SELECT * FROM statuses WHERE workspace_id = ? AND deleted_at IS NULL");
const QString SyncManager::tasksStatement =
    QStringLiteral("SELECT * FROM tasks WHERE workspace_id = ? AND deleted_at IS NULL");
const QString SyncManager::taskActivitiesStatement =
    QStringLiteral("SELECT * FROM task_activities WHERE workspace_id = ? ORDER BY created_at");
const QString SyncManager::taskCommentsStatement =
    QStringLiteral("SELECT * FROM task_comments WHERE workspace_id = ? ORDER BY created_at");
const QString SyncManager::focusSegmentsStatement =
    QStringLiteral("SELECT * FROM focus_segments WHERE workspace_id = ? AND deleted_at IS NULL");
const QString SyncManager::notesStatement =
    QStringLiteral("SELECT * FROM notes WHERE workspace_id = ? AND deleted_at IS NULL");

namespace {

// A record leaving a cache may still be on a caller's stack (a view reacting to the
// change); it goes at the next turn of the event loop.
template<typename Record>
void dropLater(std::unique_ptr<Record> record)
{
    if (record)
        record.release()->deleteLater();
}

template<typename Record, typename Add, typename Take>
CacheAccess<Record> managerCache(const QHash<QString, Record *> &all, Add add, Take take)
{
    return {[&all] { return all.keys(); },
            [&all](const QString &id) { return all.value(id, nullptr); },
            [take](const QString &id) { dropLater(take(id)); },
            [add](std::unique_ptr<Record> record) { add(std::move(record)); }};
}

// Copies the values of a fresh section or status into the cached one without queuing a
// save; only values that differ notify.
void refreshSection(ListSection &cached, const ListSection &fresh)
{
    const bool saving = cached.autoSaveEnabled();
    cached.setAutoSaveEnabled(false);
    cached.setTitle(fresh.title());
    cached.setRank(fresh.rank());
    cached.setAutoSaveEnabled(saving);
}

void refreshStatus(Status &cached, const Status &fresh)
{
    const bool saving = cached.autoSaveEnabled();
    cached.setAutoSaveEnabled(false);
    cached.setName(fresh.name());
    cached.setColor(fresh.color());
    cached.setRank(fresh.rank());
    cached.setAutoSaveEnabled(saving);
}

// Merges the sections a fresh list row carries into the cached list's sections, keeping the
// cached section objects, and leaves them in rank order.
void mergeSections(List &cached, std::vector<std::unique_ptr<ListSection>> fresh)
{
    QHash<QString, ListSection *> working;
    for (ListSection *section : cached.sections())
        working.insert(section->id(), section);
    std::vector<std::unique_ptr<ListSection>> adopted;
    CacheAccess<ListSection> access{
        [&working] { return working.keys(); },
        [&working](const QString &id) { return working.value(id, nullptr); },
        [&working](const QString &id) { working.remove(id); },
        [&working, &adopted](std::unique_ptr<ListSection> section) {
            working.insert(section->id(), section.get());
            adopted.push_back(std::move(section));
        }};
    mergeIntoCache(std::move(fresh), access, true, refreshSection);

    QList<ListSection *> sorted = working.values();
    std::sort(sorted.begin(), sorted.end(), [](const ListSection *a, const ListSection *b) {
        return a->rank() != b->rank() ? a->rank() < b->rank() : a->id() < b->id();
    });
    // The list adopts new sections and releases the ones left out.
    cached.setSections(sorted);
    for (auto &section : adopted)
        (void)section.release();
}

// Takes the section objects out of a fresh list so that they can outlive it.
std::vector<std::unique_ptr<ListSection>> takeSections(List &list)
{
    QObject holder;
    const QList<ListSection *> sections = list.sections();
    for (ListSection *section : sections)
        section->setParent(&holder);
    list.setSections({});
    std::vector<std::unique_ptr<ListSection>> taken;
    taken.reserve(size_t(sections.size()));
    for (ListSection *section : sections) {
        section->setParent(nullptr);
        taken.emplace_back(section);
    }
    return taken;
}

// The finished work of an outside agent as a local notification, posted after the handler
// has returned; the answer sound takes turns among its five variations.
void postFinishedNotification(AgentsManager *agents, const QString &title, const QString &body, const QString &taskId)
{
    if (!agents)
        return;
    static int variation = 0;
    variation = variation % 5 + 1;
    const QString sound = QStringLiteral("agent_answer_0%1").arg(variation);
    QPointer<AgentsManager> manager(agents);
    QMetaObject::invokeMethod(
        agents,
        [manager, title, body, sound, taskId] {
            if (manager)
                manager->postTaskNotification(title, body, sound, taskId);
        },
        Qt::QueuedConnection);
}

} // namespace

void SyncManager::watchWorkspace(const QString &workspaceId)
{
    replaceTask(m_workspaceTask, nullptr);
    DataManager *dm = m_dataManager;
    UserManager *users = dm ? dm->userManager() : nullptr;
    if (!users || !users->authUser())
        return;
    const QString userId = users->authUser()->id.toLower();
    FeatureManager *features = dm->featureManager();

    QPointer<SyncManager> self(this);
    QList<Loader> loaders;
    loaders << makeLoader(listsStatement, {workspaceId}, &List::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyLists(std::move(records), unread);
                          })
            << makeLoader(SyncManager::statusesStatement, {workspaceId}, &Status::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyStatuses(std::move(records), unread);
                          })
            << makeLoader(SyncManager::tasksStatement, {workspaceId}, &Task::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyTasks(std::move(records), unread);
                          })
            << makeLoader(SyncManager::taskActivitiesStatement, {workspaceId}, &TaskActivity::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyTaskActivities(std::move(records), unread);
                          })
            << makeLoader(SyncManager::taskCommentsStatement, {workspaceId}, &TaskComment::fromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyTaskComments(std::move(records), unread);
                          })
            << makeLoader(SyncManager::focusSegmentsStatement, {workspaceId}, &focusSegmentFromRow,
                          [self](auto records, const QSet<QString> &unread) {
                              if (self)
                                  self->applyFocusSegments(std::move(records), unread);
                          });
    if (features && features->isEnabled(Feature::agents)) {
        loaders << agentsLoader(workspaceId, userId) << groupConversationsLoader(workspaceId, userId)
                << routineRunsLoader(workspaceId);
    }
    if (features && features->isEnabled(Feature::notes)) {
        loaders << makeLoader(SyncManager::notesStatement, {workspaceId}, &Note::fromRow,
                              [self](auto records, const QSet<QString> &unread) {
                                  if (self)
                                      self->applyNotes(std::move(records), unread);
                              });
    }
    replaceTask(m_workspaceTask, watchLoaders(true, std::move(loaders), [self] {
                    if (!self)
                        return;
                    if (self->m_workspaceTask && self->m_workspaceTask->firstPassFailures() > 0)
                        self->reportWorkspaceLoadFailure();
                    self->markWorkspaceCacheLoaded();
                }));
    // Without a store nothing will load: say so and open the window on what there is.
    if (!m_workspaceTask) {
        reportWorkspaceLoadFailure();
        markWorkspaceCacheLoaded();
    }
}

void SyncManager::reportWorkspaceLoadFailure()
{
    DataManager *dm = m_dataManager;
    ToastManager *toasts = dm ? dm->toastManager() : nullptr;
    qCWarning(lcStore) << "the workspace could not be loaded in full";
    if (toasts)
        toasts->setToast(ToastType::failure(tr("Some of your data could not be loaded"),
                                            tr("Vostrel could not read part of its local store. Restart it to try again.")));
}

void SyncManager::applyLists(std::vector<std::unique_ptr<List>> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    // Sections travel apart from their list: the fresh list object may be dropped by the merge.
    QList<QString> order;
    std::unordered_map<QString, std::vector<std::unique_ptr<ListSection>>> sections;
    for (auto &record : records) {
        order.append(record->id());
        sections.insert_or_assign(record->id(), takeSections(*record));
    }
    QSet<QString> touched;
    {
        DataManager::CacheChangeScope scope(*dm);
        touched = mergeIntoCache(std::move(records),
                                 managerCache<List>(
                                     dm->allLists(), [dm](std::unique_ptr<List> list) { dm->addList(std::move(list)); },
                                     [dm](const QString &id) { return dm->takeList(id); }),
                                 true, [](List &cached, const List &fresh) { cached.updateValues(fresh); }, unreadIds);
    }
    for (const QString &id : std::as_const(order)) {
        List *cached = dm->list(id);
        auto it = sections.find(id);
        if (!cached || it == sections.end())
            continue;
        mergeSections(*cached, std::move(it->second));
        sections.erase(it);
    }
    dm->listsDidChange(touched);
}

void SyncManager::applyStatuses(std::vector<std::unique_ptr<Status>> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    {
        DataManager::CacheChangeScope scope(*dm);
        mergeIntoCache(std::move(records),
                       managerCache<Status>(
                           dm->allStatuses(), [dm](std::unique_ptr<Status> status) { dm->addStatus(std::move(status)); },
                           [dm](const QString &id) { return dm->takeStatus(id); }),
                       true, refreshStatus, unreadIds);
    }
    dm->relinkTaskStatuses();
}

void SyncManager::applyTasks(std::vector<std::unique_ptr<Task>> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    QSet<QString> touched;
    if (dm->allTasks().isEmpty())
        dm->reserveTasks(qsizetype(records.size()));
    {
        DataManager::CacheChangeScope scope(*dm);
        touched = mergeIntoCache(std::move(records),
                                 managerCache<Task>(
                                     dm->allTasks(), [dm](std::unique_ptr<Task> task) { dm->addTask(std::move(task)); },
                                     [dm](const QString &id) { return dm->takeTask(id); }),
                                 true, [](Task &cached, const Task &fresh) { cached.updateValues(fresh); }, unreadIds);
    }
    dm->tasksDidChange(touched);
}

void SyncManager::applyNotes(std::vector<std::unique_ptr<Note>> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    {
        DataManager::CacheChangeScope scope(*dm);
        mergeIntoCache(std::move(records),
                       managerCache<Note>(
                           dm->allNotes(), [dm](std::unique_ptr<Note> note) { dm->addNote(std::move(note)); },
                           [dm](const QString &id) { return dm->takeNote(id); }),
                       true, [](Note &cached, const Note &fresh) { cached.updateValues(fresh); }, unreadIds);
    }
    // The note store keeps its own summaries and Markdown; they follow the merged rows.
    if (NoteEditor::NoteStore *store = dm->noteStore())
        store->reload();
}

void SyncManager::applyFocusSegments(std::vector<std::unique_ptr<FocusSegment>> records,
                                     const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    QSet<QString> touched;
    {
        DataManager::CacheChangeScope scope(*dm);
        touched = mergeIntoCache(std::move(records),
                                 managerCache<FocusSegment>(
                                     dm->allSegments(),
                                     [dm](std::unique_ptr<FocusSegment> segment) { dm->addSegment(std::move(segment)); },
                                     [dm](const QString &id) { return dm->takeSegment(id); }),
                                 true, updateSegmentFrom, unreadIds);
    }
    QList<FocusSegment *> segments;
    for (const QString &id : std::as_const(touched)) {
        if (FocusSegment *segment = dm->segment(id))
            segments.append(segment);
    }
    dm->segmentsDidChange(segments);
}

void SyncManager::applyTaskActivities(QList<TaskActivity> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    const auto groups = groupByOwner(records, [](const TaskActivity &activity) { return activity.taskId(); });
    for (Task *task : dm->allTasks()) {
        const QList<TaskActivity> current = task->activities();
        QList<TaskActivity> merged = mergeValueRows(current, groups.value(task->id()), unreadIds);
        if (merged == current)
            continue;
        QSet<QString> open;
        for (const TaskActivity &activity : current) {
            if (!activity.finishedAt())
                open.insert(activity.id());
        }
        for (const TaskActivity &activity : std::as_const(merged)) {
            const TaskAgentActivity *agent = activity.kind().agentActivity();
            // Work of an outside agent (one without an agent id of the user's own) that was
            // running here and has now finished.
            if (!activity.finishedAt() || !open.contains(activity.id()) || !agent || agent->identity().agentId())
                continue;
            const QString title = agent->identity().name() + QStringLiteral(" Finished");
            Q_EMIT taskFinished(title, task->displayTitle(), task->id());
            postFinishedNotification(dm->agentsManager(), title, task->displayTitle(), task->id());
        }
        task->setActivities(merged);
    }
}

void SyncManager::applyTaskComments(QList<TaskComment> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    const auto groups = groupByOwner(records, [](const TaskComment &comment) { return comment.taskId(); });
    for (Task *task : dm->allTasks()) {
        const QList<TaskComment> current = task->comments();
        QList<TaskComment> merged = mergeValueRows(current, groups.value(task->id()), unreadIds);
        if (merged != current)
            task->setComments(merged);
    }
}

void SyncManager::markWorkspaceCacheLoaded()
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    dm->setIsWorkspaceCacheLoaded(true);
    dm->setHasCompletedFirstLoad(true);
}

} // namespace Vostrel
