// Making, deleting, restoring, duplicating and pasting tasks.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/taskplacement.h"
#include "Vostrel/store/undoactionname.h"
#include "Vostrel/values/rank.h"
#include "platform/analytics.h"
#include "platform/sharedcalendar.h"
#include "platform/undomanager.h"

#include <QtCore/QPointer>

namespace Vostrel {

namespace {

constexpr qsizetype maxCopiesPerBatch = 200;
const QString notCreatedTitle = QStringLiteral("Task not created");
const QString notPastedTitle = QStringLiteral("Tasks not added");

QList<QPointer<Task>> guardedTasks(const QList<Task *> &tasks)
{
    QList<QPointer<Task>> result;
    for (Task *task : tasks) {
        if (task)
            result.append(task);
    }
    return result;
}

QList<Task *> aliveTasks(const QList<QPointer<Task>> &tasks)
{
    QList<Task *> result;
    for (const QPointer<Task> &task : tasks) {
        if (task)
            result.append(task.data());
    }
    return result;
}

// The tasks once each, in the given order, without nulls.
QList<Task *> distinctTasks(const QList<Task *> &given)
{
    QList<Task *> tasks;
    QSet<Task *> seen;
    for (Task *task : given) {
        if (task && !seen.contains(task)) {
            seen.insert(task);
            tasks.append(task);
        }
    }
    return tasks;
}

} // namespace

std::optional<TaskOperationError> DataManager::taskCreationRefusal() const
{
    if (!signedInUserId())
        return TaskOperationError{TaskOperationError::Kind::notSignedIn, QStringLiteral("Sign in to add tasks.")};
    if (m_tasks.size() > maxCachedTasks)
        return TaskOperationError{TaskOperationError::Kind::tooManyTasks,
                                  QStringLiteral("This workspace holds more than %L1 tasks. Delete some to add more.")
                                      .arg(maxCachedTasks)};
    return std::nullopt;
}

void DataManager::refuse(const TaskOperationError &error, const QString &title)
{
    qCInfo(lcStore).noquote() << title << "-" << error.message;
    showToast(ToastType::failure(title, error.message));
}

void DataManager::placeAfter(Task &task, const Task *anchor, const std::optional<QString> &sectionId)
{
    if (!anchor)
        return;
    if (anchor->listId() == task.listId() && anchor->sectionId() == sectionId) {
        QList<Task *> siblings;
        for (Task *candidate : std::as_const(m_tasks)) {
            if (candidate != &task && isOpenSibling(*candidate, *anchor, sectionId))
                siblings.append(candidate);
        }
        task.setRankInList(rankAfter(anchor->rankInList(), siblings, &Task::rankInList));
    }

    const std::optional<Platform::Date> taskDate = task.effectiveDate();
    const std::optional<Platform::Date> anchorDate = anchor->effectiveDate();
    if (!taskDate || !anchorDate)
        return;
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    const Platform::Date day = calendar.startOfDay(*taskDate);
    if (day != calendar.startOfDay(*anchorDate))
        return;
    const Platform::Date nextDay = calendar.addingDays(day, 1);
    QList<Task *> sameDay;
    for (Task *candidate : std::as_const(m_tasks)) {
        if (candidate == &task || candidate->closedAt())
            continue;
        const std::optional<Platform::Date> date = candidate->effectiveDate();
        if (date && *date >= day && *date < nextDay)
            sameDay.append(candidate);
    }
    task.setRankInDate(rankAfter(anchor->rankInDate(), sameDay, &Task::rankInDate));
}

std::expected<Task *, TaskOperationError> DataManager::createTask(const NewTask &values)
{
    // A refused task plays no sound and counts as no creation: nothing pretends it was made.
    if (const std::optional<TaskOperationError> refusal = taskCreationRefusal()) {
        refuse(*refusal, notCreatedTitle);
        return std::unexpected(*refusal);
    }
    playSound(QStringLiteral("tap"), 3, 5);

    const Platform::Date now = Platform::Date::now();
    const std::optional<QString> userId = signedInUserId();
    undo().removeAllActions();
    Status *status = values.status ? values.status : defaultStatus(StatusCategory::notStarted);
    const std::optional<QString> workspaceId = activeWorkspaceId();

    auto made = std::make_unique<Task>();
    made->setAutoSaveEnabled(false);
    made->setCreatedAt(now);
    made->setList(values.list);
    made->setTitle(values.title);
    made->setNotes(values.notes);
    made->setDate(values.date);
    made->setDeadline(values.deadline);
    made->setDuration(values.duration);
    made->setFocusedDuration(std::nullopt);
    made->setHasTime(values.hasTime);
    made->setLocation(values.location);
    made->setPriority(values.priority);
    made->setRecurrence(values.recurrence);
    made->setSubtasks(values.subtasks);
    made->setAttachments(values.attachments);
    made->setAttachedNoteIds(values.attachedNoteIds);
    made->linkStatus(status);
    made->setStatusId(status ? std::optional<QString>(status->id()) : std::nullopt);
    made->setClosedAt(status && status->isClosed() ? std::optional<Platform::Date>(now) : std::nullopt);
    made->setAssignment(values.assignment);
    made->setSource(values.source);
    made->setCreatedBy(userId);
    made->setWorkspaceId(workspaceId);
    made->setRankInList(generateRank(now));
    made->setRankInDate(generateRank(now));
    made->setAutoSaveEnabled(true);
    made->setSectionId(values.sectionId);
    made->setRecurringTaskId(std::nullopt);
    placeAfter(*made, values.anchor, values.sectionId);

    Task *task = cacheNewTask(std::move(made));
    if (!task) // a fresh random id is never cached already
        return std::unexpected(TaskOperationError{TaskOperationError::Kind::writeFailed,
                                                  QStringLiteral("The task could not be added.")});
    parseAndClarifyTask(*task);
    Platform::Analytics::shared().record(QStringLiteral("Task Created"));
    return task;
}

// --- deleting and restoring

void DataManager::softDeleteTasks(const QList<Task *> &tasks)
{
    for (Task *task : tasks) {
        if (!task)
            continue;
        if (m_closingQueue.pendingIds.contains(task->id()))
            changeClosingQueue([task](TaskClosingQueue &queue) { queue.pendingIds.remove(task->id()); });
        // A pending close that no flush will commit must not show on a restored task.
        task->setPendingStatus(nullptr);
        task->setDeletedAt(Platform::Date::now());
        if (m_tasks.value(task->id()) == task) {
            // Kept as a child, out of the cache, so that the undo can bring the same object back.
            std::unique_ptr<Task> taken = takeTask(task->id());
            taken.release()->setParent(this);
        }
    }
}

void DataManager::deleteTasks(const QList<Task *> &given)
{
    const QList<Task *> tasks = distinctTasks(given);
    if (tasks.isEmpty())
        return;
    if (FocusManager *focus = focusManager()) {
        for (const Task *task : std::as_const(tasks))
            focus->endSessionIfFocusedOn(task->id());
    }
    softDeleteTasks(tasks);
    Platform::UndoManager &manager = undo();
    const auto kept = guardedTasks(tasks);
    manager.registerUndo(this, [this, kept] { restoreTasks(aliveTasks(kept)); });
    setUndoActionName(QStringLiteral("Delete Task(s)"), &manager);
}

void DataManager::restoreTasks(const QList<Task *> &given)
{
    const QList<Task *> tasks = distinctTasks(given);
    if (tasks.isEmpty())
        return;
    for (Task *task : std::as_const(tasks)) {
        task->setDeletedAt(std::nullopt);
        if (m_tasks.contains(task->id()))
            continue;
        task->setParent(nullptr);
        addTask(std::unique_ptr<Task>(task));
        linkTaskList(*task);
        linkTaskStatus(*task);
    }
    Platform::UndoManager &manager = undo();
    const auto kept = guardedTasks(tasks);
    manager.registerUndo(this, [this, kept] { deleteTasks(aliveTasks(kept)); });
    setUndoActionName(QStringLiteral("Restore Task(s)"), &manager);
}

// --- duplicating and pasting

std::unique_ptr<Task> DataManager::makeTaskCopy(const Task &source, const Platform::Date &rankMoment,
                                                const QString &createdBy)
{
    const Platform::Date now = Platform::Date::now();
    Status *status = defaultStatus(StatusCategory::notStarted);
    auto copy = std::make_unique<Task>();
    copy->setAutoSaveEnabled(false);
    copy->setCreatedAt(now);
    copy->setTitle(source.title());
    copy->setNotes(source.notes());
    copy->setDeadline(std::nullopt);
    copy->setDuration(source.duration());
    copy->setFocusedDuration(std::nullopt);
    copy->setHasTime(source.hasTime());
    copy->setLocation(source.location());
    copy->setPriority(source.priority());
    copy->setRecurrence(source.recurrence());
    copy->setSubtasks(source.subtasks());
    copy->setAttachments(source.attachments());
    copy->setAttachedNoteIds(source.attachedNoteIds());
    copy->linkStatus(status);
    copy->setStatusId(status ? std::optional<QString>(status->id()) : std::nullopt);
    copy->setClosedAt(status && status->isClosed() ? std::optional<Platform::Date>(now) : std::nullopt);
    copy->setAssignment(TaskAssignment());
    copy->setSource(std::nullopt);
    copy->setCreatedBy(createdBy);
    copy->setWorkspaceId(activeWorkspaceId());
    copy->setRankInList(generateRank(rankMoment));
    copy->setRankInDate(generateRank(rankMoment));
    return copy;
}

std::expected<Task *, TaskOperationError> DataManager::duplicateTask(Task &task, const Platform::Date &date,
                                                                     bool hasTime)
{
    const Platform::Date target = hasTime ? date : Platform::sharedCalendar().startOfDay(date);
    std::optional<Task::Duration> duration = task.duration();
    if (hasTime && !task.hasTime())
        duration = Task::Duration(3600);
    else if (hasTime && !duration)
        duration = Task::Duration(900);

    if (const std::optional<TaskOperationError> refusal = taskCreationRefusal()) {
        refuse(*refusal, notCreatedTitle);
        return std::unexpected(*refusal);
    }
    undo().removeAllActions();
    std::unique_ptr<Task> copy = makeTaskCopy(task, Platform::Date::now(), *signedInUserId());
    copy->setList(task.list());
    if (!task.list())
        copy->setListId(task.listId());
    copy->setDate(target);
    copy->setHasTime(hasTime);
    copy->setDuration(duration);
    copy->setAutoSaveEnabled(true);
    copy->setSectionId(std::nullopt);
    copy->setRecurringTaskId(std::nullopt);
    placeAfter(*copy, &task, std::nullopt);
    Task *cached = cacheNewTask(std::move(copy));
    if (!cached)
        return std::unexpected(TaskOperationError{TaskOperationError::Kind::writeFailed,
                                                  QStringLiteral("The copy could not be added.")});
    return cached;
}

std::expected<QList<Task *>, TaskOperationError> DataManager::duplicateTasks(
    const QList<Task *> &given, bool keepsSections, const QList<Task *> &selection,
    const std::optional<ItemCollection> &collection)
{
    if (const std::optional<TaskOperationError> refusal = taskCreationRefusal()) {
        refuse(*refusal, notPastedTitle);
        return std::unexpected(*refusal);
    }
    playSound(QStringLiteral("tap"), 3, 5);

    // A pasted text of several lines becomes one task per line; those stand-ins are never
    // stored, only copied.
    std::vector<std::unique_ptr<Task>> lineTasks;
    QList<const Task *> sources;
    if (!given.isEmpty() && given.first() && given.first()->title().contains(QLatin1Char('\n'))) {
        const QStringList lines = given.first()->title().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            auto lineTask = std::make_unique<Task>();
            lineTask->setAutoSaveEnabled(false);
            lineTask->setTitle(line);
            lineTask->setRankInList(generateRank(Platform::Date::now()));
            lineTask->setRankInDate(generateRank(Platform::Date::now()));
            sources.append(lineTask.get());
            lineTasks.push_back(std::move(lineTask));
        }
    } else {
        for (const Task *task : given) {
            if (task)
                sources.append(task);
        }
    }
    if (sources.size() > maxCopiesPerBatch)
        sources.resize(maxCopiesPerBatch);

