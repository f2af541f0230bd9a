// Moving tasks on a page: the records follow the order and grouping the user dragged into.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/rerank.h"
#include "Vostrel/records/task.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace Vostrel {

namespace {

bool isDateOrdered(const std::optional<ItemCollection> &collection)
{
    return collection
           && (collection->kind() == ItemCollection::Kind::scheduled || collection->kind() == ItemCollection::Kind::agenda);
}

std::optional<Platform::Date> dayOf(const Task &task)
{
    const std::optional<Platform::Date> date = task.effectiveDate();
    if (!date)
        return std::nullopt;
    return Platform::sharedCalendar().startOfDay(*date);
}

// The hour, minute and second of `time` on the day of `day`; `day` itself when the calendar
// cannot form that moment.
Platform::Date dateKeepingTimeOfDay(const Platform::Date &time, const Platform::Date &day)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    const QTime wall = calendar.localDateTime(time).time();
    const QDate date = calendar.localDate(day);
    if (!wall.isValid() || !date.isValid())
        return day;
    return calendar.fromLocal(date, QTime(wall.hour(), wall.minute(), wall.second()));
}

// Queues the whole task from a job on the main thread, as the records queue their fields.
void queueWholeTask(Task &task)
{
    QPointer<Task> guarded(&task);
    QTimer::singleShot(0, &task, [guarded] {
        if (guarded)
            BatchSaveManager::shared().save(guarded.data());
    });
}

} // namespace

void DataManager::moveTaskToDate(Task &task, const Platform::Date &date)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    const Platform::Date target = calendar.startOfDay(date);
    const bool saving = task.autoSaveEnabled();
    task.setAutoSaveEnabled(false);
    if (const std::optional<Platform::Date> current = task.date()) {
        if (calendar.startOfDay(*current) != target)
            task.setDate(dateKeepingTimeOfDay(*current, target));
    } else if (const std::optional<Platform::Date> deadline = task.deadline()) {
        if (calendar.startOfDay(*deadline) != target)
            task.setDeadline(dateKeepingTimeOfDay(*deadline, target));
    }
    task.setAutoSaveEnabled(saving);
    queueWholeTask(task);
}

void DataManager::moveTasksToSection(const QList<Task *> &moved, const QList<Task *> &ordered,
                                     const std::optional<QString> &sectionId, const std::optional<Platform::Date> &date,
                                     const std::optional<ItemCollection> &collection, bool ignoresSections)
{
    QSet<QString> movedIds;
    for (const Task *task : moved) {
        if (task)
            movedIds.insert(task->id());
    }
    const auto isMoved = [&movedIds](const Task *task) { return task && movedIds.contains(task->id()); };

    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (!isMoved(ordered.at(i)))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return;
    Task *before = first > 0 ? ordered.at(first - 1) : nullptr;
    Task *after = last + 1 < ordered.size() ? ordered.at(last + 1) : nullptr;
    QList<Task *> moving;
    for (qsizetype i = first; i <= last; ++i) {
        if (isMoved(ordered.at(i)))
            moving.append(ordered.at(i));
    }

    if (collection && collection->kind() == ItemCollection::Kind::tasks) {
        List *target = before && before->list() ? before->list() : (after ? after->list() : nullptr);
        for (Task *task : std::as_const(moving)) {
            const bool saving = task->autoSaveEnabled();
            task->setAutoSaveEnabled(false);
            const bool stays = (task->list() && target && task->list()->id() == target->id())
                               || (!task->list() && !target);
            task->setList(target);
            if (stays) {
                std::optional<QString> section = before ? before->sectionId() : std::nullopt;
                if (!section && after)
                    section = after->sectionId();
                task->setSectionId(section);
            } else {
                task->setSectionId(std::nullopt);
            }
            task->setAutoSaveEnabled(saving);
            queueWholeTask(*task);
        }
    } else if (collection && collection->kind() == ItemCollection::Kind::list && sectionId) {
        const List *list = collection->listObject();
        const QList<ListSection *> sections = list ? list->sections() : QList<ListSection *>();
        if (!sections.isEmpty()) {
            std::optional<QString> section;
            for (const ListSection *candidate : sections) {
                if (candidate->id() == *sectionId)
                    section = candidate->id();
            }
            for (Task *task : std::as_const(moving)) {
                if (task->sectionId() != section)
                    task->setSectionId(section);
            }
        }
    }

    const bool dateOrdered = isDateOrdered(collection);
    if (dateOrdered && date) {
        for (Task *task : std::as_const(moving))
            moveTaskToDate(*task, *date);
    }

    const Task *reference = ordered.at(first);
    const std::optional<Platform::Date> referenceDay = dateOrdered ? dayOf(*reference) : std::nullopt;
    QList<Task *> group;
    for (Task *task : ordered) {
        if (!task)
            continue;
        const bool belongs = dateOrdered ? dayOf(*task) == referenceDay
                                         : task->listId() == reference->listId()
                                               && (ignoresSections || task->sectionId() == reference->sectionId());
        if (belongs)
            group.append(task);
    }
    qsizetype runStart = -1;
    qsizetype runEnd = -1;
    for (qsizetype i = 0; i < group.size(); ++i) {
        if (!isMoved(group.at(i)))
            continue;
        if (runStart < 0)
            runStart = i;
        runEnd = i;
    }
    if (runStart < 0)
        return;
    rerankTasks(runStart, runEnd + 1, dateOrdered ? TaskRank::inDate : TaskRank::inList, group);
}

} // namespace Vostrel
