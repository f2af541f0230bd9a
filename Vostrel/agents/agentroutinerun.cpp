#include "Vostrel/agents/agentroutinerun.h"

#include "platform/try.h"

namespace Vostrel {

std::expected<AgentRoutineRun, Platform::RowError> AgentRoutineRun::fromRow(const Platform::RowCursor &row)
{
    AgentRoutineRun run;
    run.id = VTRY(row.getString(u"id"));
    run.routineId = VTRY(row.getString(u"routine_id"));
    run.agentId = VTRY(row.getString(u"agent_id"));
    run.payload = VTRY(row.getJSONValueOptional(u"payload")).value_or(QJsonValue(QJsonValue::Null));
    run.createdAt = VTRY(row.getDateOptional(u"created_at"));
    return run;
}

} // namespace Vostrel
