#include "Vostrel/agents/agent.h"

#include "Vostrel/agents/agentactivitylabel.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentjson.h"
#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentruntimestate.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentturn.h"
#include "Vostrel/calendar/datachange.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/values/rank.h"
#include "platform/try.h"
#include "platform/uuid.h"

namespace Vostrel {

namespace {

QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant dateOrNull(const std::optional<Platform::Date> &value)
{
    return value ? QVariant(value->iso8601String()) : QVariant();
}

Platform::RowError columnError(QStringView column, const QString &message)
{
    return Platform::RowError{column.toString(), message};
}

// A required JSON column decoded into T.
template<typename T>
std::expected<T, Platform::RowError> jsonColumn(const Platform::RowCursor &row, QStringView column)
{
    const QJsonValue value = VTRY(row.getJSONValue(column));
    auto decoded = T::fromJson(value, Platform::JsonCoder::row());
    if (!decoded)
        return std::unexpected(columnError(column, decoded.error().message));
    return *decoded;
}

// JSON text decoded with `decode`; either step's error.
template<typename T, typename Decode>
std::expected<T, Platform::JsonError> decodedText(const QString &text, Decode decode)
{
    const auto json = Platform::decodeJSONText(text);
    if (!json)
        return std::unexpected(json.error());
    return decode(*json);
}

// Synced avatars may name any address; only https pictures are loaded.
AgentAvatar safeAvatar(AgentAvatar avatar, const QString &agentId)
{
    if (avatar.imageURL && avatar.imageURL->scheme() != QLatin1String("https")) {
        qCWarning(lcAgents).noquote() << "agent" << agentId << "- an avatar picture that is not https is not used";
        avatar.imageURL.reset();
    }
    return avatar;
}

} // namespace

Agent::Agent(const Values &values, QObject *parent)
    : QObject(parent), AutoSaveRecord(), m_values(values), m_runtimeState(std::make_unique<AgentRuntimeState>())
{
    if (m_values.id.isEmpty())
        m_values.id = Platform::newUuidString().toLower();
    const std::optional<QString> user = m_values.createdBy;
    auto *participant = new AgentConversationParticipant(m_values.id);
    m_conversation = new AgentConversation(agentUserKey(m_values.id, user), AgentConversationKind::direct, user,
                                           m_values.workspaceId, QString(), {}, {}, std::nullopt, {}, {participant},
                                           this);
    m_memories = new AgentMemories(m_values.id, user, m_values.workspaceId, {}, this);
    m_routines = new AgentRoutines(m_values.id, user, m_values.workspaceId, {}, AgentProactivity{}, this);
    m_session = new AgentSession(m_values.id, user, m_values.workspaceId, std::nullopt, std::nullopt, this);
}

Agent::Agent(const QString &id, const std::optional<QString> &createdBy, QObject *parent)
    : Agent(
          [&] {
              Values values;
              values.id = id;
              values.createdBy = createdBy;
              values.rank = generateRank(values.createdAt);
              return values;
          }(),
          parent)
{
}

Agent::~Agent()
{
    BatchSaveManager::shared().forget(this);
}

void Agent::setCreatedBy(const std::optional<QString> &createdBy)
{
    assignField(this, m_values.createdBy, createdBy, &Agent::createdByChanged);
}

void Agent::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assignField(this, m_values.workspaceId, workspaceId, &Agent::workspaceIdChanged);
}

void Agent::setCreatedAt(const Platform::Date &createdAt)
{
    assignField(this, m_values.createdAt, createdAt, &Agent::createdAtChanged);
}

void Agent::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    assignField(this, m_values.deletedAt, deletedAt, &Agent::deletedAtChanged, QStringLiteral("_deletedAt"));
}

void Agent::setArchivedAt(const std::optional<Platform::Date> &archivedAt)
{
    assignField(this, m_values.archivedAt, archivedAt, &Agent::archivedAtChanged, QStringLiteral("_archivedAt"));
}

