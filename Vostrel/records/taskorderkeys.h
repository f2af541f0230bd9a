#pragma once

#include "platform/date.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

namespace Vostrel {

class Task;

// A task's place in its list: the list's rank ("" without a list object), the index of its
// section among the list's sections (-1 without list, section or match), then rankInList.
struct TaskListOrderKey
{
    QString listRank;
    int sectionIndex = -1;
    QString rankInList;

    bool operator==(const TaskListOrderKey &) const = default;
    friend bool operator<(const TaskListOrderKey &a, const TaskListOrderKey &b);
};

// A task's place in its days: the start of the day of its date, else of its deadline, else
// a far future day (4001-01-01 UTC); then rankInDate.
struct TaskDateOrderKey
{
    Platform::Date day;
    QString rankInDate;

    bool operator==(const TaskDateOrderKey &) const = default;
    friend bool operator<(const TaskDateOrderKey &a, const TaskDateOrderKey &b);
};

// Both places of one task, taken together.
struct TaskOrderKey
{
    TaskListOrderKey list;
    TaskDateOrderKey date;

    bool operator==(const TaskOrderKey &) const = default;
};

// The day that tasks without date and deadline sort under.
Platform::Date distantFutureDay();

using TaskChange = std::function<void(Task &task)>;

// Applies `change` to every task in the given order, then gives the tasks whose rankInList
// (or rankInDate) the change replaced fresh ranks in the order they held before the change,
// so a bulk edit that re-ranks (reopening, moving list or day) keeps their relative order.
// Ranks the change did not replace stay untouched.
void updateTasksKeepingOrder(const QList<Task *> &tasks, const TaskChange &change);
// The same over a set, in its iteration order.
void updateTasksKeepingOrder(const QSet<Task *> &tasks, const TaskChange &change);

} // namespace Vostrel
