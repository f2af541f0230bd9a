#pragma once

#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace Vostrel {

// One queued run of an agent's routine, as the routine scheduler leaves it in
// "routine_runs"; the payload is the routine's own JSON.
struct AgentRoutineRun
{
    QString id;
    QString routineId;
    QString agentId;
    QJsonValue payload;
    std::optional<Platform::Date> createdAt;

    bool operator==(const AgentRoutineRun &) const = default;

    // A "routine_runs" row: "id", "routine_id" and "agent_id" are required; "payload" is JSON
    // text (null reads as null).
    static std::expected<AgentRoutineRun, Platform::RowError> fromRow(const Platform::RowCursor &row);
};

} // namespace Vostrel