    Task *defaultAnchor = selection.isEmpty() ? nullptr : selection.last();
    const std::optional<QString> defaultSection = defaultAnchor ? defaultAnchor->sectionId() : std::nullopt;
    // The last selected task of each section (no section is a key of its own).
    QHash<QString, Task *> sectionAnchors;
    Task *unsectionedAnchor = nullptr;
    bool hasUnsectionedAnchor = false;
    for (Task *task : selection) {
        if (!task)
            continue;
        if (const std::optional<QString> section = task->sectionId()) {
            sectionAnchors.insert(*section, task);
        } else {
            unsectionedAnchor = task;
            hasUnsectionedAnchor = true;
        }
    }

    List *targetList = nullptr;
    bool datesNow = false;
    if (collection && collection->kind() == ItemCollection::Kind::list)
        targetList = collection->listObject();
    if (collection && collection->kind() == ItemCollection::Kind::agenda)
        datesNow = true;

    const Platform::Date now = Platform::Date::now();
    QList<Task *> made;
    qsizetype skipped = 0;
    for (qsizetype i = sources.size() - 1; i >= 0; --i) {
        const Task &source = *sources.at(i);
        std::optional<QString> section = defaultSection;
        Task *anchor = defaultAnchor;
        if (keepsSections) {
            section = source.sectionId();
            if (section && sectionAnchors.contains(*section))
                anchor = sectionAnchors.value(*section);
            else if (!section && hasUnsectionedAnchor)
                anchor = unsectionedAnchor;
        }
        const std::optional<QString> userId = signedInUserId();
        if (!userId || m_tasks.size() > maxCachedTasks) {
            ++skipped;
            continue;
        }
        undo().removeAllActions();
        std::unique_ptr<Task> copy = makeTaskCopy(source, now.addingSeconds(-double(i) / 1000.0), *userId);
        List *list = targetList ? targetList : source.list();
        copy->setList(list);
        if (!list)
            copy->setListId(source.listId());
        copy->setDate(datesNow ? std::optional<Platform::Date>(now) : source.date());
        copy->setAutoSaveEnabled(true);
        copy->setSectionId(section);
        copy->setRecurringTaskId(std::nullopt);
        placeAfter(*copy, anchor, section);
        if (Task *cached = cacheNewTask(std::move(copy)))
            made.prepend(cached);
    }
    undo().removeAllActions();

    if (skipped > 0) {
        const QString message = QStringLiteral("%1 of %2 tasks were not added: the workspace holds more than %L3 tasks.")
                                    .arg(skipped)
                                    .arg(sources.size())
                                    .arg(maxCachedTasks);
        refuse(TaskOperationError{TaskOperationError::Kind::tooManyTasks, message}, notPastedTitle);
    }
    return made;
}

bool DataManager::isOrderedBefore(const Task &a, const Task &b, const QList<Task *> &reference)
{
    const auto position = [&reference](const Task &task) -> qsizetype {
        for (qsizetype i = 0; i < reference.size(); ++i) {
            if (reference.at(i) && reference.at(i)->id() == task.id())
                return i;
        }
        return -1;
    };
    const qsizetype first = position(a);
    if (first < 0)
        return true;
    const qsizetype second = position(b);
    if (second < 0)
        return false;
    return first < second;
}

} // namespace Vostrel
