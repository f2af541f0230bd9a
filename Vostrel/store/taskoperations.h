#pragma once

// Values that the data manager's task operations take and give.

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/records/attachment.h"
#include "Vostrel/records/mapitem.h"
#include "Vostrel/records/priority.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/records/tasksource.h"
#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace Vostrel {

class List;
class Status;
class Task;

// The most tasks a workspace's cache may hold before creating, duplicating and pasting stop
// (the limit itself still allows one more).
inline constexpr qsizetype maxCachedTasks = 10'000;

// The tasks in list order: the list's rank, the section's place in the list (no section
// first), then the rank in the list. Stable: equal keys keep the given order.
QList<Task *> sortTasksInListOrder(const QList<Task *> &tasks);

// Why a task operation the user asked for did not happen. `message` is what the user reads.
struct TaskOperationError
{
    enum class Kind { notSignedIn, tooManyTasks, writeFailed };
    Kind kind;
    QString message;

    bool operator==(const TaskOperationError &) const = default;
};

// One task closed by a flush of the closing queue: the status it was closed with and the one
// it had before (none when it had none). Statuses are weak: a status deleted since is none.
struct ClosedTask
{
    QString id;
    QPointer<Status> status;
    QPointer<Status> previousStatus;
};

// A repeating task moved on by a flush: the occurrence it was on, its subtasks then, and the
// closed copy that records the occurrence (none when no copy could be made).
struct RollOverRecord
{
    QString id;
    Platform::Date occurrenceDate;
    QList<Subtask> subtasks;
    std::optional<QString> copyId;
};

// The values of a task made in the task modal.
struct NewTask
{
    Task *anchor = nullptr; // placed right after it in its list and its day
    List *list = nullptr;
    std::optional<QString> sectionId;
    QString title;
    std::optional<QString> notes;
    std::optional<Platform::Date> date;
    std::optional<Platform::Date> deadline;
    std::optional<std::chrono::duration<double>> duration;
    bool hasTime = false;
    std::optional<Priority> priority;
    std::optional<MapItem> location;
    std::optional<Recurrence> recurrence;
    QList<Subtask> subtasks;
    QList<Attachment> attachments;
    QStringList attachedNoteIds;
    Status *status = nullptr; // none: the default not-started status
    TaskAssignment assignment;
    std::optional<TaskSource> source;
};

// The fields a parse may change, as they were when the title was sent; a field that differs
// when the answer comes was changed by the user meanwhile and keeps the user's value.
struct TaskParseSnapshot
{
    QString title;
    std::optional<QString> listId;
    std::optional<Priority> priority;
    std::optional<Platform::Date> date;
    bool hasTime = false;
    std::optional<std::chrono::duration<double>> duration;
    std::optional<Platform::Date> deadline;
    std::optional<Recurrence> recurrence;
    std::optional<QString> notes;
    TaskAssignment assignment;
};

// The tasks of one built-in grouping: the inbox or a list, and its open tasks in list order.
struct TaskCollectionGroup
{
    ItemCollection collection;
    QList<Task *> tasks;
};

struct TitledTaskGroup
{
    QString title;
    QList<Task *> tasks;
};

// Every built-in page and both badges, computed together in one pass over the cache.
struct BuiltInCollections
{
    QList<Task *> today;
    QList<Task *> upcoming;
    QList<Task *> thisWeek;
    QList<Task *> overdue;
    QList<Task *> agenda;    // every open dated task, in day order
    QList<Task *> inbox;     // open tasks without a list, in list order
    QList<TaskCollectionGroup> tasks; // the tasks page: inbox first, then lists in outline order
    QList<Task *> completed; // every closed task, most recently closed first
    int inboxCount = 0;
    int todayCount = 0;
};

} // namespace Vostrel
