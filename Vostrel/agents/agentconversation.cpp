#include "Vostrel/agents/agentconversation.h"

#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/jsoncolumn.h"
#include "platform/try.h"

#include <QtCore/QJsonObject>

#include <algorithm>
#include <chrono>

namespace Vostrel {

namespace {

QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Chronological, a reply after what it answers within one instant.
bool sortsBefore(const AgentMessage &a, const AgentMessage &b)
{
    const bool aReply = a.role == QLatin1String("assistant");
    const bool bReply = b.role == QLatin1String("assistant");
    if (a.createdAt != b.createdAt)
        return a.createdAt < b.createdAt;
    return !aReply && bReply;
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

AgentConversation::AgentConversation(const QString &id, QObject *parent) : QObject(parent), m_id(id)
{
}

AgentConversation::~AgentConversation()
{
    BatchSaveManager::shared().forget(this);
}

void AgentConversation::queueSave(const QString &field)
{
    // A message the user sent must reach the agents at once.
    if (m_autoSaveEnabled)
        BatchSaveManager::shared().save(this, field, std::chrono::milliseconds(0));
}

template<typename T>
void AgentConversation::assign(T &member, const T &value, void (AgentConversation::*changed)(), const QString &field)
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
    if (!field.isEmpty())
        queueSave(field);
}

void AgentConversation::setUserId(const std::optional<QString> &userId)
{
    assign(m_userId, userId, &AgentConversation::userIdChanged, QStringLiteral("_userId"));
}

void AgentConversation::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assign(m_workspaceId, workspaceId, &AgentConversation::workspaceIdChanged, QStringLiteral("_workspaceId"));
}

void AgentConversation::setKind(const std::optional<QString> &kind)
{
    assign(m_kind, kind, &AgentConversation::kindChanged, QStringLiteral("_kind"));
}

void AgentConversation::setCreatedAt(const std::optional<Platform::Date> &createdAt)
{
    assign(m_createdAt, createdAt, &AgentConversation::createdAtChanged, QStringLiteral("_createdAt"));
}

void AgentConversation::setTitle(const std::optional<QString> &title)
{
    assign(m_title, title, &AgentConversation::titleChanged, QStringLiteral("_title"));
}

void AgentConversation::setPrompt(const std::optional<QString> &prompt)
{
    assign(m_prompt, prompt, &AgentConversation::promptChanged, QStringLiteral("_prompt"));
}

void AgentConversation::setLastSeenReplyId(const std::optional<QString> &lastSeenReplyId)
{
    assign(m_lastSeenReplyId, lastSeenReplyId, &AgentConversation::lastSeenReplyIdChanged,
           QStringLiteral("_lastSeenReplyId"));
}

void AgentConversation::setCalls(const QJsonArray &calls)
{
    assign(m_calls, calls, &AgentConversation::callsChanged, QStringLiteral("_calls"));
}

void AgentConversation::setMessages(const QList<AgentMessage> &messages)
{
    assign(m_messages, messages, &AgentConversation::messagesChanged, QStringLiteral("_messages"));
}

void AgentConversation::setHasEarlierMessages(bool hasEarlierMessages)
{
    // Read from the database only; never written.
    assign(m_hasEarlierMessages, hasEarlierMessages, &AgentConversation::hasEarlierMessagesChanged, QString());
}

void AgentConversation::setParticipants(const QList<AgentConversationParticipant *> &participants)
{
    if (m_participants == participants)
        return;
    const QList<AgentConversationParticipant *> old = m_participants;
    m_participants = participants;
    for (AgentConversationParticipant *participant : participants)
        participant->setParent(this);
    for (AgentConversationParticipant *participant : old) {
        if (!participants.contains(participant))
            delete participant;
    }
    Q_EMIT participantsChanged();
}

QStringList AgentConversation::participantAgentIds() const
{
    QStringList ids;
    for (const AgentConversationParticipant *participant : m_participants)
        ids.append(participant->agentId());
    return ids;
}

void AgentConversation::updateValues(const AgentConversation &fresh)
{
    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setUserId(fresh.userId());
    setWorkspaceId(fresh.workspaceId());
    setKind(fresh.kind());
    setCreatedAt(fresh.createdAt());
    setTitle(fresh.title());
    setPrompt(fresh.prompt());
    setLastSeenReplyId(fresh.lastSeenReplyId());
    setCalls(fresh.calls());
    m_autoSaveEnabled = autoSave;
}

void AgentConversation::mergeMessages(const AgentConversation &fresh, const QSet<QUuid> &runningTurnIds,
                                      bool keepLocalMessages)
{
    QSet<QString> running;
    for (const QUuid &id : runningTurnIds)
        running.insert(id.toString(QUuid::WithoutBraces));
    const auto isRunning = [&running](const AgentMessage &message) {
        return message.turnId && running.contains(message.turnId->toLower());
    };

    QList<AgentMessage> merged = fresh.messages();
    QHash<QString, qsizetype> positions;
    for (qsizetype i = 0; i < merged.size(); ++i)
        positions.insert(merged.at(i).id, i);
    for (const AgentMessage &message : std::as_const(m_messages)) {
        const auto position = positions.constFind(message.id);
        if (position != positions.cend()) {
            // This device is writing the reply of a running turn: its text is newer.
            if (isRunning(message))
                merged[*position] = message;
            continue;
        }
        if (!isRunning(message) && !keepLocalMessages)
            continue;
        const auto at = std::upper_bound(merged.begin(), merged.end(), message, sortsBefore);
        merged.insert(at, message);
    }

    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setMessages(merged);
    setHasEarlierMessages(fresh.hasEarlierMessages());
    m_autoSaveEnabled = autoSave;
}

void AgentConversation::applyApprovalAnswers(const AgentConversation &fresh)
{
    QHash<QString, QJsonObject> answers;
    for (const AgentMessage &message : fresh.messages()) {
        if (!message.approvalAnswers.isEmpty())
            answers.insert(message.id, message.approvalAnswers);
    }
    if (answers.isEmpty())
        return;
    QList<AgentMessage> updated = m_messages;
    for (AgentMessage &message : updated) {
        const auto found = answers.constFind(message.id);
        if (found == answers.cend())
            continue;
        for (auto it = found->begin(); it != found->end(); ++it)
            message.approvalAnswers.insert(it.key(), it.value());
    }
    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setMessages(updated);
    m_autoSaveEnabled = autoSave;
}

QList<RowWrite> AgentConversation::rowWrites(const ChangeSet &changed) const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("userId"), {{QStringLiteral("user_id"), textOrNull(m_userId)}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    // What this device never learnt (the kind and creation of a conversation read with its
    // agent) is left to the row as it is.
    columns.insert(QStringLiteral("kind"), m_kind ? QVariantMap{{QStringLiteral("kind"), *m_kind}} : QVariantMap());
    columns.insert(QStringLiteral("createdAt"),
                   m_createdAt ? QVariantMap{{QStringLiteral("created_at"), m_createdAt->iso8601String()}}
                               : QVariantMap());
    columns.insert(QStringLiteral("title"), {{QStringLiteral("title"), textOrNull(m_title)}});
    columns.insert(QStringLiteral("prompt"), {{QStringLiteral("prompt"), textOrNull(m_prompt)}});
    columns.insert(QStringLiteral("lastSeenReplyId"),
                   {{QStringLiteral("last_seen_reply_id"), textOrNull(m_lastSeenReplyId)}});
    QVariantMap calls;
    putJSONColumn(calls, QStringLiteral("calls"), Platform::encodeJSONText(m_calls));
    columns.insert(QStringLiteral("calls"), calls);

    const bool writesMessages = !changed || changed->contains(QStringLiteral("messages"));
    ChangeSet own = changed;
    if (own)
        own->remove(QStringLiteral("messages"));
    QList<RowWrite> writes{upsertRowWrite(QStringLiteral("conversations"), m_id, columns, own)};
    if (writesMessages) {
        for (const AgentMessage &message : m_messages) {
            QVariantMap row = message.columnValues(m_id, m_userId);
            QVariantMap changes = row;
            row.insert(QStringLiteral("id"), message.id);
            writes.append(RowWrite::upsert(QStringLiteral("agent_messages"), message.id, std::move(changes),
                                           std::move(row)));
        }
    }
    return writes;
}

std::expected<QList<AgentMessage>, Platform::RowError> AgentConversation::messagesFromColumn(
    const Platform::RowCursor &row, QStringView column)
{
    const QJsonArray array = VTRY(arrayColumn(row, column));
    QList<AgentMessage> messages;
    messages.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto message = AgentMessage::fromJson(array.at(i), Platform::JsonCoder::row());
        if (!message)
            return std::unexpected(Platform::RowError{
                column.toString(), QStringLiteral("message %1: %2").arg(i).arg(message.error().message)});
        messages.append(std::move(*message));
    }
    return messages;
}

