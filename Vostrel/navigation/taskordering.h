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
    // What decides between tasks whose sort keys and ranks are equal.
    enum class TieBreak {
        incoming,     // the incoming order
        listSections, // the position of their section in their list, then the incoming order
    };

    // Stable; each task's keys are read once. With TieBreak::listSections the tasks of one
    // list may come in any order and leave as a sort of the list's own order would leave them.
    static QList<Task *> sorted(const QList<Task *> &tasks, TaskSort sort, const ItemCollection &collection,
                                TieBreak tieBreak = TieBreak::incoming);
    // Whether the collection breaks ties by rankInDate.
    static bool ranksByDate(const ItemCollection &collection);
    // Code-point order of two UTF-16 strings (surrogate pairs sort above the BMP).
    static bool lessByCodePoint(const QString &a, const QString &b);
};

} // namespace Vostrel
