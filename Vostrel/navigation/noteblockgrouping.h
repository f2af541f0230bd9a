#pragma once

#include "Vostrel/records/subtask.h"

#include <QtCore/QList>

#include <functional>

namespace Vostrel {

// Checklist items of a note on their way into a new task. `finish` is told whether the task
// was made; whoever ends the grouping calls it exactly once.
struct NoteBlockGrouping
{
    QList<Subtask> subtasks;
    std::function<void(bool)> finish;
};

} // namespace Vostrel
