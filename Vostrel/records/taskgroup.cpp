#include "Vostrel/records/taskgroup.h"

#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/appearance.h"
#include "platform/sharedcalendar.h"

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace Vostrel {

namespace {

// The desktop's red and orange as the application's own design draws them.
QColor systemRed()
{
    return Appearance::shared().colorScheme() == ColorScheme::dark ? QColor(0xFF, 0x45, 0x3A)
                                                                  : QColor(0xFF, 0x3B, 0x30);
}

QColor systemOrange()
{
    return Appearance::shared().colorScheme() == ColorScheme::dark ? QColor(0xFF, 0x9F, 0x0A)
                                                                  : QColor(0xFF, 0x95, 0x00);
}

QColor withOpacity(QColor color, float opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// The primary and secondary label colours of the widget style.
QColor primaryLabel()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor secondaryLabel()
{
    return QGuiApplication::palette().color(QPalette::PlaceholderText);
}

QString categorySymbol(StatusCategory category)
{
    switch (category) {
    case StatusCategory::notStarted:
        return QStringLiteral("ryx.circle");
    case StatusCategory::active:
        return QStringLiteral("ryx.circle.half.inset");
    case StatusCategory::review:
        return QStringLiteral("ryx.circle.dot");
    case StatusCategory::done:
        return QStringLiteral("ryx.checkmark.circle.fill");
    case StatusCategory::cancelled:
        return QStringLiteral("ryx.xmark.circle.fill");
    }
    return {};
}

// The first status of `category`: smallest rank, then smallest id.
Status *firstStatus(const QList<Status *> &statuses, StatusCategory category)
{
    Status *first = nullptr;
    for (Status *status : statuses) {
        if (!status || status->category() != category)
            continue;
        if (!first || status->rank() < first->rank()
            || (status->rank() == first->rank() && status->id() < first->id()))
            first = status;
    }
    return first;
}

} // namespace

TaskGroup TaskGroup::status(Status *status)
{
    TaskGroup group(Kind::status);
    group.m_status = status;
    return group;
}

TaskGroup TaskGroup::priority(Priority priority)
{
    TaskGroup group(Kind::priority);
    group.m_priority = priority;
    return group;
}

TaskGroup TaskGroup::assignee(const WorkspaceMember &member)
{
    TaskGroup group(Kind::assignee);
    group.m_member = member;
    return group;
}

TaskGroup TaskGroup::of(Kind kind)
{
    Q_ASSERT(kind != Kind::status && kind != Kind::priority && kind != Kind::assignee);
    return TaskGroup(kind);
}

QString TaskGroup::id() const
{
    switch (m_kind) {
    case Kind::status:
        return QStringLiteral("status.") + (m_status ? m_status->id() : QString());
    case Kind::priority:
        return QStringLiteral("priority.") + QString::number(rawValue(m_priority.value_or(Priority::low)));
    case Kind::noPriority:
        return QStringLiteral("noPriority");
    case Kind::overdue:
        return QStringLiteral("overdue");
    case Kind::today:
        return QStringLiteral("today");
    case Kind::tomorrow:
        return QStringLiteral("tomorrow");
    case Kind::upcoming:
        return QStringLiteral("upcoming");
    case Kind::noDate:
        return QStringLiteral("noDate");
    case Kind::assignee:
        return QStringLiteral("assignee.") + (m_member ? m_member->id() : QString());
    case Kind::noAssignee:
        return QStringLiteral("noAssignee");
    }
    return {};
}

QString TaskGroup::title() const
{
    switch (m_kind) {
    case Kind::status:
        return m_status ? m_status->name() : QString();
    case Kind::priority:
        return Vostrel::title(m_priority.value_or(Priority::low));
    case Kind::noPriority:
        return QStringLiteral("No Priority");
    case Kind::overdue:
        return QStringLiteral("Overdue");
    case Kind::today:
        return QStringLiteral("Today");
    case Kind::tomorrow:
        return QStringLiteral("Tomorrow");
    case Kind::upcoming:
        return QStringLiteral("Upcoming");
    case Kind::noDate:
        return QStringLiteral("No Date");
    case Kind::assignee:
        if (!m_member)
            return {};
        return m_member->fullName().value_or(m_member->email);
    case Kind::noAssignee:
        return QStringLiteral("No Assignee");
    }
    return {};
}

Icon TaskGroup::icon() const
{
    switch (m_kind) {
    case Kind::status:
        return Icon::symbol(categorySymbol(m_status ? m_status->category() : StatusCategory::notStarted));
    case Kind::priority:
    case Kind::noPriority:
        return Icon::symbol(QStringLiteral("ryx.flag.fill"));
    case Kind::today:
        return Icon::symbol(QStringLiteral("ryx.sun.horizon.fill"));
    case Kind::upcoming:
        return Icon::symbol(QStringLiteral("ryx.calendar.grid.fill"));
    case Kind::overdue:
    case Kind::tomorrow:
    case Kind::noDate:
        return Icon::symbol(QStringLiteral("ryx.calendar.fill"));
    case Kind::assignee:
        if (!m_member)
            return Icon::avatar(std::nullopt, QStringLiteral("M"));
        return Icon::avatar(m_member->photoURL, m_member->initial());
    case Kind::noAssignee:
        return Icon::symbol(QStringLiteral("ryx.user.fill"));
    }
    return {};
}

std::optional<QColor> TaskGroup::color(const QColor &accentColor) const
{
    switch (m_kind) {
    case Kind::status:
        if (!m_status)
            return std::nullopt;
        return Status::displayColor(m_status->color(), accentColor, m_status->category());
    case Kind::priority:
        switch (m_priority.value_or(Priority::low)) {
        case Priority::critical:
            return systemRed();
        case Priority::important:
            return systemOrange();
        case Priority::low:
            return withOpacity(primaryLabel(), 0.3f);
        }
        return std::nullopt;
    case Kind::noPriority:
        return withOpacity(secondaryLabel(), 0.25f);
    case Kind::overdue:
        return systemRed();
    case Kind::noDate:
    case Kind::noAssignee:
        return withOpacity(secondaryLabel(), 0.5f);
    case Kind::today:
    case Kind::tomorrow:
    case Kind::upcoming:
    case Kind::assignee:
        return std::nullopt;
    }
    return std::nullopt;
}

bool TaskGroup::isClosedStatus() const
{
    return m_kind == Kind::status && m_status && m_status->isClosed();
}

QList<TaskGroup> TaskGroup::allGroups(TaskGrouping grouping, const QList<Status *> &statuses,
                                      const QList<WorkspaceMember> &members)
{
    QList<TaskGroup> groups;
    switch (grouping) {
    case TaskGrouping::status:
        for (Status *status : statuses) {
            if (status)
                groups.append(TaskGroup::status(status));
        }
        break;
    case TaskGrouping::priority:
        for (Priority priority : allPriorities)
            groups.append(TaskGroup::priority(priority));
        groups.append(TaskGroup(Kind::noPriority));
        break;
    case TaskGrouping::date:
        for (Kind kind : {Kind::overdue, Kind::today, Kind::tomorrow, Kind::upcoming, Kind::noDate})
            groups.append(TaskGroup(kind));
        break;
    case TaskGrouping::assignee:
        for (const WorkspaceMember &member : members)
            groups.append(TaskGroup::assignee(member));
        groups.append(TaskGroup(Kind::noAssignee));
        break;
    }
    return groups;
}

std::optional<TaskGroup> TaskGroup::groupOf(const Task &task, TaskGrouping grouping,
                                            const QList<Status *> &statuses,
                                            const QList<WorkspaceMember> &members)
{
    switch (grouping) {
    case TaskGrouping::priority:
        if (const std::optional<Priority> priority = task.priority())
            return TaskGroup::priority(*priority);
        return TaskGroup(Kind::noPriority);
    case TaskGrouping::date: {
        const std::optional<Platform::Date> date = task.effectiveDate();
        if (!date)
            return TaskGroup(Kind::noDate);
        const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
        const Platform::Date day = calendar.startOfDay(*date);
        const Platform::Date today = calendar.startOfDay(Platform::Date::now());
        if (day < today)
            return TaskGroup(Kind::overdue);
        if (day == today)
            return TaskGroup(Kind::today);
        if (day == calendar.addingDays(today, 1))
            return TaskGroup(Kind::tomorrow);
        return TaskGroup(Kind::upcoming);
    }
    case TaskGrouping::assignee: {
        const std::optional<QString> memberId = task.assignment().assigneeId();
        if (memberId) {
            for (const WorkspaceMember &member : members) {
                if (member.id() == *memberId)
                    return TaskGroup::assignee(member);
            }
        }
        return TaskGroup(Kind::noAssignee);
    }
    case TaskGrouping::status:
        if (Status *status = task.status())
            return TaskGroup::status(status);
        if (Status *fallback = firstStatus(statuses, task.statusCategory()))
            return TaskGroup::status(fallback);
        return std::nullopt;
    }
    return std::nullopt;
}

QList<TaskGroup::Section> TaskGroup::sections(const QList<Task *> &tasks,
                                              const QList<WorkspaceMember> &members,
                                              const QList<Status *> &statuses, bool showsEmptyGroups,
                                              TaskGrouping grouping)
{
    QHash<TaskGroup, QList<Task *>> tasksByGroup;
    for (Task *task : tasks) {
        if (!task)
            continue;
        if (std::optional<TaskGroup> group = groupOf(*task, grouping, statuses, members))
            tasksByGroup[*group].append(task);
    }

    const bool keepsEmpty = showsEmptyGroups && grouping != TaskGrouping::date;
    QList<Section> result;
    for (const TaskGroup &group : allGroups(grouping, statuses, members)) {
        QList<Task *> groupTasks = tasksByGroup.value(group);
        if (!groupTasks.isEmpty() || keepsEmpty)
            result.append({group, std::move(groupTasks)});
    }
    return result;
}

bool TaskGroup::operator==(const TaskGroup &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::status:
        return (m_status ? m_status->id() : QString()) == (other.m_status ? other.m_status->id() : QString());
    case Kind::priority:
        return m_priority == other.m_priority;
    case Kind::assignee:
        return m_member == other.m_member;
    default:
        return true;
    }
}

size_t qHash(const TaskGroup &group, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(group.kind()));
    switch (group.kind()) {
    case TaskGroup::Kind::status:
        return combine(seed, group.statusPayload() ? group.statusPayload()->id() : QString());
    case TaskGroup::Kind::priority:
        return combine(seed, rawValue(group.priorityPayload().value_or(Priority::low)));
    case TaskGroup::Kind::assignee:
        return group.memberPayload() ? combine(seed, *group.memberPayload()) : seed;
    default:
        return seed;
    }
}

std::pair<QList<Task *>, QMap<Platform::Date, QList<Task *>>> groupTasksByDay(const QList<Task *> &tasks)
{
    const Platform::SharedCalendar &calendar = Platform::sharedCalendar();
    const Platform::Date today = calendar.startOfDay(Platform::Date::now());
    QList<Task *> overdue;
    QMap<Platform::Date, QList<Task *>> days;
    for (Task *task : tasks) {
        if (!task)
            continue;
        const Platform::Date day = calendar.startOfDay(task->effectiveDate().value_or(today));
        if (day < today)
            overdue.append(task);
        else
            days[day].append(task);
    }
    return {std::move(overdue), std::move(days)};
}

} // namespace Vostrel
