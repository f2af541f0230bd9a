#include "Vostrel/agents/agent.h"

#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentmemories.h"
#include "Vostrel/agents/agentroutines.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/jsoncolumn.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <chrono>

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

std::expected<QJsonArray, Platform::RowError> arrayColumn(const Platform::RowCursor &row, QStringView column)
{
    const std::optional<QJsonValue> value = VTRY(row.getJSONValueOptional(column));
    if (!value || value->isNull())
        return QJsonArray();
    if (!value->isArray())
        return std::unexpected(Platform::RowError{column.toString(), QStringLiteral("Expected a JSON array.")});
    return value->toArray();
}

} // namespace

Agent::Agent(const QString &id, QObject *parent) : Agent(id, std::nullopt, parent)
{
}

Agent::Agent(const QString &id, const std::optional<QString> &viewerId, QObject *parent)
    : QObject(parent), m_id(id.isEmpty() ? Platform::newUuidString() : id), m_viewerId(viewerId)
{
    const QString key = agentUserKey(m_id, m_viewerId);
    m_conversation = new AgentConversation(key, this);
    m_conversation->setAutoSaveEnabled(false);
    m_conversation->setUserId(m_viewerId);
    m_conversation->setAutoSaveEnabled(true);
    m_session = new AgentSession(m_id, m_viewerId, this);
    m_memories = new AgentMemories(m_id, m_viewerId, this);
    m_routines = new AgentRoutines(m_id, m_viewerId, this);
}

Agent::~Agent()
{
    BatchSaveManager::shared().forget(this);
}

void Agent::queueSave(const QString &field)
{
    if (m_autoSaveEnabled)
        BatchSaveManager::shared().save(this, field, std::chrono::milliseconds(0));
}

template<typename T>
void Agent::assign(T &member, const T &value, void (Agent::*changed)(), const QString &field)
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
    if (!field.isEmpty())
        queueSave(field);
}

void Agent::setId(const QString &id)
{
    // The id names the row; it is never written as a change.
    assign(m_id, id, &Agent::idChanged, QString());
}

void Agent::setRank(const QString &rank)
{
    assign(m_rank, rank, &Agent::rankChanged, QStringLiteral("_rank"));
}

void Agent::setName(const QString &name)
{
    assign(m_name, name, &Agent::nameChanged, QStringLiteral("_name"));
}

QString Agent::displayName() const
{
    return m_name.isEmpty() ? QStringLiteral("New Agent") : m_name;
}

void Agent::setTitle(const QString &title)
{
    assign(m_title, title, &Agent::titleChanged, QStringLiteral("_title"));
}

void Agent::setInstructions(const QString &instructions)
{
    assign(m_instructions, instructions, &Agent::instructionsChanged, QStringLiteral("_instructions"));
}

void Agent::setAvatar(const AgentAvatar &avatar)
{
    assign(m_avatar, avatar, &Agent::avatarChanged, QStringLiteral("_avatar"));
}

void Agent::setArchivedAt(const std::optional<Platform::Date> &archivedAt)
{
    assign(m_archivedAt, archivedAt, &Agent::archivedAtChanged, QStringLiteral("_archivedAt"));
}

void Agent::setDeletedAt(const std::optional<Platform::Date> &deletedAt)
{
    assign(m_deletedAt, deletedAt, &Agent::deletedAtChanged, QStringLiteral("_deletedAt"));
}

void Agent::setCreatedAt(const std::optional<Platform::Date> &createdAt)
{
    assign(m_createdAt, createdAt, &Agent::createdAtChanged, QStringLiteral("_createdAt"));
}

void Agent::setCreatedBy(const std::optional<QString> &createdBy)
{
    assign(m_createdBy, createdBy, &Agent::createdByChanged, QStringLiteral("_createdBy"));
}

void Agent::setIsShared(bool isShared)
{
    assign(m_isShared, isShared, &Agent::isSharedChanged, QStringLiteral("_isShared"));
}

void Agent::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assign(m_workspaceId, workspaceId, &Agent::workspaceIdChanged, QStringLiteral("_workspaceId"));
}

void Agent::setTurn(const std::optional<AgentTurn> &turn)
{
    assign(m_turn, turn, &Agent::turnChanged, QString());
}

void Agent::updateValues(const Agent &fresh)
{
    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setRank(fresh.rank());
    setName(fresh.name());
    setTitle(fresh.title());
    setInstructions(fresh.instructions());
    setAvatar(fresh.avatar());
    setArchivedAt(fresh.archivedAt());
    setDeletedAt(fresh.deletedAt());
    setCreatedAt(fresh.createdAt());
    setCreatedBy(fresh.createdBy());
    setIsShared(fresh.isShared());
    setWorkspaceId(fresh.workspaceId());
    m_autoSaveEnabled = autoSave;
}

