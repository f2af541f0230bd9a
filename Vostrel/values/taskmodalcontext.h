#pragma once

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/taskmodalmode.h"
#include "Vostrel/values/taskmodalproperties.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <optional>

namespace Vostrel {


// What the task manager knows when the modal opens: the focused page's collection, the
// subtasks of what is being grouped into the new task, one selected task, and the text of
// the note block when exactly one is being grouped.
struct TaskModalContext
{
    std::optional<ItemCollection> collection;
    QList<Subtask> groupedSubtasks;
    QPointer<Task> selectedTask;
    std::optional<QString> singleGroupedBlockText;
};

// The defaults of the modal for `mode`: the context's defaults, then (for create) every
// default the mode carries. The mode's section is not part of the properties.
TaskModalProperties taskModalPropertiesForMode(const TaskModalMode &mode, const TaskModalContext &context);

} // namespace Vostrel
