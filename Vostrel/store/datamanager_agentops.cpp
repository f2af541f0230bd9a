// Record operations on agents, their direct conversations and group conversations.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/records/rerank.h"
#include "Vostrel/records/taskassignment.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "Vostrel/ui/rank.h"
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
    manager->setActionName(name);
}

void DataManager::connectWriteFailures()
{
    // A failed transaction keeps its writes queued for a retry; the user still has to learn
    // that they have not reached the disk yet.
    connect(&BatchSaveManager::shared(), &BatchSaveManager::flushFinished, this, [this](bool ok, const QString &error) {
        if (ok)
            return;
        qCWarning(lcStore) << "a write of the local store failed and stays queued:" << error;
        Q_EMIT recordWriteFailed(error);
    });
}

void writeRowOnMainActor(const RowWrite &write)
{
    BatchSaveManager::shared().flush({write});
}

void flushRowsOnMainActor(const QList<RowWrite> &writes)
{
    BatchSaveManager::shared().flush(writes);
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
    const std::optional<QString> creator = signedInUserId();
    const Platform::Date now = Platform::Date::now();
    auto agent = std::make_unique<Agent>(Platform::newUuidString().toLower(), creator);
    agent->setAutoSaveEnabled(false);
    agent->setCreatedBy(creator);
    agent->setCreatedAt(now);
    agent->setIsShared(values.isShared);
    agent->setName(values.name);
    agent->setTitle(values.title);
    agent->setInstructions(values.instructions);
    agent->setAvatar(values.avatar);
    agent->setRank(generateRank(now));
    agent->setAutoSaveEnabled(true);

    AgentConversation *conversation = agent->conversation();
    conversation->setAutoSaveEnabled(false);
    conversation->setKind(QStringLiteral("direct"));
    conversation->setTitle(QString());
    conversation->setCreatedAt(now);
    auto *participant = new AgentConversationParticipant(conversation->id(), agent->id());
    participant->setAutoSaveEnabled(false);
    participant->setUserId(creator);
    participant->setAutoSaveEnabled(true);
    conversation->setParticipants({participant});
    conversation->setAutoSaveEnabled(true);

    AgentRoutines *routines = agent->routines();
    routines->setAutoSaveEnabled(false);
    routines->setProactivity(QJsonObject{{QStringLiteral("isEnabled"), true}});
    routines->setAutoSaveEnabled(true);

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
    for (AgentConversationParticipant *participant : raw->conversation()->participants())
        participant->setWorkspaceId(workspaceId);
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

namespace {

// The one-time date of an "at" trigger ({"at": {"date": ...}}); none for other triggers.
std::optional<Platform::Date> atTriggerDate(const QJsonValue &trigger)
{
    const QJsonValue at = trigger.toObject().value(QStringLiteral("at"));
    if (!at.isObject())
        return std::nullopt;
    const auto date = Platform::Date::parseISO8601(at.toObject().value(QStringLiteral("date")).toString());
    if (!date)
        return std::nullopt;
    return *date;
}

bool isAtTrigger(const QJsonValue &trigger)
{
    return trigger.toObject().value(QStringLiteral("at")).isObject();
}

} // namespace

void DataManager::unarchiveAgent(Agent &agent)
{
    agent.setArchivedAt(std::nullopt);
    AgentRoutines *routines = agent.routines();
    QJsonArray kept;
    for (const QJsonValue &item : routines->items()) {
        QJsonObject routine = item.toObject();
        if (!routine.value(QStringLiteral("isEnabled")).toBool(true)) {
            kept.append(item);
            continue;
        }
        const Platform::Date now = Platform::Date::now();
        routine.insert(QStringLiteral("scheduledFrom"), now.iso8601String());
        // Only one-time dates decide alone whether a routine can still come due: any other
        // trigger (a schedule, an event, a webhook) keeps it.
        const QJsonArray triggers = routine.value(QStringLiteral("triggers")).toArray();
        const bool onlyAt = std::all_of(triggers.begin(), triggers.end(),
                                        [](const QJsonValue &trigger) { return isAtTrigger(trigger); });
        const bool comesDue = std::any_of(triggers.begin(), triggers.end(), [&now](const QJsonValue &trigger) {
            const std::optional<Platform::Date> date = atTriggerDate(trigger);
            return date && *date > now;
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
        const Platform::Date left = a->createdAt().value_or(Platform::Date());
        const Platform::Date right = b->createdAt().value_or(Platform::Date());
        if (left != right)
            return left < right;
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
    const std::optional<QString> userId = signedInUserId();
    const std::optional<QString> workspaceId = activeWorkspaceId();
    auto group = std::make_unique<AgentConversation>(Platform::newUuidString().toLower());
    group->setAutoSaveEnabled(false);
    group->setKind(QStringLiteral("group"));
    group->setUserId(userId);
    group->setWorkspaceId(workspaceId);
    group->setTitle(title);
    group->setCreatedAt(Platform::Date::now());
    QList<AgentConversationParticipant *> participants;
    for (const Agent *agent : agents) {
        if (!agent)
            continue;
        auto *participant = new AgentConversationParticipant(group->id(), agent->id());
        participant->setAutoSaveEnabled(false);
        participant->setUserId(userId);
        participant->setWorkspaceId(workspaceId);
        participant->setAutoSaveEnabled(true);
        participants.append(participant);
    }
    group->setParticipants(participants);
    group->setAutoSaveEnabled(true);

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
        writes.append(RowWrite::remove(QStringLiteral("agent_messages"), message.id));
        known.insert(message.id);
    }
    flushRowsOnMainActor(writes);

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
        {id, id}, this, [known, id, done](std::expected<QList<Platform::RowCursor>, Platform::SyncError> rows) {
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
                flushRowsOnMainActor(rest);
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
        return standardLess(a->title().value_or(QString()), b->title().value_or(QString()));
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
    QSet<QString> messageIds;
    for (const AgentMessage &message : conversation.messages())
        messageIds.insert(message.id);
    for (const QString &agentId : conversation.participantAgentIds()) {
        const Agent *agent = m_agents.value(agentId);
        if (!agent || !agent->turn())
            continue;
        const std::optional<QString> reply = agent->turn()->replyMessageId;
        if (reply && messageIds.contains(*reply))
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
        auto *participant = new AgentConversationParticipant(group.id(), agentId);
        participant->setAutoSaveEnabled(false);
        participant->setUserId(group.userId());
        participant->setWorkspaceId(group.workspaceId());
        participant->setAutoSaveEnabled(true);
        joined.append(participant);
    }
    // Leavers' rows go now, with every save that is waiting.
    flushRowsOnMainActor(deletes);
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
