#include "Vostrel/agents/mcpwork.h"

#include "Vostrel/records/task.h"

namespace Vostrel {

QString MCPWork::id() const
{
    return task ? task->id() : QString();
}

} // namespace Vostrel
