#include "Vostrel/calendar/datachangetask.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"

namespace Vostrel {

DataChangeTask DataChangeTask::fromTask(const Task &task)
{
    DataChangeTask values;
    values.title = task.title();
    values.date = task.date();
    values.hasTime = task.hasTime();
    values.deadline = task.deadline();
    values.duration = task.duration();
    values.priority = task.priority();
    values.list = task.list();
    values.notes = task.notes();
    values.recurrence = task.recurrence();
    values.subtasks = task.subtasks();
    values.attachments = task.attachments();
    values.assignment = task.assignment();
    values.status = task.status();
    return values;
}

} // namespace Vostrel