void Agent::setIsShared(bool isShared)
{
    assignField(this, m_values.isShared, isShared, &Agent::isSharedChanged, QStringLiteral("_isShared"));
}

void Agent::setName(const QString &name)
{
    assignField(this, m_values.name, name, &Agent::nameChanged, QStringLiteral("_name"));
}

void Agent::setTitle(const QString &title)
{
    assignField(this, m_values.title, title, &Agent::titleChanged, QStringLiteral("_title"));
}

void Agent::setInstructions(const QString &instructions)
{
    assignField(this, m_values.instructions, instructions, &Agent::instructionsChanged, QStringLiteral("_instructions"));
}

void Agent::setAvatar(const AgentAvatar &avatar)
{
    assignField(this, m_values.avatar, avatar, &Agent::avatarChanged, QStringLiteral("_avatar"));
}

void Agent::setKnowledge(const AgentKnowledge &knowledge)
{
    assignField(this, m_values.knowledge, knowledge, &Agent::knowledgeChanged, QStringLiteral("_knowledge"));
}

void Agent::setBrain(const AgentBrain &brain)
{
    assignField(this, m_values.brain, brain, &Agent::brainChanged, QStringLiteral("_brain"));
}

void Agent::setRules(const AgentRules &rules)
{
    assignField(this, m_values.rules, rules, &Agent::rulesChanged, QStringLiteral("_rules"));
}

void Agent::setVoice(AgentVoice voice)
{
    assignField(this, m_values.voice, voice, &Agent::voiceChanged, QStringLiteral("_voice"));
}

void Agent::setRank(const QString &rank)
{
    if (assignField(this, m_values.rank, rank, &Agent::rankChanged, QStringLiteral("_rank")))
        m_rankGenerated = false;
}

template<typename T>
void Agent::adopt(T *&member, T *value, void (Agent::*changed)())
{
    if (!value || member == value)
        return;
    T *old = member;
    member = value;
    value->setParent(this);
    if (old)
        old->deleteLater();
    Q_EMIT(this->*changed)();
}

void Agent::setConversation(AgentConversation *conversation)
{
    if (!conversation || conversation == m_conversation)
        return;
    const bool sameId = m_conversation && m_conversation->id() == conversation->id();
    AgentConversation *old = m_conversation;
    m_conversation = conversation;
    conversation->setParent(this);
    if (old)
        old->deleteLater();
    if (!sameId)
        Q_EMIT conversationChanged();
}

void Agent::setMemories(AgentMemories *memories)
{
    adopt(m_memories, memories, &Agent::memoriesChanged);
}

void Agent::setRoutines(AgentRoutines *routines)
{
    adopt(m_routines, routines, &Agent::routinesChanged);
}

void Agent::setSession(AgentSession *session)
{
    adopt(m_session, session, &Agent::sessionChanged);
}

void Agent::setTurn(AgentTurn *turn)
{
    AgentTurn *old = m_turn;
    m_turn = turn;
    if (turn)
        turn->setParent(this);
    if (old && old != turn)
        old->deleteLater();
    Q_EMIT turnChanged();
}

void Agent::setChanges(const QList<DataChange *> &changes)
{
    const QList<DataChange *> old = m_changes;
    m_changes = changes;
    for (DataChange *change : changes)
        change->setParent(this);
    for (DataChange *change : old) {
        if (!changes.contains(change))
            change->deleteLater();
    }
    Q_EMIT changesChanged();
}

QString Agent::displayName() const
{
    return m_values.name.isEmpty() ? QStringLiteral("New Agent") : m_values.name;
}

bool Agent::isSessionOnThisDevice(const QString &deviceIdentifier) const
{
    const std::optional<QString> device = m_session->deviceId();
    return device && *device == deviceIdentifier;
}