std::expected<std::unique_ptr<AgentConversation>, Platform::RowError> AgentConversation::fromRow(
    const Platform::RowCursor &row)
{
    const QString id = VTRY(row.getString(u"id"));
    if (id.isEmpty())
        return std::unexpected(Platform::RowError{QStringLiteral("id"), QStringLiteral("The id is empty.")});
    auto conversation = std::make_unique<AgentConversation>(id);
    conversation->m_autoSaveEnabled = false;
    conversation->setUserId(VTRY(row.getStringOptional(u"user_id")));
    conversation->setWorkspaceId(VTRY(row.getStringOptional(u"workspace_id")));
    conversation->setKind(VTRY(row.getStringOptional(u"kind")));
    conversation->setCreatedAt(VTRY(row.getDateOptional(u"created_at")));
    conversation->setTitle(VTRY(row.getStringOptional(u"title")));
    conversation->setPrompt(VTRY(row.getStringOptional(u"prompt")));
    conversation->setLastSeenReplyId(VTRY(row.getStringOptional(u"last_seen_reply_id")));
    conversation->setCalls(VTRY(arrayColumn(row, u"calls")));

    const QJsonArray agentIds = VTRY(arrayColumn(row, u"participants"));
    QList<AgentConversationParticipant *> participants;
    for (const QJsonValue &agentId : agentIds) {
        if (!agentId.isString()) {
            qDeleteAll(participants);
            return std::unexpected(
                Platform::RowError{QStringLiteral("participants"), QStringLiteral("Expected agent ids.")});
        }
        auto *participant = new AgentConversationParticipant(id, agentId.toString());
        participant->setAutoSaveEnabled(false);
        participant->setUserId(conversation->userId());
        participant->setWorkspaceId(conversation->workspaceId());
        participants.append(participant);
    }
    conversation->setParticipants(participants);
    for (AgentConversationParticipant *participant : std::as_const(participants))
        participant->setAutoSaveEnabled(true);
    conversation->setMessages(VTRY(messagesFromColumn(row, u"conversation_messages")));
    conversation->setHasEarlierMessages(
        VTRY(row.getBoolOptional(u"conversation_has_earlier_messages")).value_or(false));
    conversation->m_autoSaveEnabled = true;
    return conversation;
}

} // namespace Vostrel
