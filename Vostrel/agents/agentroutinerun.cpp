#include "Vostrel/agents/agentroutinerun.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

std::expected<AgentRoutineRun, Platform::RowError> AgentRoutineRun::fromRow(const Platform::RowCursor &row)
{
    AgentRoutineRun run;
    run.id = VTRY(row.getString(u"id"));
    run.routineId = AgentJson::parseUuid(VTRY(row.getString(u"routine_id")));
    run.agentId = VTRY(row.getString(u"agent_id"));
    run.payload = VTRY(row.getStringOptional(u"payload"));
    return run;
}

} // namespace Vostrel
