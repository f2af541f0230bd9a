#include "Vostrel/values/taskmodalproperties.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "platform/sharedcalendar.h"

namespace Vostrel {

namespace {

template<typename Record>
bool sameId(const Record *a, const Record *b)
{
    if (!a || !b)
        return !a && !b;
    return a->id() == b->id();
}

} // namespace

TaskModalProperties::TaskModalProperties(const Task &task)
    : title(task.title()),
      notes(task.notes().value_or(QString())),
      status(task.pendingStatus() ? task.pendingStatus() : task.status()),
      attachments(task.attachments()),
      attachedNoteIds(task.attachedNoteIds()),
      subtasks(task.subtasks()),
      list(task.list()),
      date(task.date()),
      hasTime(task.hasTime()),
      deadline(task.deadline()),
      duration(task.duration()),
      location(task.location()),
      priority(task.priority()),
      assignment(task.assignment()),
      m_recurrence(task.recurrence())
{
}

void TaskModalProperties::setRecurrence(const std::optional<Recurrence> &recurrence)
{
    const bool hadRule = m_recurrence.has_value();
    m_recurrence = recurrence;
    if (m_recurrence)
        date = m_recurrence->firstDueDate();
    else if (hadRule)
        date.reset();
}

bool TaskModalProperties::hasNoExtraContent() const
{
    return subtasks.isEmpty() && attachments.isEmpty() && attachedNoteIds.isEmpty() && !m_recurrence && !location;
}

bool TaskModalProperties::matchesDefaults(const TaskModalProperties &defaults) const
{
    if (!title.isEmpty() || notes != defaults.notes)
        return false;
    if (!attachments.isEmpty() || !attachedNoteIds.isEmpty())
        return false;
    if (deadline || duration || location)
        return false;
    if (priority != defaults.priority || m_recurrence || hasTime)
        return false;
    if (!sameId<List>(list, defaults.list))
        return false;
    if (subtasks != defaults.subtasks)
        return false;
    if (!date)
        return true;
    return defaults.date && Platform::sharedCalendar().isSameDay(*date, *defaults.date);
}

bool TaskModalProperties::operator==(const TaskModalProperties &other) const
{
    return title == other.title && notes == other.notes && sameId<Status>(status, other.status)
        && attachments == other.attachments && attachedNoteIds == other.attachedNoteIds
        && subtasks == other.subtasks && sameId<List>(list, other.list) && date == other.date
        && hasTime == other.hasTime && deadline == other.deadline && duration == other.duration
        && location == other.location && priority == other.priority && m_recurrence == other.m_recurrence
        && assignment == other.assignment;
}

} // namespace Vostrel
