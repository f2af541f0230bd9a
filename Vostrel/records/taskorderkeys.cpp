#include "Vostrel/records/taskorderkeys.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/rerank.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/rank.h"
#include "platform/sharedcalendar.h"

#include <algorithm>

namespace Vostrel {

bool operator<(const TaskListOrderKey &a, const TaskListOrderKey &b)
{
    if (a.listRank != b.listRank)
        return a.listRank < b.listRank;
    if (a.sectionIndex != b.sectionIndex)
        return a.sectionIndex < b.sectionIndex;
    return a.rankInList < b.rankInList;
}

bool operator<(const TaskDateOrderKey &a, const TaskDateOrderKey &b)
{
    if (a.day != b.day)
        return a.day < b.day;
    return a.rankInDate < b.rankInDate;
}

Platform::Date distantFutureDay()
{
    // 4001-01-01T00:00:00Z
    return Platform::Date::fromMicrosecondsSinceEpoch(64'092'211'200'000'000);
}

TaskListOrderKey Task::listOrderKey() const
{
    TaskListOrderKey key;
    key.rankInList = m_rankInList;
    const List *list = m_list.data();
    if (!list)
        return key;
    key.listRank = list->rank();
    if (m_sectionId) {
        const QList<ListSection *> sections = list->sections();
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (sections[i] && sections[i]->id() == *m_sectionId) {
                key.sectionIndex = int(i);
                break;
            }
        }
    }
    return key;
}

TaskDateOrderKey Task::dateOrderKey() const
{
    const std::optional<Platform::Date> day = m_date ? m_date : m_deadline;
    return TaskDateOrderKey{day ? Platform::sharedCalendar().startOfDay(*day) : distantFutureDay(),
                            m_rankInDate};
}

QList<std::pair<Task *, TaskOrderKey>> Task::orderKeys(const QList<Task *> &tasks)
{
    QList<std::pair<Task *, TaskOrderKey>> keys;
    keys.reserve(tasks.size());
    for (Task *task : tasks)
        keys.append({task, task->orderKey()});
    return keys;
}

bool Task::lessByDate(const Task &a, const Task &b)
{
    const Platform::Date now = Platform::Date::now();
    return a.m_date.value_or(now) < b.m_date.value_or(now);
}

bool Task::lessByRankInList(const Task &a, const Task &b)
{
    return a.m_rankInList < b.m_rankInList;
}

void updateTasksKeepingOrder(const QList<Task *> &tasks, const TaskChange &change)
{
    const QList<std::pair<Task *, TaskOrderKey>> before = Task::orderKeys(tasks);
    for (Task *task : tasks)
        change(*task);

    // Tasks whose rank the change replaced, in the order their keys held before it.
    QList<std::pair<Task *, TaskListOrderKey>> listMoved;
    QList<std::pair<Task *, TaskDateOrderKey>> dayMoved;
    for (const auto &[task, key] : before) {
        if (task->rankInList() != key.list.rankInList)
            listMoved.append({task, key.list});
        if (task->rankInDate() != key.date.rankInDate)
            dayMoved.append({task, key.date});
    }
    const auto byKey = [](const auto &a, const auto &b) { return a.second < b.second; };
    std::stable_sort(listMoved.begin(), listMoved.end(), byKey);
    std::stable_sort(dayMoved.begin(), dayMoved.end(), byKey);

    const auto tasksOf = [](const auto &pairs) {
        QList<Task *> out;
        out.reserve(pairs.size());
        for (const auto &pair : pairs)
            out.append(pair.first);
        return out;
    };
    // Moved tasks go to the front of their new list or day, keeping their earlier order.
    const QList<Task *> inList = tasksOf(listMoved);
    const QList<Task *> inDay = tasksOf(dayMoved);
    rerankTasks(0, inList.size(), TaskRank::inList, inList);
    rerankTasks(0, inDay.size(), TaskRank::inDate, inDay);
}

void updateTasksKeepingOrder(const QSet<Task *> &tasks, const TaskChange &change)
{
    QList<Task *> ordered;
    ordered.reserve(tasks.size());
    for (Task *task : tasks)
        ordered.append(task);
    updateTasksKeepingOrder(ordered, change);
}

} // namespace Vostrel
