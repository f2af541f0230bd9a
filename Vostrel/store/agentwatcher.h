#pragma once

#include "platform/date.h"
#include "platform/rowcursor.h"

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class Agent;

// One row of the agents query as the agent watcher reads it: the agent and whether the row
// is a deletion (deleted agents arrive with `deleted_at` set and leave the cache).
struct AgentRow
{
    std::unique_ptr<Agent> agent;
    std::optional<Platform::Date> deletedAt;

    QString id() const;
    // "id" is required; "name", "title", "rank", "archived_at" and "deleted_at" are read.
    static std::expected<AgentRow, Platform::RowError> fromRow(const Platform::RowCursor &row);
};

// Copies the stored values of a fresh agent into the cached one; only differences notify.
void updateAgentValues(Agent &cached, const Agent &fresh);

} // namespace Vostrel
