#pragma once

#include "platform/rowcursor.h"

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <expected>
#include <optional>

namespace Vostrel {

// One queued run of an agent's routine, as the backend leaves it in "routine_runs".
struct AgentRoutineRun
{
    QString id;
    std::optional<QUuid> routineId; // none when the row's text is no UUID
    QString agentId;
    std::optional<QString> payload; // what the trigger delivered, such as a webhook's body

    bool operator==(const AgentRoutineRun &) const = default;

    // "id", "routine_id" and "agent_id" are required text; "payload" may be NULL.
    static std::expected<AgentRoutineRun, Platform::RowError> fromRow(const Platform::RowCursor &row);
};

} // namespace Vostrel