std::optional<AgentMessage> Agent::currentReply() const
{
    if (!m_turn)
        return std::nullopt;
    return m_turn->reply();
}

AgentAvatarState Agent::avatarState() const
{
    std::optional<AgentMessage> message = currentReply();
    if (!message) {
        const QList<AgentMessage> settled = m_conversation->settledMessages();
        if (!settled.isEmpty())
            message = settled.last();
    }
    if (!message)
        return AgentAvatarState::idle;
    switch (message->status) {
    case AgentMessage::Status::inProgress:
        return message->avatarState();
    case AgentMessage::Status::completed:
        return message->role == AgentMessage::Role::assistant ? AgentAvatarState::finished : AgentAvatarState::idle;
    case AgentMessage::Status::interrupted:
    case AgentMessage::Status::failed:
        return AgentAvatarState::failed;
    case AgentMessage::Status::pending:
        break;
    }
    return AgentAvatarState::idle;
}

std::optional<QString> Agent::replyingToAgentId() const
{
    const std::optional<AgentMessage> reply = currentReply();
    return reply ? reply->replyToAgentId : std::nullopt;
}

QList<AgentMessage::Part> Agent::pendingApprovals() const
{
    std::optional<AgentMessage> message = currentReply();
    if (!message)
        message = m_conversation->inProgressMessage(m_values.id);
    if (!message)
        return {};
    QList<AgentMessage::Part> pending;
    for (const AgentMessage::Part &part : message->parts) {
        if (part.status == AgentMessage::Part::Status::approvalRequested
            && (!part.approvalId || !message->approvalAnswers.contains(*part.approvalId)))
            pending.append(part);
    }
    return pending;
}

QString Agent::activityText() const
{
    const AgentConversation *conversation = m_turn && m_turn->conversation() ? m_turn->conversation() : m_conversation;
    return conversation->activityLabel()->text();
}

bool Agent::isInterrupted() const
{
    const QList<AgentMessage> settled = m_conversation->settledMessages();
    return !settled.isEmpty() && settled.last().status == AgentMessage::Status::interrupted;
}

std::optional<AgentMessage> Agent::latestReply() const
{
    const QList<AgentMessage> &messages = m_conversation->messages();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->role == AgentMessage::Role::assistant && it->status == AgentMessage::Status::completed
            && !it->replyToAgentId)
            return *it;
    }
    return std::nullopt;
}

bool Agent::isUnseenReply(const AgentMessage &message) const
{
    const std::optional<QUuid> seen = m_conversation->lastSeenReplyId();
    return !seen || *seen != message.id;
}

std::expected<void, QString> Agent::upsertSkill(const AgentSkill &skill)
{
    AgentKnowledge knowledge = m_values.knowledge;
    if (auto saved = knowledge.upsertSkill(skill); !saved)
        return saved;
    setKnowledge(knowledge);
    return {};
}

void Agent::updateValues(const Agent &fresh)
{
    AutoSaveOff off(*this);
    const Values &source = fresh.values();
    setCreatedBy(source.createdBy);
    setWorkspaceId(source.workspaceId);
    setCreatedAt(source.createdAt);
    setDeletedAt(source.deletedAt);
    setArchivedAt(source.archivedAt);
    setIsShared(source.isShared);
    setName(source.name);
    setTitle(source.title);
    setInstructions(source.instructions);
    setAvatar(source.avatar);
    setKnowledge(source.knowledge);
    setBrain(source.brain);
    setRules(source.rules);
    setVoice(source.voice);
    // A rank made up at reading is new at every read; the held one keeps the agent's place.
    if (!fresh.hasGeneratedRank())
        setRank(source.rank);
}

void Agent::saveGeneratedRank()
{
    if (!m_rankGenerated)
        return;
    m_rankGenerated = false;
    queueSave(QStringLiteral("_rank"));
}

