#pragma once

#include "Vostrel/records/taskactivity.h"
#include "Vostrel/records/taskagentidentity.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

class Task;

// A task that an outside agent works on. The task is the shared record, not a copy.
struct MCPWork
{
    QPointer<Task> task;
    TaskAgentIdentity agent;
    std::optional<TaskActivity> activity; // the latest activity of this work

    // The task's current id, so a list keyed by it follows the task; empty once it is gone.
    QString id() const;
};

} // namespace Vostrel
