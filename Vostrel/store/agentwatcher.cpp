// The agent loaders of the workspace-level watcher.

#include "Vostrel/store/agentwatcher.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/store/cachemerge.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/try.h"

namespace Vostrel {

namespace {

// The 50 newest settled messages plus every pending one, in chronological order, and whether
// older settled messages exist.
const QString messagesSubselect = QStringLiteral(
    "    (\n"
    "            SELECT json_group_array(json_object(\n"
    "                'id', id,\n"
    "                'role', role,\n"
    "                'parts', json(parts),\n"
    "                'attachments', json(attachments),\n"
    "                'status', status,\n"
    "                'error', error,\n"
    "                'workDuration', work_duration,\n"
    "                'fromAgentId', from_agent_id,\n"
    "                'replyToAgentId', reply_to_agent_id,\n"
    "                'turnId', turn_id,\n"
    "                'trigger', json(turn_trigger),\n"
    "                'activity', activity,\n"
    "                'deviceId', device_id,\n"
    "                'approvalAnswers', json(coalesce(approval_answers, '{}')),\n"
    "                'createdAt', created_at\n"
    "            ))\n"
    "            FROM (\n"
    "                SELECT * FROM (\n"
    "                    SELECT * FROM (SELECT * FROM agent_messages WHERE conversation_id = conversations.id AND status != 'pending' ORDER BY created_at DESC, role = 'assistant' DESC LIMIT ?)\n"
    "                    UNION ALL\n"
    "                    SELECT * FROM agent_messages WHERE conversation_id = conversations.id AND status = 'pending'\n"
    "                )\n"
    "                ORDER BY created_at, role = 'assistant'\n"
    "            )\n"
    "        ) AS conversation_messages,\n"
    "        EXISTS (SELECT 1 FROM agent_messages WHERE conversation_id = conversations.id AND status != 'pending' LIMIT 1 OFFSET ?) AS conversation_has_earlier_messages");

constexpr int messageLimit = 50;

} // namespace

const QString SyncManager::agentsStatement = QStringLiteral(
    "SELECT agents.*,\n"
    "    ? AS viewer_id,\n"
    "    conversations.prompt AS conversation_prompt,\n"
    "    conversations.last_seen_reply_id AS conversation_last_seen_reply_id,\n"
    "    conversations.calls AS conversation_calls,\n"
    "    ") + messagesSubselect + QStringLiteral(",\n"
    "    agent_sessions.harness_session_id AS session_harness_session_id,\n"
    "    agent_sessions.device_id AS session_device_id,\n"
    "    agent_memories.items AS memory_items,\n"
    "    agent_routines.items AS routine_items,\n"
    "    agent_routines.proactivity AS routine_proactivity\n"
    "FROM agents\n"
    "LEFT JOIN conversations ON conversations.id = agents.id || '_' || ?\n"
    "LEFT JOIN agent_sessions ON agent_sessions.agent_id = agents.id AND agent_sessions.user_id = ?\n"
    "LEFT JOIN agent_memories ON agent_memories.agent_id = agents.id AND agent_memories.user_id = ?\n"
    "LEFT JOIN agent_routines ON agent_routines.agent_id = agents.id AND agent_routines.user_id = ?\n"
    "WHERE agents.workspace_id = ?");

QString AgentRow::id() const
{
    return agent ? agent->id() : QString();
}

std::expected<AgentRow, Platform::RowError> AgentRow::fromRow(const Platform::RowCursor &row)
{
    const QString id = VTRY(row.getString(u"id"));
    if (id.isEmpty())
        return std::unexpected(Platform::RowError{QStringLiteral("id"), QStringLiteral("The id is empty.")});
    auto agent = std::make_unique<Agent>(id);
    agent->setName(VTRY(row.getStringOptional(u"name")).value_or(QString()));
    agent->setTitle(VTRY(row.getStringOptional(u"title")).value_or(QString()));
    agent->setRank(VTRY(row.getStringOptional(u"rank")).value_or(QString()));
    agent->setArchivedAt(VTRY(row.getDateOptional(u"archived_at")));
    AgentRow result;
    result.deletedAt = VTRY(row.getDateOptional(u"deleted_at"));
    result.agent = std::move(agent);
    return result;
}

void updateAgentValues(Agent &cached, const Agent &fresh)
{
    cached.setName(fresh.name());
    cached.setTitle(fresh.title());
    cached.setRank(fresh.rank());
    cached.setArchivedAt(fresh.archivedAt());
}

SyncManager::Loader SyncManager::agentsLoader(const QString &workspaceId, const QString &userId)
{
    QPointer<SyncManager> self(this);
    return makeLoader(agentsStatement,
                      {userId, messageLimit, messageLimit, userId, userId, userId, userId, workspaceId},
                      &AgentRow::fromRow, [self](std::vector<AgentRow> records, const QSet<QString> &unread) {
                          if (self)
                              self->applyAgents(std::move(records), unread);
                      });
}

void SyncManager::applyAgents(std::vector<AgentRow> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    std::vector<std::unique_ptr<Agent>> live;
    live.reserve(records.size());
    DataManager::CacheChangeScope scope(*dm);
    for (AgentRow &row : records) {
        if (!row.agent)
            continue;
        if (row.deletedAt) {
            // A deletion wins over local changes: the agent is gone everywhere.
            if (std::unique_ptr<Agent> removed = dm->takeAgent(row.agent->id())) {
                updateAgentValues(*removed, *row.agent);
                removed.release()->deleteLater();
            }
            continue;
        }
        live.push_back(std::move(row.agent));
    }
    CacheAccess<Agent> cache{
        [dm] { return dm->allAgents().keys(); },
        [dm](const QString &id) { return dm->agent(id); },
        [dm](const QString &id) {
            if (auto agent = dm->takeAgent(id))
                agent.release()->deleteLater();
        },
        [dm](std::unique_ptr<Agent> agent) { dm->addAgent(std::move(agent)); }};
    mergeIntoCache(std::move(live), cache, true, updateAgentValues, unreadIds);
}

} // namespace Vostrel