QMap<QString, QVariantMap> Agent::columnValues() const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("createdBy"), {{QStringLiteral("created_by"), textOrNull(m_values.createdBy)}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_values.workspaceId)}});
    columns.insert(QStringLiteral("createdAt"), {{QStringLiteral("created_at"), m_values.createdAt.iso8601String()}});
    columns.insert(QStringLiteral("deletedAt"), {{QStringLiteral("deleted_at"), dateOrNull(m_values.deletedAt)}});
    columns.insert(QStringLiteral("archivedAt"), {{QStringLiteral("archived_at"), dateOrNull(m_values.archivedAt)}});
    columns.insert(QStringLiteral("isShared"), {{QStringLiteral("is_shared"), m_values.isShared}});
    columns.insert(QStringLiteral("name"), {{QStringLiteral("name"), m_values.name}});
    columns.insert(QStringLiteral("title"), {{QStringLiteral("title"), m_values.title}});
    columns.insert(QStringLiteral("instructions"), {{QStringLiteral("instructions"), m_values.instructions}});
    const auto json = [&](const QString &field, const QString &column, const JsonColumnText &text) {
        QVariantMap map;
        putEncoded(map, column, text);
        columns.insert(field, map);
    };
    json(QStringLiteral("avatar"), QStringLiteral("avatar"), jsonColumnText(m_values.avatar));
    json(QStringLiteral("knowledge"), QStringLiteral("knowledge"), jsonColumnText(m_values.knowledge));
    json(QStringLiteral("brain"), QStringLiteral("brain"), jsonColumnText(m_values.brain));
    json(QStringLiteral("rules"), QStringLiteral("rules"), jsonColumnText(m_values.rules));
    columns.insert(QStringLiteral("voice"), {{QStringLiteral("voice"), toString(m_values.voice)}});
    columns.insert(QStringLiteral("rank"), {{QStringLiteral("rank"), m_values.rank}});
    return columns;
}

QList<RowWrite> Agent::rowWrites(const ChangeSet &changed) const
{
    QMap<QString, QVariantMap> columns = columnValues();
    if (takeSaveHeldBack()) {
        holdBackSave();
        return {};
    }
    dropUndecodedColumns(columns);
    return {upsertRowWrite(QStringLiteral("agents"), m_values.id, columns, changed)};
}

QJsonValue Agent::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), m_values.id);
    if (m_values.createdBy)
        object.insert(QStringLiteral("createdBy"), *m_values.createdBy);
    if (m_values.workspaceId)
        object.insert(QStringLiteral("workspaceId"), *m_values.workspaceId);
    object.insert(QStringLiteral("createdAt"), coder.encodeDate(m_values.createdAt));
    object.insert(QStringLiteral("deletedAt"),
                  m_values.deletedAt ? coder.encodeDate(*m_values.deletedAt) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("archivedAt"),
                  m_values.archivedAt ? coder.encodeDate(*m_values.archivedAt) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("isShared"), m_values.isShared);
    object.insert(QStringLiteral("name"), m_values.name);
    object.insert(QStringLiteral("title"), m_values.title);
    object.insert(QStringLiteral("instructions"), m_values.instructions);
    object.insert(QStringLiteral("avatar"), m_values.avatar.toJson(coder));
    object.insert(QStringLiteral("knowledge"), m_values.knowledge.toJson(coder));
    object.insert(QStringLiteral("brain"), m_values.brain.toJson(coder));
    object.insert(QStringLiteral("rules"), m_values.rules.toJson(coder));
    object.insert(QStringLiteral("voice"), toString(m_values.voice));
    object.insert(QStringLiteral("rank"), m_values.rank);
    return object;
}

