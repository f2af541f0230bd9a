// Applying the changes that agents and the voice capture describe, each with its own undo.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/calendar/datachange.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/ui/rank.h"
#include "platform/undomanager.h"
#include "platform/uuid.h"

#include <QtCore/QPointer>

namespace Vostrel {

namespace {

constexpr qsizetype taskCap = 10'000;

std::unexpected<DataChangeError> failure(DataChangeError::Code code, const QString &message)
{
    return std::unexpected(DataChangeError{code, message});
}

} // namespace

std::expected<void, DataChangeError> DataManager::applyChangeEvent(DataChange &change, DataChangeCaller *caller)
{
    // The item is copied: applying may change the caches its records live in.
    const DataChange::Item item = change.item();
    return std::visit(
        [&](const auto &values) -> std::expected<void, DataChangeError> {
            using Values = std::decay_t<decltype(values)>;
            if constexpr (std::is_same_v<Values, DataChangeTask>)
                return applyTaskChange(change, values, caller);
            else if constexpr (std::is_same_v<Values, DataChangeList>)
                return applyListChange(change, values, caller);
            else if constexpr (std::is_same_v<Values, DataChangeFocusSegment>)
                return applySegmentChange(change, values);
            else if constexpr (std::is_same_v<Values, DataChangeEvent>)
                return failure(DataChangeError::Code::unsupported,
                               QStringLiteral("Calendar events cannot be changed: there is no calendar store."));
            else
                return failure(DataChangeError::Code::unsupported,
                               QStringLiteral("Notes cannot be created, edited or deleted this way yet."));
        },
        item);
}

std::expected<Task *, DataChangeError> DataManager::createTaskFromValues(const QString &id, const DataChangeTask &values)
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return failure(DataChangeError::Code::notSignedIn, QStringLiteral("Nobody is signed in."));
    if (m_tasks.size() > taskCap)
        return failure(DataChangeError::Code::tooManyTasks, QStringLiteral("Too many tasks to add another."));
    // A second create of the same id would put a new object where views hold the old one.
    if (m_tasks.contains(id))
        return failure(DataChangeError::Code::alreadyExists, QStringLiteral("A task with this id exists."));
    undo().removeAllActions();

    Status *status = values.status ? values.status.data() : defaultStatus(StatusCategory::notStarted);
    const Platform::Date now = Platform::Date::now();
    auto task = std::make_unique<Task>();
    task->setAutoSaveEnabled(false);
    task->setId(id);
    task->setCreatedAt(now);
    task->setList(values.list);
    task->setTitle(values.title);
    task->setNotes(values.notes);
    task->setDate(values.date);
    task->setDeadline(values.deadline);
    task->setDuration(values.duration);
    task->setHasTime(values.hasTime);
    task->setPriority(values.priority);
    task->setRecurrence(values.recurrence);
    task->setSubtasks(values.subtasks);
    task->setAttachments(values.attachments);
    task->setAssignment(values.assignment);
    if (status) {
        task->linkStatus(status);
        task->setStatusId(status->id());
        if (status->isClosed())
            task->setClosedAt(now);
    }
    task->setCreatedBy(userId);
    task->setWorkspaceId(activeWorkspaceId());
    const QString rankInList = generateRank(now);
    task->setRankInList(rankInList);
    task->setRankInDate(generateRank(now));
    task->setAutoSaveEnabled(true);
    return cacheNewTask(std::move(task));
}

void DataManager::applyTaskValues(const DataChangeTask &values, Task &task)
{
    task.setTitle(values.title);
    task.setDate(values.date);
    task.setHasTime(values.hasTime);
    task.setDeadline(values.deadline);
    task.setDuration(values.duration);
    task.setPriority(values.priority);
    task.setList(values.list);
    task.setNotes(values.notes);
    task.setRecurrence(values.recurrence);
    task.setSubtasks(values.subtasks);
    task.setAttachments(values.attachments);
    task.setAssignment(values.assignment);
    if (!values.status)
        return;
    const Status *current = task.pendingStatus() ? task.pendingStatus() : task.status();
    if (!current || current->id() != values.status->id())
        setStatus({&task}, *values.status);
}

