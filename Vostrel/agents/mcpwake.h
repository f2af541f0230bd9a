#pragma once

#include "Vostrel/records/taskagentidentity.h"
#include "platform/date.h"

#include <QtCore/QSet>
#include <QtCore/QString>

namespace Vostrel {

// A pending wake-up of an outside agent for one delegated task.
struct MCPWake
{
    QString taskId;
    TaskAgentIdentity agent;
    // The task's activities already known when the wake was made.
    QSet<QString> knownActivityIds;
    Platform::Date date;

    bool operator==(const MCPWake &) const = default;
};

size_t qHash(const MCPWake &wake, size_t seed = 0) noexcept;

} // namespace Vostrel