std::expected<std::unique_ptr<Agent>, Platform::JsonError> Agent::fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    Values values;
    values.id = VTRY(ValueCoding::requiredString(object, u"id"));
    values.createdBy = VTRY(ValueCoding::optionalString(object, u"createdBy"));
    values.workspaceId = VTRY(ValueCoding::optionalString(object, u"workspaceId"));
    values.createdAt = VTRY(AgentJson::requiredDate(object, u"createdAt", coder));
    values.deletedAt = VTRY(AgentJson::optionalDate(object, u"deletedAt", coder));
    values.archivedAt = VTRY(AgentJson::optionalDate(object, u"archivedAt", coder));
    const QJsonValue shared = object.value(u"isShared");
    if (!shared.isUndefined() && !shared.isNull())
        values.isShared = VTRY(AgentJson::requiredBool(object, u"isShared"));
    values.name = VTRY(ValueCoding::requiredString(object, u"name"));
    values.title = VTRY(ValueCoding::requiredString(object, u"title"));
    values.instructions = VTRY(ValueCoding::requiredString(object, u"instructions"));
    const auto nested = [&](QStringView key) -> std::expected<QJsonValue, Platform::JsonError> {
        const QJsonValue member = object.value(key);
        if (member.isUndefined() || member.isNull())
            return std::unexpected(ValueCoding::keyNotFound(key));
        return member;
    };
    values.avatar = VTRY(AgentAvatar::fromJson(VTRY(nested(u"avatar")), coder));
    values.knowledge = VTRY(AgentKnowledge::fromJson(VTRY(nested(u"knowledge")), coder));
    values.brain = VTRY(AgentBrain::fromJson(VTRY(nested(u"brain")), coder));
    values.rules = VTRY(AgentRules::fromJson(VTRY(nested(u"rules")), coder));
    const QJsonValue voice = object.value(u"voice");
    values.voice = voice.isString() ? agentVoiceFromString(voice.toString()) : AgentVoice::erato;
    const QJsonValue rank = object.value(u"rank");
    values.rank = rank.isString() ? rank.toString() : generateRank(values.createdAt);
    return std::make_unique<Agent>(values);
}

