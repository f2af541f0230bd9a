#include "Vostrel/values/taskmodalcontext.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/status.h"
#include "Vostrel/records/task.h"
#include "Vostrel/values/taskmodalpropertiesfromcollection.h"

namespace Vostrel {

TaskModalProperties taskModalPropertiesForMode(const TaskModalMode &mode, const TaskModalContext &context)
{
    TaskModalProperties properties = taskModalPropertiesFromCollection(
        context.collection, context.groupedSubtasks, context.selectedTask.data());
    if (context.singleGroupedBlockText) {
        properties.notes = *context.singleGroupedBlockText;
        properties.subtasks.clear();
    }

    const auto *create = std::get_if<TaskModalMode::Create>(&mode.value);
    if (!create)
        return properties;
    if (create->defaultList)
        properties.list = create->defaultList;
    if (create->defaultDate)
        properties.date = create->defaultDate;
    if (create->status)
        properties.status = create->status;
    if (create->priority)
        properties.priority = create->priority;
    if (create->assigneeId)
        properties.assignment = TaskAssignment(create->assigneeId, std::nullopt, std::nullopt);
    return properties;
}

} // namespace Vostrel
