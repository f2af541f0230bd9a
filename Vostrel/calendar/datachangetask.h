#pragma once

#include "Vostrel/records/attachment.h"
#include "Vostrel/records/priority.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/records/taskassignment.h"
#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace Vostrel {

class List;
class Status;
class Task;

// The values an agent or the voice capture gives a task.
struct DataChangeTask
{
    QString title;
    std::optional<Platform::Date> date;
    bool hasTime = false;
    std::optional<Platform::Date> deadline;
    std::optional<std::chrono::duration<double>> duration;
    std::optional<Priority> priority;
    QPointer<List> list;
    std::optional<QString> notes;
    std::optional<Recurrence> recurrence;
    QList<Subtask> subtasks;
    QList<Attachment> attachments;
    TaskAssignment assignment;
    QPointer<Status> status;

    // The task's current values of these fields (its linked status).
    static DataChangeTask fromTask(const Task &task);
};

} // namespace Vostrel
