// Record operations on agents, their direct conversations and group conversations.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutine.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/records/rerank.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "Vostrel/store/undoactionname.h"
#include "Vostrel/values/rank.h"
#include "platform/jsoncoder.h"
#include "platform/sync/syncdatabase.h"
#include "platform/undomanager.h"
#include "platform/uuid.h"

#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>

#include <algorithm>

namespace Vostrel {

// --- shared helpers of the record operations

void DataManager::registerRecordUndo(std::function<void()> action, const QString &name)
{
    Platform::UndoManager *manager = undoManager();
    if (!manager)
        return;
    manager->registerUndo(this, std::move(action));
    setUndoActionName(name, manager);
}

// --- agents

const QStringList &DataManager::builtInAgentNames()
{
    static const QStringList names{
        QStringLiteral("Comet"), QStringLiteral("Orbit"),  QStringLiteral("Otto"),   QStringLiteral("Kai"),
        QStringLiteral("Zephyr"), QStringLiteral("Moss"),  QStringLiteral("Ezra"),   QStringLiteral("Sage"),
        QStringLiteral("Finn"),  QStringLiteral("Rio"),    QStringLiteral("Lumen"),  QStringLiteral("Indigo"),
        QStringLiteral("Luna"),  QStringLiteral("Nova"),   QStringLiteral("Iris"),   QStringLiteral("Mila"),
        QStringLiteral("Nora"),  QStringLiteral("Velvet"), QStringLiteral("Opal"),   QStringLiteral("Wren"),
        QStringLiteral("Aria"),  QStringLiteral("Halo"),   QStringLiteral("Willow"), QStringLiteral("Echo"),
    };
    return names;
}

Agent *DataManager::createAgent(const NewAgent &values)
{
    const Platform::Date now = Platform::Date::now();
    Agent::Values made;
    made.createdBy = signedInUserId();
    made.createdAt = now;
    made.isShared = values.isShared;
    made.name = values.name;
    made.title = values.title;
    made.instructions = values.instructions;
    made.avatar = values.avatar;
    made.rank = generateRank(now);
    // The agent comes with its direct conversation (it the one participant), its memories,
    // its routines (proactive) and its session.
    auto agent = std::make_unique<Agent>(made);
    {
        AutoSaveOff off(*agent->routines());
        AgentProactivity proactivity;
        proactivity.isEnabled = true;
        agent->routines()->setProactivity(proactivity);
    }

    Agent *placed = insertAgent(std::move(agent));
    // The session is not queued whole: this field's save writes its row.
    placed->session()->setDeviceId(values.deviceId ? values.deviceId : std::optional<QString>(deviceIdentifier()));
    return placed;
}

Agent *DataManager::createAgent(const QString &name, const QString &title, bool isShared, const AgentAvatar &avatar)
{
    NewAgent values;
    values.name = name;
    values.title = title;
    values.isShared = isShared;
    values.avatar = avatar;
    return createAgent(values);
}

Agent *DataManager::insertAgent(std::unique_ptr<Agent> agent)
{
    if (!agent)
        return nullptr;
    const std::optional<QString> workspaceId = activeWorkspaceId();
    Agent *raw = agent.get();
    raw->setWorkspaceId(workspaceId);
    raw->conversation()->setWorkspaceId(workspaceId);
    raw->memories()->setWorkspaceId(workspaceId);
    raw->routines()->setWorkspaceId(workspaceId);
    raw->session()->setWorkspaceId(workspaceId);

    FeatureManager *features = featureManager();
    const bool cached = !raw->deletedAt() && features && features->isEnabled(Feature::agents)
                        && !m_agents.contains(raw->id());
    if (cached) {
        addAgent(std::move(agent));
    } else {
        // Saved all the same; kept alive here so that its queued writes have an owner.
        agent.release()->setParent(this);
    }

    BatchSaveManager &saves = BatchSaveManager::shared();
    if (raw->autoSaveEnabled())
        saves.save(raw);
    if (raw->conversation()->autoSaveEnabled())
        saves.save(raw->conversation());
    for (AgentConversationParticipant *participant : raw->conversation()->participants()) {
        if (participant->autoSaveEnabled())
            saves.save(participant);
    }
    if (raw->memories()->autoSaveEnabled())
        saves.save(raw->memories());
    if (raw->routines()->autoSaveEnabled())
        saves.save(raw->routines());
    return raw;
}

void DataManager::deleteAgent(Agent &agent)
{
    if (m_agents.value(agent.id()) == &agent) {
        // Kept as a child, out of the cache, so that the undo brings the same object back.
        takeAgent(agent.id()).release()->setParent(this);
    }
    agent.setDeletedAt(Platform::Date::now());
    QPointer<Agent> kept = &agent;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                restoreDeletedAgent(*kept);
        },
        QStringLiteral("Delete Agent"));
}