std::expected<void, DataChangeError> DataManager::applyTaskChange(DataChange &change, const DataChangeTask &values,
                                                                  DataChangeCaller *caller)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        if (caller)
            caller->suppressNextInsertedSelection = true;
        const auto created = createTaskFromValues(id, values);
        if (!created)
            return std::unexpected(created.error());
        QPointer<Task> task = *created;
        change.setUndo([self, task] {
            if (self && task)
                self->deleteTasks({task.data()});
        });
        return {};
    }
    case DataChangeOperation::edit: {
        QPointer<Task> task = m_tasks.value(id);
        if (!task)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The task is not there any more."));
        const DataChangeTask before = DataChangeTask::fromTask(*task);
        applyTaskValues(values, *task);
        change.setUndo([self, task, before] {
            if (self && task)
                self->applyTaskValues(before, *task);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        QPointer<Task> task = m_tasks.value(id);
        if (!task)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The task is not there any more."));
        deleteTasks({task.data()});
        change.setUndo([self, task] {
            if (self && task)
                self->restoreTasks({task.data()});
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

std::expected<void, DataChangeError> DataManager::applyListChange(DataChange &change, const DataChangeList &values,
                                                                  DataChangeCaller *caller)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        if (m_lists.contains(id))
            return failure(DataChangeError::Code::alreadyExists, QStringLiteral("A list with this id exists."));
        NewList fresh;
        fresh.id = id;
        fresh.parent = values.parentList;
        fresh.title = values.title;
        fresh.cover = values.cover;
        fresh.icon = values.icon;
        fresh.color = values.color;
        QPointer<List> list = createList(fresh);
        if (!list)
            return failure(DataChangeError::Code::notSignedIn, QStringLiteral("Nobody is signed in."));
        change.setUndo([self, list] {
            if (self && list)
                self->deleteList(*list);
        });
        return {};
    }
    case DataChangeOperation::edit: {
        QPointer<List> list = m_lists.value(id);
        if (!list)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The list is not there any more."));
        const DataChangeList before = DataChangeList::fromList(*list);
        const auto assign = [](List &target, const DataChangeList &from) {
            target.setTitle(from.title);
            target.setColor(from.color);
            target.setIcon(from.icon);
            target.setCover(from.cover);
            target.setParentList(from.parentList);
        };
        assign(*list, values);
        change.setUndo([self, list, before, assign] {
            if (self && list)
                assign(*list, before);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        QPointer<List> list = m_lists.value(id);
        if (!list)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The list is not there any more."));
        // Without the caller's data manager nothing would be deleted: that is no success.
        if (!caller || !caller->dataManager)
            return failure(DataChangeError::Code::noTaskManager, QStringLiteral("The list cannot be deleted from here."));
        QList<List *> affected{list.data()};
        affected.append(childLists(*list));
        QList<QPointer<List>> keptLists;
        for (List *current : std::as_const(affected))
            keptLists.append(current);
        QList<QPointer<Task>> keptTasks;
        for (Task *task : tasksInLists(affected))
            keptTasks.append(task);
        caller->dataManager->deleteList(*list);
        change.setUndo([self, keptLists, keptTasks] {
            if (!self)
                return;
            for (const QPointer<List> &current : keptLists) {
                if (current)
                    self->restoreList(*current);
            }
            QList<Task *> tasks;
            for (const QPointer<Task> &task : keptTasks) {
                if (task)
                    tasks.append(task.data());
            }
            self->restoreTasks(tasks);
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

std::expected<void, DataChangeError> DataManager::applySegmentChange(DataChange &change,
                                                                     const DataChangeFocusSegment &values)
{
    const QString id = change.entityId();
    QPointer<DataManager> self = this;
    switch (change.operation()) {
    case DataChangeOperation::create: {
        if (m_segments.contains(id))
            return failure(DataChangeError::Code::alreadyExists, QStringLiteral("A focus segment with this id exists."));
        std::unique_ptr<FocusSegment> segment = editFocusSegment(id, values.startDate, values.endDate);
        std::optional<FocusItem> item = values.focusedItem;
        if (!item && !values.title.isEmpty()) {
            DataChangeTask taskValues;
            taskValues.title = values.title;
            if (const auto created = createTaskFromValues(Platform::newUuidString(), taskValues))
                item = FocusItem::task(*created);
        }
        segment->setFocusedItem(item);
        QPointer<FocusSegment> cached = createFocusSegment(std::move(segment), false);
        change.setUndo([self, cached] {
            if (self && cached)
                self->deleteFocusSegment(*cached);
        });
        return {};
    }
    case DataChangeOperation::edit: {
        QPointer<FocusSegment> segment = m_segments.value(id);
        if (!segment)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The focus segment is not there any more."));
        const DataChangeFocusSegment before = DataChangeFocusSegment::fromSegment(*segment);
        const auto assign = [](FocusSegment &target, const DataChangeFocusSegment &from) {
            target.setCreatedAt(from.startDate);
            target.setCompletedAt(from.endDate);
            target.setFocusedItem(from.focusedItem);
        };
        assign(*segment, values);
        change.setUndo([self, segment, before, assign] {
            if (self && segment)
                assign(*segment, before);
        });
        return {};
    }
    case DataChangeOperation::delete_: {
        QPointer<FocusSegment> segment = m_segments.value(id);
        if (!segment)
            return failure(DataChangeError::Code::notFound, QStringLiteral("The focus segment is not there any more."));
        deleteFocusSegment(*segment);
        change.setUndo([self, segment] {
            if (self && segment)
                self->restoreFocusSegment(*segment);
        });
        return {};
    }
    }
    return failure(DataChangeError::Code::failed, QStringLiteral("Unknown operation."));
}

} // namespace Vostrel
