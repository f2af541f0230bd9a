#pragma once

#include "Vostrel/records/attachment.h"
#include "Vostrel/records/mapitem.h"
#include "Vostrel/records/priority.h"
#include "Vostrel/records/recurrence.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/records/taskassignment.h"
#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace Vostrel {

class List;
class Status;
class Task;

// The working copy of a task while the task modal (or the floating task panel) is open. The
// form edits this plain value, never the task; the list and status stay references to the
// shared records.
class TaskModalProperties
{
public:
    using Duration = std::chrono::duration<double>;

    TaskModalProperties() = default;
    // The values of an existing task; its pending status wins over its stored one.
    explicit TaskModalProperties(const Task &task);

    QString title;
    QString notes;
    QPointer<Status> status;
    QList<Attachment> attachments;
    QStringList attachedNoteIds;
    QList<Subtask> subtasks;
    QPointer<List> list;
    std::optional<Platform::Date> date;
    bool hasTime = false;
    std::optional<Platform::Date> deadline;
    std::optional<Duration> duration;
    std::optional<MapItem> location;
    std::optional<Priority> priority;
    TaskAssignment assignment;

    std::optional<Recurrence> recurrence() const { return m_recurrence; }
    // Ties the date to the rule: a present rule (also an unchanged one) moves the date to its
    // first due day from today, removing a rule clears the date; hasTime is left alone.
    void setRecurrence(const std::optional<Recurrence> &recurrence);

    // No subtasks, attachments, attached notes, repeat rule or location.
    bool hasNoExtraContent() const;
    // Whether this value still holds nothing beyond the create defaults; closing such a
    // create form loses nothing.
    bool matchesDefaults(const TaskModalProperties &defaults) const;

    // Status and list compare by id, the location by the map item's equality.
    bool operator==(const TaskModalProperties &other) const;

private:
    std::optional<Recurrence> m_recurrence;
};

} // namespace Vostrel