QList<RowWrite> Agent::rowWrites(const ChangeSet &changed) const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    columns.insert(QStringLiteral("createdAt"), {{QStringLiteral("created_at"), dateOrNull(m_createdAt)}});
    columns.insert(QStringLiteral("createdBy"), {{QStringLiteral("created_by"), textOrNull(m_createdBy)}});
    columns.insert(QStringLiteral("deletedAt"), {{QStringLiteral("deleted_at"), dateOrNull(m_deletedAt)}});
    columns.insert(QStringLiteral("archivedAt"), {{QStringLiteral("archived_at"), dateOrNull(m_archivedAt)}});
    columns.insert(QStringLiteral("isShared"), {{QStringLiteral("is_shared"), m_isShared}});
    columns.insert(QStringLiteral("name"), {{QStringLiteral("name"), m_name}});
    columns.insert(QStringLiteral("title"), {{QStringLiteral("title"), m_title}});
    columns.insert(QStringLiteral("instructions"), {{QStringLiteral("instructions"), m_instructions}});
    QVariantMap avatar;
    putJSONColumn(avatar, QStringLiteral("avatar"), jsonColumnText(m_avatar));
    columns.insert(QStringLiteral("avatar"), avatar);
    columns.insert(QStringLiteral("rank"), {{QStringLiteral("rank"), m_rank}});
    return {upsertRowWrite(QStringLiteral("agents"), m_id, columns, changed)};
}

std::expected<std::unique_ptr<Agent>, Platform::RowError> Agent::fromRow(const Platform::RowCursor &row)
{
    const QString id = VTRY(row.getString(u"id"));
    if (id.isEmpty())
        return std::unexpected(Platform::RowError{QStringLiteral("id"), QStringLiteral("The id is empty.")});
    const std::optional<QString> viewerId = VTRY(row.getStringOptional(u"viewer_id"));
    auto agent = std::make_unique<Agent>(id, viewerId);
    agent->m_autoSaveEnabled = false;
    agent->setWorkspaceId(VTRY(row.getStringOptional(u"workspace_id")));
    agent->setCreatedAt(VTRY(row.getDateOptional(u"created_at")));
    agent->setCreatedBy(VTRY(row.getStringOptional(u"created_by")));
    agent->setDeletedAt(VTRY(row.getDateOptional(u"deleted_at")));
    agent->setArchivedAt(VTRY(row.getDateOptional(u"archived_at")));
    agent->setIsShared(VTRY(row.getBoolOptional(u"is_shared")).value_or(false));
    agent->setName(VTRY(row.getStringOptional(u"name")).value_or(QString()));
    agent->setTitle(VTRY(row.getStringOptional(u"title")).value_or(QString()));
    agent->setInstructions(VTRY(row.getStringOptional(u"instructions")).value_or(QString()));
    if (auto avatar = VTRY(row.getJSONOptional<AgentAvatar>(u"avatar")))
        agent->setAvatar(*avatar);
    agent->setRank(VTRY(row.getStringOptional(u"rank")).value_or(QString()));

    AgentConversation &conversation = *agent->m_conversation;
    conversation.setAutoSaveEnabled(false);
    conversation.setWorkspaceId(agent->workspaceId());
    conversation.setPrompt(VTRY(row.getStringOptional(u"conversation_prompt")));
    conversation.setLastSeenReplyId(VTRY(row.getStringOptional(u"conversation_last_seen_reply_id")));
    conversation.setCalls(VTRY(arrayColumn(row, u"conversation_calls")));
    conversation.setMessages(VTRY(AgentConversation::messagesFromColumn(row, u"conversation_messages")));
    conversation.setHasEarlierMessages(
        VTRY(row.getBoolOptional(u"conversation_has_earlier_messages")).value_or(false));
    conversation.setAutoSaveEnabled(true);

    AgentSession &session = *agent->m_session;
    session.setAutoSaveEnabled(false);
    session.setWorkspaceId(agent->workspaceId());
    session.setHarnessSessionId(VTRY(row.getStringOptional(u"session_harness_session_id")));
    session.setDeviceId(VTRY(row.getStringOptional(u"session_device_id")));
    session.setAutoSaveEnabled(true);

    AgentMemories &memories = *agent->m_memories;
    memories.setAutoSaveEnabled(false);
    memories.setWorkspaceId(agent->workspaceId());
    memories.setItems(VTRY(arrayColumn(row, u"memory_items")));
    memories.setAutoSaveEnabled(true);

    AgentRoutines &routines = *agent->m_routines;
    routines.setAutoSaveEnabled(false);
    routines.setWorkspaceId(agent->workspaceId());
    routines.setItems(VTRY(arrayColumn(row, u"routine_items")));
    routines.setProactivity(VTRY(row.getJSONValueOptional(u"routine_proactivity")));
    routines.setAutoSaveEnabled(true);

    agent->m_autoSaveEnabled = true;
    return agent;
}

} // namespace Vostrel
