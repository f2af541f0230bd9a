// Linking cached records to one another after the watched queries merged rows.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "platform/sharedcalendar.h"

namespace Vostrel {

namespace {

// Assigns a runtime reference with saving switched off, then puts the flag back as it was:
// relinking may run while a caller fills the record with saving off.
template<typename Record, typename Assign>
void assignWithoutSaving(Record &record, Assign &&assign)
{
    const bool saving = record.autoSaveEnabled();
    record.setAutoSaveEnabled(false);
    assign();
    record.setAutoSaveEnabled(saving);
}

} // namespace

// The references follow the stored ids: a list that is no longer named (or not cached yet)
// is no longer referred to, so views never show a task or list under a stale parent.
// Setting a reference also sets the id it stands for; a named list that is not cached keeps
// its id.
void DataManager::linkParentList(List &list)
{
    const std::optional<QString> parentId = list.parentId();
    List *parent = parentId ? m_lists.value(*parentId) : nullptr;
    if (list.parentList() == parent)
        return;
    assignWithoutSaving(list, [&] {
        list.setParentList(parent);
        list.setParentId(parentId);
    });
}

void DataManager::linkTaskList(Task &task)
{
    const std::optional<QString> &storedId = task.listId();
    List *list = storedId ? m_lists.value(*storedId) : nullptr;
    if (task.list() == list)
        return;
    // A copy: setting the list sets the stored id too.
    const std::optional<QString> listId = storedId;
    assignWithoutSaving(task, [&] {
        task.setList(list);
        task.setListId(listId);
    });
}

void DataManager::linkTaskStatus(Task &task)
{
    Status *wanted = task.statusId() ? m_statuses.value(*task.statusId()) : nullptr;
    if (task.status() == wanted)
        return;
    task.linkStatus(wanted);
}

void DataManager::linkSegmentFocusedItem(FocusSegment &segment)
{
    const std::optional<FocusItemId> itemId = segment.focusedItemId();
    if (!itemId)
        return;
    const std::optional<FocusItem> current = segment.focusedItem();
    if (itemId->kind() == FocusItemId::Kind::list) {
        if (current && current->kind() == FocusItem::Kind::list && current->id() == itemId->id())
            return;
        if (List *list = m_lists.value(itemId->id()))
            segment.setFocusedItem(FocusItem::list(list));
        return;
    }
    if (current && current->kind() == FocusItem::Kind::task && current->id() == itemId->id())
        return;
    if (Task *task = m_tasks.value(itemId->id()))
        segment.setFocusedItem(FocusItem::task(task));
}

void DataManager::relinkChangedLists(const QSet<QString> &listIds)
{
    for (const QString &id : listIds) {
        if (List *list = m_lists.value(id))
            linkParentList(*list);
    }
    for (List *list : std::as_const(m_lists)) {
        if (list->parentId() && listIds.contains(*list->parentId()))
            linkParentList(*list);
    }
    for (Task *task : std::as_const(m_tasks)) {
        if (task->listId() && listIds.contains(*task->listId()))
            linkTaskList(*task);
    }
    for (FocusSegment *segment : std::as_const(m_segments)) {
        const auto itemId = segment->focusedItemId();
        if (itemId && itemId->kind() == FocusItemId::Kind::list && listIds.contains(itemId->id()))
            linkSegmentFocusedItem(*segment);
    }
    refreshFocusedItemOfCurrentSession({}, listIds);
}

void DataManager::relinkTaskStatuses()
{
    for (Task *task : std::as_const(m_tasks))
        linkTaskStatus(*task);
}

void DataManager::relinkChangedTasks(const QSet<QString> &taskIds)
{
    for (const QString &id : taskIds) {
        if (Task *task = m_tasks.value(id)) {
            linkTaskList(*task);
            linkTaskStatus(*task);
        }
    }
    for (FocusSegment *segment : std::as_const(m_segments)) {
        const auto itemId = segment->focusedItemId();
        if (itemId && itemId->kind() == FocusItemId::Kind::task && taskIds.contains(itemId->id()))
            linkSegmentFocusedItem(*segment);
    }
    refreshFocusedItemOfCurrentSession(taskIds, {});

    // Completed days: the day starts of the done repetitions, under the task they repeat.
    // The linked status decides, not a pending one; a cancelled repetition is not done.
    QHash<QString, QSet<Platform::Date>> daysByTask;
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    for (Task *task : std::as_const(m_tasks)) {
        const Status *status = task->status();
        const bool completed = status ? status->category() == StatusCategory::done
                                      : task->closedAt().has_value();
        if (!completed || !task->recurringTaskId() || !task->date())
            continue;
        daysByTask[*task->recurringTaskId()].insert(calendar.startOfDay(*task->date()));
    }
    for (Task *task : std::as_const(m_tasks)) {
        // Most workspaces have no done repetitions: then no id needs looking up.
        const QSet<Platform::Date> days =
            daysByTask.isEmpty() ? QSet<Platform::Date>() : daysByTask.value(task->id());
        if (task->completedDays() != days)
            task->setCompletedDays(days);
    }
}

void DataManager::relinkSegments(const QList<FocusSegment *> &segments)
{
    for (FocusSegment *segment : segments) {
        if (segment)
            linkSegmentFocusedItem(*segment);
    }
    FocusManager *focus = focusManager();
    if (!focus || !focus->currentSession())
        return;
    FocusSession *session = focus->currentSession();
    for (FocusSegment *segment : segments) {
        if (segment && segment->sessionId() == session->id()) {
            focus->refreshSessionFocusedItem(*session);
            return;
        }
    }
}

void DataManager::refreshFocusedItemOfCurrentSession(const QSet<QString> &taskIds, const QSet<QString> &listIds)
{
    FocusManager *focus = focusManager();
    if (!focus || !focus->currentSession())
        return;
    FocusSession *session = focus->currentSession();
    const QList<FocusSegment *> segments = session->segments();
    if (segments.isEmpty())
        return;
    const std::optional<FocusItemId> itemId = segments.last()->focusedItemId();
    if (!itemId)
        return;
    const bool changed = itemId->kind() == FocusItemId::Kind::list ? listIds.contains(itemId->id())
                                                                   : taskIds.contains(itemId->id());
    if (changed)
        focus->refreshSessionFocusedItem(*session);
}

} // namespace Vostrel
