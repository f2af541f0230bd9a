#pragma once

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/records/tasksort.h"

#include <QtCore/QList>

namespace Vostrel {

class Task;

// The four task orderings of an items page and their rank tie-break. Date runs earliest
// first (undated last), creation newest first, priority most urgent first (none last), title
// case-insensitively in code-point order. Ties fall to rankInDate on the scheduled
// collections and the agenda, else to rankInList; equal ranks keep the incoming order.
class TaskOrdering
{
public:
    // Stable; each task's keys are read once.
    static QList<Task *> sorted(const QList<Task *> &tasks, TaskSort sort, const ItemCollection &collection);
    // Whether the collection breaks ties by rankInDate.
    static bool ranksByDate(const ItemCollection &collection);
    // Code-point order of two UTF-16 strings (surrogate pairs sort above the BMP).
    static bool lessByCodePoint(const QString &a, const QString &b);
};

} // namespace Vostrel