void DataManager::restoreDeletedAgent(Agent &agent)
{
    agent.setDeletedAt(std::nullopt);
    if (!m_agents.contains(agent.id())) {
        agent.setParent(nullptr);
        addAgent(std::unique_ptr<Agent>(&agent));
    }
    QPointer<Agent> kept = &agent;
    registerRecordUndo(
        [this, kept] {
            if (kept)
                deleteAgent(*kept);
        },
        QStringLiteral("Restore Agent"));
}

void DataManager::unarchiveAgent(Agent &agent)
{
    agent.setArchivedAt(std::nullopt);
    AgentRoutines *routines = agent.routines();
    const Platform::Date now = Platform::Date::now();
    QList<AgentRoutine> kept;
    for (AgentRoutine routine : routines->items()) {
        if (!routine.isEnabled) {
            kept.append(routine);
            continue;
        }
        routine.scheduledFrom = now;
        // Only one-time dates decide alone whether a routine can still come due: any other
        // trigger (a schedule, an event, a webhook) keeps it.
        const auto isAt = [](const AgentRoutineTrigger &trigger) {
            return trigger.kind == AgentRoutineTrigger::Kind::at;
        };
        const bool onlyAt = std::all_of(routine.triggers.cbegin(), routine.triggers.cend(), isAt);
        const bool comesDue = std::any_of(routine.triggers.cbegin(), routine.triggers.cend(),
                                          [&](const AgentRoutineTrigger &trigger) {
                                              return isAt(trigger) && trigger.date > now;
                                          });
        if (onlyAt && !comesDue)
            continue;
        kept.append(routine);
    }
    routines->setItems(kept);
}

QList<Agent *> DataManager::archivedAgents() const
{
    QList<Agent *> result;
    for (Agent *agent : m_agents) {
        if (agent->archivedAt())
            result.append(agent);
    }
    std::sort(result.begin(), result.end(), [](const Agent *a, const Agent *b) {
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        return a->id() < b->id();
    });
    return result;
}

Agent *DataManager::findAssignedAgent(const TaskAssignment &assignment) const
{
    const std::optional<TaskAssignment::AIAssignee> assignee = assignment.aiAssignee();
    if (!assignee || !assignee->isAgent())
        return nullptr;
    return m_agents.value(assignee->value());
}

QString DataManager::suggestedAgentName() const
{
    QSet<QString> taken;
    for (const Agent *agent : m_agents)
        taken.insert(agent->name());
    QStringList free;
    for (const QString &name : builtInAgentNames()) {
        if (!taken.contains(name))
            free.append(name);
    }
    const QStringList &pool = free.isEmpty() ? builtInAgentNames() : free;
    return pool.at(QRandomGenerator::system()->bounded(int(pool.size())));
}

// --- groups

AgentConversation *DataManager::createGroup(const QString &title, const QList<Agent *> &agents)
{
    QList<AgentConversationParticipant *> participants;
    for (const Agent *agent : agents) {
        if (agent)
            participants.append(new AgentConversationParticipant(agent->id()));
    }
    auto group = std::make_unique<AgentConversation>(Platform::newUuidString().toLower(), AgentConversationKind::group,
                                                     signedInUserId(), activeWorkspaceId(), title,
                                                     QList<AgentMessage>(), AgentPrompt(), std::nullopt,
                                                     QList<AgentCall>(), participants);

    AgentConversation *cached = addGroup(std::move(group));
    announceGroupsChanged();
    BatchSaveManager &saves = BatchSaveManager::shared();
    if (cached->autoSaveEnabled())
        saves.save(cached);
    for (AgentConversationParticipant *participant : cached->participants()) {
        if (participant->autoSaveEnabled())
            saves.save(participant);
    }
    return cached;
}

void DataManager::deleteGroup(AgentConversation &group, RecordDone done)
{
    const QString id = group.id();
    if (m_groups.value(id) == &group) {
        // Kept out of the cache but alive until the end, so that its own queued saves are
        // written (and then deleted) in the same flush instead of on destruction.
        takeGroup(id).release()->setParent(this);
        announceGroupsChanged();
    }
    group.setAutoSaveEnabled(false);

    // What is in memory goes at once; rows of messages and participants that were never
    // loaded are looked up and go in a second flush.
    QList<RowWrite> writes{RowWrite::remove(QStringLiteral("conversations"), id)};
    QSet<QString> known;
    for (AgentConversationParticipant *participant : group.participants()) {
        participant->setAutoSaveEnabled(false);
        writes.append(RowWrite::remove(QStringLiteral("conversation_participants"), participant->id()));
        known.insert(participant->id());
    }
    for (const AgentMessage &message : group.messages()) {
        writes.append(RowWrite::remove(QStringLiteral("agent_messages"), message.idText()));
        known.insert(message.idText());
    }
    writeRows(writes, tr("Deleting the group"), true, true);

    Platform::SyncDatabase *database = m_syncManager ? m_syncManager->database() : nullptr;
    if (!database) {
        qCWarning(lcStore) << "group" << id << "deleted without its stored messages: no local store";
        if (done)
            done(std::unexpected(RecordOperationError{RecordOperationError::Code::noDatabase,
                                                      tr("The local store is not open.")}));
        return;
    }
    database->getAllRows(
        QStringLiteral("SELECT id, 'agent_messages' AS tbl FROM agent_messages WHERE conversation_id = ? "
                       "UNION ALL SELECT id, 'conversation_participants' AS tbl FROM conversation_participants "
                       "WHERE conversation_id = ?"),
        {id, id}, this, [this, known, id, done](std::expected<QList<Platform::RowCursor>, Platform::SyncError> rows) {
            if (!rows) {
                qCWarning(lcStore) << "cannot find the stored messages of deleted group" << id << ":"
                                   << rows.error().message;
                if (done)
                    done(std::unexpected(
                        RecordOperationError{RecordOperationError::Code::database, rows.error().message}));
                return;
            }
            QList<RowWrite> rest;
            for (const Platform::RowCursor &row : *rows) {
                const QString rowId = row.value(u"id").toString();
                if (!known.contains(rowId))
                    rest.append(RowWrite::remove(row.value(u"tbl").toString(), rowId));
            }
            if (!rest.isEmpty())
                writeRows(rest, tr("Deleting the group's messages"), true, true);
            if (done)
                done({});
        });
}