std::expected<std::unique_ptr<Agent>, Platform::RowError> Agent::fromRow(const Platform::RowCursor &row)
{
    Values values;
    values.id = VTRY(row.getString(u"id"));
    if (values.id.isEmpty())
        return std::unexpected(columnError(u"id", QStringLiteral("The id is empty.")));
    values.workspaceId = VTRY(row.getStringOptional(u"workspace_id"));
    values.createdBy = VTRY(row.getStringOptional(u"created_by"));
    values.createdAt = VTRY(row.getDate(u"created_at"));
    values.deletedAt = VTRY(row.getDateOptional(u"deleted_at"));
    values.archivedAt = VTRY(row.getDateOptional(u"archived_at"));
    values.isShared = VTRY(row.getBool(u"is_shared"));
    values.name = VTRY(row.getString(u"name"));
    values.title = VTRY(row.getString(u"title"));
    values.instructions = VTRY(row.getString(u"instructions"));
    values.avatar = safeAvatar(VTRY(jsonColumn<AgentAvatar>(row, u"avatar")), values.id);
    values.knowledge = VTRY(jsonColumn<AgentKnowledge>(row, u"knowledge"));
    values.brain = VTRY(jsonColumn<AgentBrain>(row, u"brain"));
    values.rules = VTRY(jsonColumn<AgentRules>(row, u"rules"));
    values.voice = agentVoiceFromString(VTRY(row.getString(u"voice")));
    const std::optional<QString> rank = VTRY(row.getStringOptional(u"rank"));
    values.rank = rank.value_or(generateRank(values.createdAt));

    const QString viewerId = VTRY(row.getString(u"viewer_id"));
    QSet<QUuid> unreadMessages;
    const QList<AgentMessage> messages =
        VTRY(AgentConversation::messagesFromColumn(row, u"conversation_messages", unreadMessages));
    AgentPrompt prompt;
    if (const auto value = VTRY(row.getJSONValueOptional(u"conversation_prompt"))) {
        auto decoded = AgentPrompt::fromJson(*value);
        if (!decoded)
            return std::unexpected(columnError(u"conversation_prompt", decoded.error().message));
        prompt = *decoded;
    }
    std::optional<QUuid> lastSeen;
    if (const auto text = VTRY(row.getStringOptional(u"conversation_last_seen_reply_id")))
        lastSeen = AgentJson::parseUuid(*text);
    QList<AgentCall> calls;
    if (const auto value = VTRY(row.getJSONValueOptional(u"conversation_calls"))) {
        auto decoded = Platform::decodeList<AgentCall>(*value, Platform::JsonCoder::row());
        if (!decoded)
            return std::unexpected(columnError(u"conversation_calls", decoded.error().message));
        calls = *decoded;
    }
    const bool hasEarlier = VTRY(row.getBool(u"conversation_has_earlier_messages"));
    bool memoriesComplete = true;
    const QList<AgentMemory> memories =
        VTRY(AgentMemories::itemsFromJson(VTRY(row.getJSONValueOptional(u"memory_items")), memoriesComplete));

    // Routines never refuse the row; what does not read is kept as stored.
    QList<AgentRoutine> routineItems;
    bool routinesComplete = true;
    if (auto text = row.getStringOptional(u"routine_items"); text && *text) {
        auto decoded = decodedText<QList<AgentRoutine>>(**text, [](const QJsonValue &json) {
            return Platform::decodeList<AgentRoutine>(json, Platform::JsonCoder::row());
        });
        if (decoded) {
            routineItems = *decoded;
        } else {
            routinesComplete = false;
            qCWarning(lcAgents).noquote() << "agent" << values.id << "- routines do not read:" << decoded.error().message;
        }
    }
    AgentProactivity proactivity;
    bool proactivityComplete = true;
    if (auto text = row.getStringOptional(u"routine_proactivity"); text && *text) {
        auto decoded = decodedText<AgentProactivity>(
            **text, [](const QJsonValue &json) { return AgentProactivity::fromJson(json, Platform::JsonCoder::row()); });
        if (decoded) {
            proactivity = *decoded;
        } else {
            proactivityComplete = false;
            qCWarning(lcAgents).noquote() << "agent" << values.id << "- proactivity does not read:" << decoded.error().message;
        }
    }
    const std::optional<QString> harnessSessionId = VTRY(row.getStringOptional(u"session_harness_session_id"));
    const std::optional<QString> deviceId = VTRY(row.getStringOptional(u"session_device_id"));

    auto agent = std::make_unique<Agent>(values);
    agent->m_rankGenerated = !rank;

    auto *participant = new AgentConversationParticipant(values.id);
    auto *conversation = new AgentConversation(agentUserKey(values.id, viewerId), AgentConversationKind::direct,
                                               viewerId, values.workspaceId, QString(), messages, prompt, lastSeen,
                                               calls, {participant});
    conversation->setHasEarlierMessages(hasEarlier);
    QHash<QUuid, AgentMessage> saved;
    for (const AgentMessage &message : messages)
        saved.insert(message.id, message);
    conversation->setSavedMessages(saved);
    conversation->setUnreadMessageIds(unreadMessages);
    agent->setConversation(conversation);

    auto *memoryRecord = new AgentMemories(values.id, viewerId, values.workspaceId, memories);
    if (!memoriesComplete)
        memoryRecord->markUndecoded(QStringLiteral("items"));
    agent->setMemories(memoryRecord);

    auto *routines = new AgentRoutines(values.id, viewerId, values.workspaceId, routineItems, proactivity);
    if (!routinesComplete)
        routines->markUndecoded(QStringLiteral("items"));
    if (!proactivityComplete)
        routines->markUndecoded(QStringLiteral("proactivity"));
    agent->setRoutines(routines);

    agent->setSession(new AgentSession(values.id, viewerId, values.workspaceId, harnessSessionId, deviceId));
    return agent;
}

} // namespace Vostrel
