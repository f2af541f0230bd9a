// The agent loaders of the workspace-level watcher: the agents with the user's own
// conversation, session, memories and routines; the user's group conversations; the queued
// routine runs. Also the data manager's group conversation cache and agents manager.

#include "Vostrel/store/agentwatcher.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutinerun.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/cachemerge.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/store/syncmanager.h"

namespace Vostrel {

const QString &agentMessagesSubselect()
{
    // The 50 newest settled messages plus every pending one, in chronological order (a reply
    // after what it answers within one instant), and whether older settled messages exist.
    static const QString subselect = QStringLiteral(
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
    return subselect;
}

const QString SyncManager::agentsStatement = QStringLiteral(
    "SELECT agents.*,\n"
    "    ? AS viewer_id,\n"
    "    conversations.prompt AS conversation_prompt,\n"
    "    conversations.last_seen_reply_id AS conversation_last_seen_reply_id,\n"
    "    conversations.calls AS conversation_calls,\n"
    "    ") + agentMessagesSubselect() + QStringLiteral(",\n"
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

const QString SyncManager::groupConversationsStatement = QStringLiteral(
    "SELECT conversations.*,\n"
    "    ? AS viewer_id,\n"
    "    (\n"
    "        SELECT json_group_array(agent_id)\n"
    "        FROM conversation_participants WHERE conversation_id = conversations.id\n"
    "    ) AS participants,\n"
    "    ") + agentMessagesSubselect() + QStringLiteral("\n"
    "FROM conversations\n"
    "WHERE conversations.kind = 'group' AND conversations.workspace_id = ? AND conversations.user_id = ?");

const QString SyncManager::routineRunsStatement =
    QStringLiteral("SELECT * FROM routine_runs WHERE workspace_id = ? ORDER BY created_at");

SyncManager::Loader SyncManager::agentsLoader(const QString &workspaceId, const QString &userId)
{
    QPointer<SyncManager> self(this);
    return makeLoader(agentsStatement,
                      {userId, agentMessageLimit, agentMessageLimit, userId, userId, userId, userId, workspaceId},
                      &Agent::fromRow, [self](std::vector<std::unique_ptr<Agent>> records, const QSet<QString> &unread) {
                          if (self)
                              self->applyAgents(std::move(records), unread);
                      });
}

SyncManager::Loader SyncManager::groupConversationsLoader(const QString &workspaceId, const QString &userId)
{
    QPointer<SyncManager> self(this);
    return makeLoader(groupConversationsStatement, {userId, agentMessageLimit, agentMessageLimit, workspaceId, userId},
                      &AgentConversation::fromRow,
                      [self](std::vector<std::unique_ptr<AgentConversation>> records, const QSet<QString> &unread) {
                          if (self)
                              self->applyGroupConversations(std::move(records), unread);
                      });
}

SyncManager::Loader SyncManager::routineRunsLoader(const QString &workspaceId)
{
    QPointer<SyncManager> self(this);
    return makeLoader(routineRunsStatement, {workspaceId}, &AgentRoutineRun::fromRow,
                      [self](QList<AgentRoutineRun> records, const QSet<QString> &unread) {
                          if (self)
                              self->applyRoutineRuns(std::move(records), unread);
                      });
}

QSet<QUuid> SyncManager::runningTurnIds() const
{
    QSet<QUuid> ids;
    if (DataManager *dm = m_dataManager) {
        for (const Agent *agent : dm->allAgents()) {
            if (const AgentTurn *turn = agent->turn())
                ids.insert(turn->id());
        }
    }
    return ids;
}

void SyncManager::refreshAgent(Agent &cached, const Agent &fresh, const QSet<QUuid> &runningTurnIds,
                               bool remoteControl, const BatchSaveManager &saves)
{
    cached.updateValues(fresh);

    AgentConversation &conversation = *cached.conversation();
    const bool conversationUnsynced = saves.hasUnsyncedChanges(conversation.id());
    if (!conversationUnsynced)
        conversation.updateValues(*fresh.conversation());
    conversation.mergeMessages(*fresh.conversation(), runningTurnIds);
    if (remoteControl)
        conversation.adoptApprovalAnswers(*fresh.conversation());

    if (!saves.hasUnsyncedChanges(cached.memories()->id()))
        cached.memories()->updateValues(*fresh.memories());
    if (!saves.hasUnsyncedChanges(cached.routines()->id()))
        cached.routines()->updateValues(*fresh.routines());
    if (!saves.hasUnsyncedChanges(cached.session()->id()))
        cached.session()->updateValues(*fresh.session());
}

void SyncManager::refreshGroupConversation(AgentConversation &cached, const AgentConversation &fresh,
                                           const QSet<QUuid> &runningTurnIds, bool remoteControl,
                                           const BatchSaveManager &saves)
{
    const bool unsynced = saves.hasUnsyncedChanges(cached.id());
    if (!unsynced)
        cached.updateValues(fresh);
    cached.mergeMessages(fresh, runningTurnIds);
    if (remoteControl)
        cached.adoptApprovalAnswers(fresh);

    const QStringList freshIds = fresh.participantAgentIds();
    const QStringList cachedIds = cached.participantAgentIds();
    QList<AgentConversationParticipant *> participants;
    for (AgentConversationParticipant *participant : cached.participants()) {
        if (freshIds.contains(participant->agentId()) || saves.hasUnsyncedChanges(participant->id()))
            participants.append(participant);
    }
    const qsizetype kept = participants.size();
    for (const AgentConversationParticipant *participant : fresh.participants()) {
        if (cachedIds.contains(participant->agentId()))
            continue;
        AgentConversationParticipant *added = participant->copy().release();
        added->setAutoSaveEnabled(true);
        participants.append(added);
    }
    if (kept < cached.participants().size() || participants.size() > kept)
        cached.setParticipants(participants);
}

void SyncManager::applyAgents(std::vector<std::unique_ptr<Agent>> records, const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    QPointer<AgentsManager> agents = dm->agentsManager();
    std::vector<std::unique_ptr<Agent>> live;
    live.reserve(records.size());
    for (std::unique_ptr<Agent> &record : records) {
        if (!record->deletedAt()) {
            live.push_back(std::move(record));
            continue;
        }
        // A deletion wins over local changes: the agent is gone everywhere.
        if (std::unique_ptr<Agent> removed = dm->takeAgent(record->id())) {
            removed->updateValues(*record);
            if (agents)
                agents->stopTurn(*removed);
            removed.release()->deleteLater();
        }
    }

    const bool remoteControl = agents && agents->isRemoteControlEnabled();
    const QSet<QUuid> running = runningTurnIds();
    const BatchSaveManager &saves = BatchSaveManager::shared();
    {
        DataManager::CacheChangeScope scope(*dm);
        CacheAccess<Agent> cache{
            [dm] { return dm->allAgents().keys(); },
            [dm](const QString &id) { return dm->agent(id); },
            [dm](const QString &id) {
                if (auto agent = dm->takeAgent(id))
                    agent.release()->deleteLater();
            },
            [dm](std::unique_ptr<Agent> agent) { dm->addAgent(std::move(agent)); }};
        mergeIntoCache(
            std::move(live), cache, true,
            [&](Agent &cached, const Agent &fresh) { refreshAgent(cached, fresh, running, remoteControl, saves); },
            unreadIds, saves);
    }
    // An agent read without a rank keeps the one it was given, written back once.
    for (Agent *agent : dm->allAgents())
        agent->saveGeneratedRank();
    if (!agents)
        return;

    // A turn runs only on the device the session names.
    const QString device = agents->deviceIdentifier();
    const QList<QPointer<Agent>> cached = [dm] {
        QList<QPointer<Agent>> list;
        for (Agent *agent : dm->allAgents())
            list.append(agent);
        return list;
    }();
    for (const QPointer<Agent> &agent : cached) {
        const std::optional<QString> sessionDevice = agent ? agent->session()->deviceId() : std::nullopt;
        if (agent && agents && (!sessionDevice || *sessionDevice != device))
            agents->stopTurn(*agent);
    }
    settleTurns(agents, cached);
}

void SyncManager::applyGroupConversations(std::vector<std::unique_ptr<AgentConversation>> records,
                                          const QSet<QString> &unreadIds)
{
    DataManager *dm = m_dataManager;
    if (!dm)
        return;
    QPointer<AgentsManager> agents = dm->agentsManager();
    const bool remoteControl = agents && agents->isRemoteControlEnabled();
    const QSet<QUuid> running = runningTurnIds();
    const BatchSaveManager &saves = BatchSaveManager::shared();

    const QList<QString> before = dm->allGroups().keys();
    CacheAccess<AgentConversation> cache{
        [dm] { return dm->allGroups().keys(); },
        [dm](const QString &id) { return dm->group(id); },
        [dm](const QString &id) {
            if (auto group = dm->takeGroup(id))
                group.release()->deleteLater();
        },
        [dm](std::unique_ptr<AgentConversation> group) { dm->addGroup(std::move(group)); }};
    // Not protected: a group with local changes still takes its messages and participants;
    // the update step itself leaves its own values alone.
    mergeIntoCache(std::move(records), cache, false,
                   [&](AgentConversation &cached, const AgentConversation &fresh) {
                       refreshGroupConversation(cached, fresh, running, remoteControl, saves);
                   },
                   unreadIds, saves);
    const QList<QString> after = dm->allGroups().keys();
    if (QSet<QString>(before.begin(), before.end()) != QSet<QString>(after.begin(), after.end()))
        dm->announceGroupsChanged();

    if (!agents)
        return;
    QList<QPointer<Agent>> cached;
    for (Agent *agent : dm->allAgents())
        cached.append(agent);
    settleTurns(agents, cached);
}

void SyncManager::settleTurns(AgentsManager *agents, const QList<QPointer<Agent>> &cached)
{
    // Reconciling first, so that a turn's reply is known before waiting messages are taken.
    for (const QPointer<Agent> &agent : cached) {
        if (agent && agents)
            agents->reconcileTurn(*agent);
    }
    for (const QPointer<Agent> &agent : cached) {
        if (agent && agents)
            agents->pickUpPendingMessages(*agent);
    }
}

void SyncManager::applyRoutineRuns(QList<AgentRoutineRun> records, const QSet<QString> &)
{
    DataManager *dm = m_dataManager;
    AgentsManager *agents = dm ? dm->agentsManager() : nullptr;
    if (!agents)
        return;
    // Every read replaces the queue and starts a pass, even when nothing changed: a run left
    // over by a failed pass gets another chance.
    agents->setRoutineRuns(records);
    QPointer<RoutinePass> previous = agents->routinePass();
    auto *pass = new RoutinePass(agents);
    QPointer<RoutinePass> current(pass);
    QPointer<AgentsManager> manager(agents);
    QMetaObject::invokeMethod(
        agents,
        [manager, previous, current] {
            if (manager && current)
                manager->runRoutinePass(previous, current);
        },
        Qt::QueuedConnection);
    agents->setRoutinePass(pass);
}

// --- the data manager's side

AgentConversation *DataManager::addGroup(std::unique_ptr<AgentConversation> group)
{
    if (!group)
        return nullptr;
    if (AgentConversation *cached = m_groups.value(group->id()))
        return cached;
    AgentConversation *added = group.release();
    added->setParent(this);
    m_groups.insert(added->id(), added);
    return added;
}

std::unique_ptr<AgentConversation> DataManager::takeGroup(const QString &id)
{
    AgentConversation *group = m_groups.take(id);
    if (!group)
        return nullptr;
    group->setParent(nullptr);
    return std::unique_ptr<AgentConversation>(group);
}

AgentsManager *DataManager::agentsManager() const
{
    return static_cast<AgentsManager *>(m_agentsManager.data());
}

void DataManager::setAgentsManager(AgentsManager *manager)
{
    if (m_agentsManager == manager)
        return;
    m_agentsManager = manager;
    Q_EMIT agentsManagerChanged();
}

} // namespace Vostrel