namespace {

// Text order that compares runs of digits by their value and the rest without regard to case.
bool standardLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ie = i;
            qsizetype je = j;
            while (ie < a.size() && a.at(ie).isDigit())
                ++ie;
            while (je < b.size() && b.at(je).isDigit())
                ++je;
            // Compare the runs without leading zeros: a longer run is larger.
            QStringView left = QStringView(a).mid(i, ie - i);
            QStringView right = QStringView(b).mid(j, je - j);
            while (left.size() > 1 && left.front() == u'0')
                left = left.mid(1);
            while (right.size() > 1 && right.front() == u'0')
                right = right.mid(1);
            if (left.size() != right.size())
                return left.size() < right.size();
            if (const int c = left.compare(right); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

} // namespace

QList<AgentConversation *> DataManager::groupsContainingAgent(const Agent &agent) const
{
    QList<AgentConversation *> groups = m_groups.values();
    std::stable_sort(groups.begin(), groups.end(), [](const AgentConversation *a, const AgentConversation *b) {
        return standardLess(a->title(), b->title());
    });
    QList<AgentConversation *> result;
    for (AgentConversation *group : std::as_const(groups)) {
        if (group->participantAgentIds().contains(agent.id()))
            result.append(group);
    }
    return result;
}

bool DataManager::hasRespondingParticipant(const AgentConversation &conversation) const
{
    // A turn answers in the conversation that holds the reply it is writing.
    QSet<QUuid> messageIds;
    for (const AgentMessage &message : conversation.messages())
        messageIds.insert(message.id);
    for (const QString &agentId : conversation.participantAgentIds()) {
        const Agent *agent = m_agents.value(agentId);
        if (!agent || !agent->turn())
            continue;
        if (messageIds.contains(agent->turn()->replyId()))
            return true;
    }
    return false;
}

void DataManager::saveGroupParticipants(const QList<Agent *> &agents, AgentConversation &group)
{
    QStringList chosen;
    for (const Agent *agent : agents) {
        if (agent && !chosen.contains(agent->id()))
            chosen.append(agent->id());
    }
    const QStringList present = group.participantAgentIds();
    QList<AgentConversationParticipant *> kept;
    QList<RowWrite> deletes;
    for (AgentConversationParticipant *participant : group.participants()) {
        if (chosen.contains(participant->agentId()))
            kept.append(participant);
        else
            deletes.append(RowWrite::remove(QStringLiteral("conversation_participants"),
                                            group.id() + QLatin1Char('_') + participant->agentId()));
    }
    QList<AgentConversationParticipant *> joined;
    for (const QString &agentId : std::as_const(chosen)) {
        if (present.contains(agentId))
            continue;
        joined.append(new AgentConversationParticipant(agentId, &group));
    }
    // Leavers' rows go now, with every save that is waiting; the waiting saves go now also
    // when nobody left.
    if (deletes.isEmpty())
        BatchSaveManager::shared().flush();
    else
        writeRows(deletes, tr("The group's participants"), true, true);
    for (AgentConversationParticipant *participant : group.participants()) {
        if (!kept.contains(participant))
            participant->setAutoSaveEnabled(false);
    }
    group.setParticipants(kept + joined);
    for (AgentConversationParticipant *participant : std::as_const(joined)) {
        if (participant->autoSaveEnabled())
            BatchSaveManager::shared().save(participant);
    }
}

void DataManager::moveAgent(Agent &agent, Agent *before)
{
    if (before && before->id() == agent.id())
        return;
    QList<Agent *> order;
    for (Agent *candidate : agents()) {
        if (candidate->id() != agent.id())
            order.append(candidate);
    }
    qsizetype index = order.size();
    if (before) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order.at(i)->id() == before->id()) {
                index = i;
                break;
            }
        }
    }
    order.insert(index, &agent);
    rerankItems(index, index + 1, rankProperty(&Agent::rank, &Agent::setRank), order);
}

} // namespace Vostrel
