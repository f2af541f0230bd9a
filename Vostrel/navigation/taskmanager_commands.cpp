// Commands on the selected or hovered tasks, and the task modal's groupings.

#include "Vostrel/navigation/taskmanager.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/store/datamanager.h"

#include <algorithm>
#include <tuple>

namespace Vostrel {

void TaskManager::openNewTask(const Platform::Date &date)
{
    setSelectedTasks({});
    TaskModalMode::Create create;
    create.defaultDate = date;
    setTaskModalMode(TaskModalMode{create});
}

void TaskManager::openNewTask(ListSection *section)
{
    setSelectedTasks({});
    TaskModalMode::Create create;
    create.section = section;
    setTaskModalMode(TaskModalMode{create});
}

void TaskManager::groupIntoTask(const QSet<Task *> &tasks)
{
    if (!m_dataManager || tasks.size() < 2)
        return;
    setTasksBeingGrouped(tasks);
    setSelectedTasks({});
    setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
}

void TaskManager::groupBlocksIntoTask(const QList<Subtask> &subtasks, List *list, std::function<void(bool)> finish)
{
    // Replacing a pending grouping tells that one it was not made.
    setBlocksBeingGrouped(NoteBlockGrouping{subtasks, std::move(finish)});
    setSelectedTasks({});
    TaskModalMode::Create create;
    create.defaultList = list;
    setTaskModalMode(TaskModalMode{create});
}

QList<Subtask> TaskManager::subtasksForGrouping() const
{
    if (m_blocksBeingGrouped)
        return m_blocksBeingGrouped->subtasks;
    // Outline order: the list's rank, the section's place in its list, the rank in the list.
    struct Keyed
    {
        QString listRank;
        qsizetype section;
        QString rank;
        QString id;
        Task *task;
    };
    QList<Keyed> keyed;
    for (Task *task : m_tasksBeingGrouped) {
        const List *list = task->list();
        qsizetype section = -1;
        if (list && task->sectionId()) {
            const QList<ListSection *> sections = list->sections();
            for (qsizetype i = 0; i < sections.size(); ++i) {
                if (sections.at(i)->id() == *task->sectionId())
                    section = i;
            }
        }
        keyed.append({list ? list->rank() : QString(), section, task->rankInList(), task->id(), task});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return std::tie(a.listRank, a.section, a.rank, a.id) < std::tie(b.listRank, b.section, b.rank, b.id);
    });
    QList<Subtask> subtasks;
    for (const Keyed &k : keyed) {
        const Status *status = k.task->pendingStatus() ? k.task->pendingStatus() : k.task->status();
        const bool closed = status && (status->category() == StatusCategory::done
                                       || status->category() == StatusCategory::cancelled);
        subtasks.append(Subtask(k.task->title(), closed));
        subtasks.append(k.task->subtasks());
    }
    return subtasks;
}

void TaskManager::finishGrouping()
{
    std::optional<NoteBlockGrouping> pending = std::exchange(m_blocksBeingGrouped, std::nullopt);
    Q_EMIT blocksBeingGroupedChanged();
    if (pending && pending->finish)
        pending->finish(true);
    if (m_dataManager && !m_tasksBeingGrouped.isEmpty()) {
        const QSet<Task *> grouped = m_tasksBeingGrouped;
        m_dataManager->deleteTasks(QList<Task *>(grouped.cbegin(), grouped.cend()));
        setTasksBeingGrouped({});
    }
}

void TaskManager::cancelGrouping()
{
    setTasksBeingGrouped({});
    setBlocksBeingGrouped(std::nullopt);
}

void TaskManager::showTaskCreatedToast(Task &task)
{
    ToastManager *toasts = m_dataManager ? m_dataManager->toastManager() : nullptr;
    if (!toasts)
        return;
    List *list = task.list();
    toasts->setToast(ToastType::taskCreatedInList(list ? ItemCollection::list(list) : ItemCollection::inbox()));
}

void TaskManager::deleteSelectedOrHoveredTasks()
{
    if (!m_dataManager)
        return;
    QList<Task *> targets(m_selectedTasks.cbegin(), m_selectedTasks.cend());
    if (targets.isEmpty() && m_hoveredTask)
        targets.append(m_hoveredTask);
    if (!targets.isEmpty())
        m_dataManager->deleteTasks(targets);
}

void TaskManager::duplicateTasks(const QSet<Task *> &tasks)
{
    if (!m_dataManager || tasks.isEmpty())
        return;
    const auto collection = currentItemCollection();
    const QList<Task *> visible = collection ? visibleTasks(*collection) : QList<Task *>();
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < visible.size(); ++i)
        position.insert(visible.at(i)->id(), i);
    QList<Task *> ordered(tasks.cbegin(), tasks.cend());
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Task *a, const Task *b) {
        return position.value(a->id(), -1) < position.value(b->id(), -1);
    });
    const auto copies = m_dataManager->duplicateTasks(ordered, true, selectedVisibleTasks(), collection);
    if (copies && ordered.size() > maxDuplicatedTasks) {
        if (ToastManager *toasts = m_dataManager->toastManager()) {
            toasts->setToast(ToastType::failure(
                tr("Only %1 of %2 tasks were duplicated").arg(maxDuplicatedTasks).arg(ordered.size()),
                tr("At most %1 tasks are copied at once; duplicate the rest in another step.")
                    .arg(maxDuplicatedTasks)));
        }
    }
}

} // namespace Vostrel
