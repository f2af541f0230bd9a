// What each items page shows, in which order.

#include "Vostrel/navigation/taskmanager.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskordering.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"

#include <algorithm>

namespace Vostrel {

QList<Task *> TaskManager::sortedTasks(const QList<Task *> &tasks, const ItemCollection &collection) const
{
    const ItemCollectionDisplay display = collectionDisplay(collection);
    if (!display.sort)
        return tasks;
    return TaskOrdering::sorted(tasks, *display.sort, collection);
}

QList<Task *> TaskManager::visibleTasks(const ItemCollection &collection) const
{
    if (!m_dataManager)
        return {};
    QList<Task *> tasks;
    const bool ownList = collection.kind() == ItemCollection::Kind::list || collection.kind() == ItemCollection::Kind::inbox;
    const std::optional<TaskSort> sort = ownList ? collectionDisplay(collection).sort : std::nullopt;
    if (sort) {
        // One sort instead of two: the list's own order only breaks the display sort's ties.
        const std::optional<QString> listId =
            collection.kind() == ItemCollection::Kind::list ? collection.listId() : std::nullopt;
        if (collection.kind() == ItemCollection::Kind::inbox || listId)
            tasks = TaskOrdering::sorted(m_dataManager->openTasksInList(listId, DataManager::TaskOrder::unordered),
                                         *sort, collection, TaskOrdering::TieBreak::listSections);
    } else {
        tasks = m_dataManager->tasksOfCollection(collection);
        if (collection.kind() != ItemCollection::Kind::completed)
            tasks = sortedTasks(tasks, collection);
    }
    if (!m_tasksBeingGrouped.isEmpty())
        tasks.removeIf([this](Task *task) { return m_tasksBeingGrouped.contains(task); });
    return tasks;
}

QList<Task *> TaskManager::completedTasks(const ItemCollection &collection) const
{
    if (!m_dataManager)
        return {};
    return m_dataManager->completedTasksOfCollection(collection);
}

QList<Task *> TaskManager::selectedVisibleTasks() const
{
    const auto collection = currentItemCollection();
    if (!collection)
        return {};
    QList<Task *> result;
    for (Task *task : visibleTasks(*collection)) {
        if (m_selectedTasks.contains(task))
            result.append(task);
    }
    return result;
}

QList<Note *> TaskManager::notes(const ItemCollection &collection) const
{
    if (!allowsMixedContent(collection) || collectionDisplay(collection).content != ListContent::all)
        return {};
    if (!m_dataManager)
        return {};
    const std::optional<QString> listId = collection.kind() == ItemCollection::Kind::list
                                              ? collection.listId()
                                              : std::nullopt;
    QList<Note *> result;
    for (Note *note : m_dataManager->allNotes()) {
        if (!note->deletedAt() && note->listId() == listId)
            result.append(note);
    }
    std::sort(result.begin(), result.end(), [](const Note *a, const Note *b) {
        return a->rank() != b->rank() ? a->rank() < b->rank() : a->id() < b->id();
    });
    return result;
}

bool TaskManager::showsSectionHeaders(const ItemCollection &collection) const
{
    const auto kind = collection.kind();
    if (kind == ItemCollection::Kind::notes)
        return false;
    if (kind == ItemCollection::Kind::list && m_featureManager && !m_featureManager->isEnabled(Feature::tasks))
        return false;
    const ItemCollectionDisplay display = collectionDisplay(collection);
    if (allowsMixedContent(collection) && display.content == ListContent::notes)
        return false;
    if (kind == ItemCollection::Kind::list) {
        const List *list = collection.listObject();
        if (list && !list->sections().isEmpty())
            return true;
    }
    const TaskFilter &filter = display.filter;
    QList<Task *> passing;
    for (Task *task : visibleTasks(collection)) {
        if (filter.priority && task->priority() != filter.priority)
            continue;
        if (filter.assigneeId && task->assignment().assigneeId() != filter.assigneeId)
            continue;
        if (filter.statusId && (!task->status() || task->status()->id() != *filter.statusId))
            continue;
        passing.append(task);
    }
    if (kind == ItemCollection::Kind::inbox && m_featureManager && m_featureManager->isEnabled(Feature::triage)) {
        for (const Task *task : passing) {
            if (task->source() && !task->source()->accepted().value_or(false))
                return true;
        }
    }
    if (passing.isEmpty())
        return false;
    return !notes(collection).isEmpty();
}

QString TaskManager::newItemKind(const ItemCollection &collection) const
{
    if (collection.kind() == ItemCollection::Kind::notes)
        return QStringLiteral("Note");
    if (collection.kind() == ItemCollection::Kind::list && m_featureManager
        && !m_featureManager->isEnabled(Feature::tasks))
        return QStringLiteral("Note");
    if (allowsMixedContent(collection) && collectionDisplay(collection).content == ListContent::notes)
        return QStringLiteral("Note");
    return QStringLiteral("Task");
}

bool TaskManager::newItemIsNote() const
{
    if (m_navigationManager) {
        if (const auto page = m_navigationManager->currentPage(); page && page->kind() == NavigationPage::Kind::note)
            return true;
    }
    const auto collection = currentItemCollection();
    if (!collection)
        return false;
    if (collection->kind() == ItemCollection::Kind::notes)
        return true;
    if (m_featureManager && !m_featureManager->isEnabled(Feature::tasks)
        && collection->kind() == ItemCollection::Kind::list)
        return true;
    return allowsMixedContent(collection) && collectionDisplay(collection).content == ListContent::notes;
}

void TaskManager::createSection(List &list, const QString &title)
{
    if (!m_dataManager)
        return;
    ListSection *section = m_dataManager->createSection(list, title, std::nullopt, false);
    if (section && title.isEmpty())
        setSectionTitleFocusRequest(section->id());
}

namespace {
// The list the current items page shows, if it shows one the store still has.
List *currentCollectionList(const std::optional<ItemCollection> &collection, const DataManager &data)
{
    if (!collection || collection->kind() != ItemCollection::Kind::list || !collection->listId())
        return nullptr;
    return data.list(*collection->listId());
}
} // namespace

void TaskManager::createSectionInCurrentList()
{
    if (!m_dataManager)
        return;
    const auto collection = currentItemCollection();
    List *list = currentCollectionList(collection, *m_dataManager);
    if (!list)
        return;
    ListSection *section = nullptr;
    if (!m_selectedTasks.isEmpty()) {
        // Any selected task will do: a set has no order.
        Task *task = *m_selectedTasks.cbegin();
        section = m_dataManager->splitSection(*task, *list, visibleTasks(*collection));
    } else {
        const bool board = collectionDisplay(collection).layout == UILayout::kanban;
        section = m_dataManager->createSection(*list, QString(), std::nullopt, board);
    }
    if (section)
        setSectionTitleFocusRequest(section->id());
}

void TaskManager::createSection(const QSet<Task *> &tasks)
{
    if (!m_dataManager || tasks.isEmpty())
        return;
    List *list = currentCollectionList(currentItemCollection(), *m_dataManager);
    if (!list)
        return;
    if (ListSection *section = m_dataManager->createSectionFromTasks(tasks.values(), *list))
        setSectionTitleFocusRequest(section->id());
}

} // namespace Vostrel
