#include "Vostrel/navigation/itemdragstate.h"

namespace Vostrel {

QList<Task *> ItemDragState::draggedTasks() const
{
    QList<Task *> tasks;
    for (const CollectionItem &item : draggedItems) {
        if (Task *task = item.taskPayload())
            tasks.append(task);
    }
    return tasks;
}

} // namespace Vostrel
