#pragma once

#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/values/taskmodalproperties.h"

#include <QtCore/QList>

#include <optional>

namespace Vostrel {

class Task;

// The defaults of a new task from the page being shown: its list (or, on the tasks page, the
// selected task's list) and, on the dated pages, the selected task's day or the current
// moment (tomorrow on Upcoming). hasTime stays false.
TaskModalProperties taskModalPropertiesFromCollection(const std::optional<ItemCollection> &collection,
                                                      const QList<Subtask> &subtasks,
                                                      const Task *selectedTask);

} // namespace Vostrel
