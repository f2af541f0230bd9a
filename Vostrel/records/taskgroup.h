#pragma once

#include "Vostrel/records/priority.h"
#include "Vostrel/records/taskgrouping.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/values/icon.h"
#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>
#include <utility>

namespace Vostrel {

class Status;
class Task;

// The section of an items page a task is shown in. A status group holds the status record
// itself (so its title follows renames); an assignee group holds a copy of the member.
class TaskGroup
{
public:
    // Declaration order is also the order that hashing feeds in.
    enum class Kind {
        status,
        priority,
        noPriority,
        overdue,
        today,
        tomorrow,
        upcoming,
        noDate,
        assignee,
        noAssignee,
    };

    using Section = std::pair<TaskGroup, QList<Task *>>;

    static TaskGroup status(Status *status);
    static TaskGroup priority(Priority priority);
    static TaskGroup assignee(const WorkspaceMember &member);
    // The groups without payload; `kind` must not be status, priority or assignee.
    static TaskGroup of(Kind kind);

    Kind kind() const { return m_kind; }
    // The payloads; null or none for other kinds.
    Status *statusPayload() const { return m_status; }
    std::optional<Priority> priorityPayload() const { return m_priority; }
    std::optional<WorkspaceMember> memberPayload() const { return m_member; }

    // Unique among the groups of one grouping: "status.<id>", "priority.<raw>",
    // "assignee.<user id or e-mail>", or the kind's name ("noPriority", "overdue", ...).
    QString id() const;
    QString title() const;
    Icon icon() const;
    // The header colour, or none for groups drawn without one.
    std::optional<QColor> color(const QColor &accentColor) const;
    bool isClosedStatus() const;

    // Every group of `grouping`, in display order.
    static QList<TaskGroup> allGroups(TaskGrouping grouping, const QList<Status *> &statuses,
                                      const QList<WorkspaceMember> &members);
    // The group `task` falls into, or none (a status grouping without any status that fits).
    static std::optional<TaskGroup> groupOf(const Task &task, TaskGrouping grouping,
                                            const QList<Status *> &statuses,
                                            const QList<WorkspaceMember> &members);
    // The groups of `grouping` in display order, each with its tasks in their given order.
    // Groups without tasks are kept only when `showsEmptyGroups` is set, and never for the
    // date grouping. A task whose group is not among the listed ones is left out.
    static QList<Section> sections(const QList<Task *> &tasks, const QList<WorkspaceMember> &members,
                                   const QList<Status *> &statuses, bool showsEmptyGroups,
                                   TaskGrouping grouping);

    // Same kind and, for status groups, the same status id; for priority groups the same
    // priority; for assignee groups equal members.
    bool operator==(const TaskGroup &other) const;

private:
    explicit TaskGroup(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QPointer<Status> m_status;
    std::optional<Priority> m_priority;
    std::optional<WorkspaceMember> m_member;
};

size_t qHash(const TaskGroup &group, size_t seed = 0) noexcept;

// Dated tasks split for the scheduled pages: first the tasks of days before today, then the
// others by the start of their day (a task with neither date nor deadline counts as
// today's). Every list keeps the given order.
std::pair<QList<Task *>, QMap<Platform::Date, QList<Task *>>> groupTasksByDay(const QList<Task *> &tasks);

} // namespace Vostrel
