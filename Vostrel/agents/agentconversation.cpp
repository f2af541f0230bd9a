#include "Vostrel/agents/agentconversation.h"

#include "Vostrel/agents/agentactivitylabel.h"
#include "Vostrel/agents/agentconversationparticipant.h"
#include "Vostrel/agents/agentjson.h"
#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/store/batchsavemanager.h"
#include "platform/try.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>

#include <algorithm>

namespace Vostrel {

namespace {

using Status = AgentMessage::Status;

const QString messagesTable = QStringLiteral("agent_messages");

bool sameElements(const QList<AgentMessage> &a, const QList<AgentMessage> &b)
{
    return a == b;
}

QJsonObject answersObject(const QMap<QString, bool> &answers)
{
    QJsonObject object;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

AgentConversation::AgentConversation(const QString &id, AgentConversationKind kind,
                                     const std::optional<QString> &userId, const std::optional<QString> &workspaceId,
                                     const QString &title, const QList<AgentMessage> &messages,
                                     const AgentPrompt &prompt, const std::optional<QUuid> &lastSeenReplyId,
                                     const QList<AgentCall> &calls,
                                     const QList<AgentConversationParticipant *> &participants, QObject *parent)
    : QObject(parent),
      AutoSaveRecord(std::chrono::milliseconds(0)),
      m_id(id),
      m_kind(kind),
      m_userId(userId),
      m_workspaceId(workspaceId),
      m_title(title),
      m_activityLabel(new AgentActivityLabel(this)),
      m_messages(messages),
      m_prompt(prompt),
      m_lastSeenReplyId(lastSeenReplyId),
      m_calls(calls),
      m_participants(participants)
{
    for (AgentConversationParticipant *participant : m_participants) {
        participant->setParent(this);
        participant->setConversation(this);
    }
    // Row readers build conversations on decoding threads, where no timer may start: there
    // the first watch waits until the conversation has reached its own thread.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        watchNextRequest();
        refreshActivityLabel();
    } else {
        QMetaObject::invokeMethod(
            this,
            [this] {
                watchNextRequest();
                refreshActivityLabel();
            },
            Qt::QueuedConnection);
    }
}

AgentConversation::~AgentConversation()
{
    m_pickupTimer.cancel();
    BatchSaveManager::shared().forget(this);
}

void AgentConversation::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assignField(this, m_workspaceId, workspaceId, &AgentConversation::workspaceIdChanged);
}

void AgentConversation::setTitle(const QString &title)
{
    assignField(this, m_title, title, &AgentConversation::titleChanged, QStringLiteral("_title"));
}

void AgentConversation::setMessages(const QList<AgentMessage> &messages)
{
    if (assignField(this, m_messages, messages, &AgentConversation::messagesChanged, QStringLiteral("_messages"),
                    sameElements))
        messagesDidChange();
}

void AgentConversation::messagesDidChange()
{
    watchNextRequest();
    refreshActivityLabel();
}

void AgentConversation::setPrompt(const AgentPrompt &prompt)
{
    assignField(this, m_prompt, prompt, &AgentConversation::promptChanged, QStringLiteral("_prompt"));
}

void AgentConversation::setLastSeenReplyId(const std::optional<QUuid> &lastSeenReplyId)
{
    assignField(this, m_lastSeenReplyId, lastSeenReplyId, &AgentConversation::lastSeenReplyIdChanged,
                QStringLiteral("_lastSeenReplyId"));
}

void AgentConversation::setCalls(const QList<AgentCall> &calls)
{
    assignField(this, m_calls, calls, &AgentConversation::callsChanged, QStringLiteral("_calls"));
}

void AgentConversation::setHasEarlierMessages(bool hasEarlierMessages)
{
    assignField(this, m_hasEarlierMessages, hasEarlierMessages, &AgentConversation::hasEarlierMessagesChanged);
}

void AgentConversation::setRevealMessageId(const std::optional<QUuid> &id)
{
    assignField(this, m_revealMessageId, id, &AgentConversation::revealMessageIdChanged);
}

void AgentConversation::setStalledRequestId(const std::optional<QUuid> &id)
{
    assignField(this, m_stalledRequestId, id, &AgentConversation::stalledRequestIdChanged);
}

void AgentConversation::setParticipants(const QList<AgentConversationParticipant *> &participants)
{
    const QList<AgentConversationParticipant *> old = m_participants;
    m_participants = participants;
    for (AgentConversationParticipant *participant : participants) {
        participant->setParent(this);
        participant->setConversation(this);
    }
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

QList<AgentMessage> AgentConversation::settledMessages() const
{
    QList<AgentMessage> settled;
    for (const AgentMessage &message : m_messages) {
        if (!message.isPending())
            settled.append(message);
    }
    return settled;
}

QList<AgentMessage> AgentConversation::pendingMessages() const
{
    QList<AgentMessage> pending;
    for (const AgentMessage &message : m_messages) {
        if (message.isPending())
            pending.append(message);
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const AgentMessage &a, const AgentMessage &b) { return a.createdAt < b.createdAt; });
    return pending;
}

QList<AgentMessage> AgentConversation::queuedRequests() const
{
    QSet<QUuid> ids;
    for (const AgentMessage &message : m_messages)
        ids.insert(message.id);
    QList<AgentMessage> queued;
    for (const AgentMessage &message : pendingMessages()) {
        const bool mention = message.trigger && message.trigger->kind == AgentTurnTrigger::Kind::mention;
        const bool joined = message.turnId && ids.contains(*message.turnId);
        if (!message.fromAgentId && !mention && !joined)
            queued.append(message);
    }
    return queued;
}

std::optional<AgentMessage> AgentConversation::nextRequest() const
{
    for (const AgentMessage &message : m_messages) {
        if (message.status == Status::inProgress)
            return std::nullopt;
    }
    const QList<AgentMessage> queue = queuedRequests();
    const QList<AgentMessage> settled = settledMessages();
    if (settled.isEmpty() || settled.last().status != Status::interrupted)
        return queue.isEmpty() ? std::nullopt : std::optional<AgentMessage>(queue.first());
    const AgentMessage &interrupted = settled.last();
    const Platform::Date end = interrupted.createdAt.addingSeconds(interrupted.workDuration.value_or(0));
    for (const AgentMessage &request : queue) {
        if (!(request.createdAt < end))
            return request;
    }
    return std::nullopt;
}

QList<AgentMessage> AgentConversation::waitingRequests() const
{
    const std::optional<AgentMessage> next = nextRequest();
    QList<AgentMessage> waiting;
    for (const AgentMessage &request : queuedRequests()) {
        if (!next || request.id != next->id)
            waiting.append(request);
    }
    return waiting;
}

std::optional<AgentMessage> AgentConversation::placeholderReply() const
{
    const std::optional<AgentMessage> next = nextRequest();
    if (!next || m_stalledRequestId == next->id || !next->turnId)
        return std::nullopt;
    AgentMessage reply;
    reply.id = *next->turnId;
    reply.turnId = next->turnId;
    reply.role = AgentMessage::Role::assistant;
    reply.status = Status::inProgress;
    reply.createdAt = next->createdAt.addingMicroseconds(1000);
    reply.trigger = next->trigger;
    return reply;
}

QList<AgentMessage> AgentConversation::displayedMessages() const
{
    QSet<QUuid> ids;
    for (const AgentMessage &message : m_messages)
        ids.insert(message.id);
    QList<AgentMessage> shown;
    for (const AgentMessage &message : m_messages) {
        if (!message.isPending() || (message.turnId && ids.contains(*message.turnId)))
            shown.append(message);
    }
    if (const std::optional<AgentMessage> next = nextRequest())
        shown.append(*next);
    if (const std::optional<AgentMessage> placeholder = placeholderReply())
        shown.append(*placeholder);
    return shown;
}

bool AgentConversation::awaitsAnswer() const
{
    const QList<AgentMessage> settled = settledMessages();
    if (settled.isEmpty())
        return false;
    for (const AgentMessage::Part &part : settled.last().parts) {
        if (part.question && !part.question->selection)
            return true;
    }
    return false;
}

QList<AgentOutput> AgentConversation::outputs() const
{
    QList<AgentOutput> outputs;
    QSet<QUrl> seen;
    for (auto message = m_messages.crbegin(); message != m_messages.crend(); ++message) {
        if (message->role != AgentMessage::Role::assistant)
            continue;
        for (auto part = message->parts.crbegin(); part != message->parts.crend(); ++part) {
            if (!part->attachment || seen.contains(part->attachment->url()))
                continue;
            seen.insert(part->attachment->url());
            outputs.append(AgentOutput{*part->attachment, message->createdAt});
        }
    }
    return outputs;
}

QList<AgentMessage> AgentConversation::messagesInvolving(const QString &agentId) const
{
    QList<AgentMessage> involving;
    for (const AgentMessage &message : m_messages) {
        bool involved = message.fromAgentId == agentId || message.replyToAgentId == agentId;
        for (const AgentMessage::Part &part : message.parts)
            involved = involved || part.toAgentId == agentId;
        if (involved)
            involving.append(message);
    }
    return involving;
}

AgentConversationParticipant *AgentConversation::participantForAgent(const QString &agentId) const
{
    for (AgentConversationParticipant *participant : m_participants) {
        if (participant->agentId() == agentId)
            return participant;
    }
    return nullptr;
}

std::optional<AgentMessage> AgentConversation::inProgressMessage(const QString &agentId) const
{
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->status == Status::inProgress && (!it->fromAgentId || *it->fromAgentId == agentId))
            return *it;
    }
    return std::nullopt;
}

QString AgentConversation::contextLabel() const
{
    if (m_kind == AgentConversationKind::group)
        return QStringLiteral("Group \"") + m_title + QLatin1Char('"');
    return QStringLiteral("Private chat with the user");
}

void AgentConversation::prependEarlierMessages(const QList<AgentMessage> &older, bool hasEarlier)
{
    AutoSaveOff off(*this);
    for (const AgentMessage &message : older)
        m_savedMessages.insert(message.id, message);
    setMessages(older + m_messages);
    setHasEarlierMessages(hasEarlier);
}

void AgentConversation::keepNewestMessages(int count)
{
    if (m_messages.size() <= count || BatchSaveManager::shared().hasUnsyncedChanges(m_id))
        return;
    AutoSaveOff off(*this);
    QSet<QUuid> unloaded;
    const qsizetype older = m_messages.size() - qMax(count, 0);
    for (qsizetype i = 0; i < older; ++i) {
        if (!m_messages.at(i).isPending())
            unloaded.insert(m_messages.at(i).id);
    }
    for (const QUuid &id : std::as_const(unloaded))
        m_savedMessages.remove(id);
    QList<AgentMessage> kept;
    for (const AgentMessage &message : std::as_const(m_messages)) {
        if (!unloaded.contains(message.id))
            kept.append(message);
    }
    setMessages(kept);
    setHasEarlierMessages(true);
}

void AgentConversation::moveToFront(const QUuid &requestId)
{
    const QList<AgentMessage> waiting = waitingRequests();
    if (waiting.isEmpty())
        return;
    QList<AgentMessage> messages = m_messages;
    for (AgentMessage &message : messages) {
        if (message.id == requestId) {
            message.createdAt = waiting.first().createdAt.addingMicroseconds(-1000);
            setMessages(messages);
            return;
        }
    }
}

void AgentConversation::updateValues(const AgentConversation &fresh)
{
    AutoSaveOff off(*this);
    setWorkspaceId(fresh.workspaceId());
    setTitle(fresh.title());
    setPrompt(fresh.prompt());
    setLastSeenReplyId(fresh.lastSeenReplyId());
    setCalls(fresh.calls());
}

void AgentConversation::watchNextRequest()
{
    const std::optional<AgentMessage> next = nextRequest();
    const std::optional<QUuid> id = next ? std::optional<QUuid>(next->id) : std::nullopt;
    if (id == m_watchedRequestId)
        return;
    m_watchedRequestId = id;
    m_pickupTimer.cancel();
    if (!id)
        return;
    m_pickupTimer = Platform::Clock::current().schedule(pickupTimeout, this, [this, watched = *id] {
        setStalledRequestId(watched);
        refreshActivityLabel();
    });
}

void AgentConversation::refreshActivityLabel()
{
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->status == Status::inProgress) {
            m_activityLabel->update(*it);
            return;
        }
    }
    m_activityLabel->update(placeholderReply());
}

// --- merging a fresh copy

QList<AgentMessage> AgentConversation::earlierLocalMessages(const AgentConversation &fresh) const
{
    if (!fresh.hasEarlierMessages() || fresh.messages().isEmpty())
        return {};
    const QUuid first = fresh.messages().first().id;
    for (qsizetype i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id == first)
            return m_messages.mid(0, i);
    }
    return {};
}

bool AgentConversation::keepsLocalMessage(const QUuid &id, const QHash<QUuid, AgentMessage> &cachedById,
                                          const QSet<QUuid> &activeTurnIds) const
{
    const auto cached = cachedById.constFind(id);
    if (cached != cachedById.cend() && cached->turnId && activeTurnIds.contains(*cached->turnId))
        return true;
    const auto saved = m_savedMessages.constFind(id);
    const bool hasCached = cached != cachedById.cend();
    const bool hasSaved = saved != m_savedMessages.cend();
    if (hasCached != hasSaved || (hasCached && !(*cached == *saved)))
        return true;
    return BatchSaveManager::shared().hasUnsyncedChanges(AgentJson::uuidText(id));
}

bool AgentConversation::messageSortsBefore(const AgentMessage &a, const AgentMessage &b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt < b.createdAt;
    const bool aAssistant = a.role == AgentMessage::Role::assistant;
    const bool bAssistant = b.role == AgentMessage::Role::assistant;
    if (aAssistant != bAssistant)
        return !aAssistant;
    return AgentJson::uuidText(a.id).toUpper() < AgentJson::uuidText(b.id).toUpper();
}

void AgentConversation::mergeMessages(const AgentConversation &fresh, const QSet<QUuid> &activeTurnIds)
{
    QHash<QUuid, AgentMessage> cachedById;
    for (const AgentMessage &message : m_messages)
        cachedById.insert(message.id, message);
    QHash<QUuid, AgentMessage> freshById;
    for (const AgentMessage &message : fresh.messages())
        freshById.insert(message.id, message);
    const QList<AgentMessage> earlier = earlierLocalMessages(fresh);
    QSet<QUuid> earlierIds;
    for (const AgentMessage &message : earlier)
        earlierIds.insert(message.id);

    QList<QUuid> candidates;
    QSet<QUuid> seen;
    const auto addCandidate = [&](const QUuid &id) {
        if (!earlierIds.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            candidates.append(id);
        }
    };
    for (const AgentMessage &message : m_messages)
        addCandidate(message.id);
    for (const AgentMessage &message : fresh.messages())
        addCandidate(message.id);
    for (auto it = m_savedMessages.cbegin(); it != m_savedMessages.cend(); ++it)
        addCandidate(it.key());

    QSet<QUuid> kept;
    for (const QUuid &id : std::as_const(candidates)) {
        // A stored row that could not be read this time is no deletion: the cached copy stays.
        if (fresh.unreadMessageIds().contains(id) || keepsLocalMessage(id, cachedById, activeTurnIds))
            kept.insert(id);
    }

    QList<AgentMessage> taken;
    for (const QUuid &id : std::as_const(candidates)) {
        const QHash<QUuid, AgentMessage> &side = kept.contains(id) ? cachedById : freshById;
        const auto found = side.constFind(id);
        if (found != side.cend())
            taken.append(*found);
    }
    std::sort(taken.begin(), taken.end(), messageSortsBefore);
    const QList<AgentMessage> merged = earlier + taken;

    AutoSaveOff off(*this);
    for (const QUuid &id : std::as_const(candidates)) {
        if (kept.contains(id))
            continue;
        const auto found = freshById.constFind(id);
        if (found != freshById.cend())
            m_savedMessages.insert(id, *found);
        else
            m_savedMessages.remove(id);
    }
    if (merged != m_messages)
        setMessages(merged);
    if (earlier.isEmpty() && m_hasEarlierMessages != fresh.hasEarlierMessages())
        setHasEarlierMessages(fresh.hasEarlierMessages());
}

void AgentConversation::adoptApprovalAnswers(const AgentConversation &fresh)
{
    QHash<QUuid, QMap<QString, bool>> answers;
    for (const AgentMessage &message : fresh.messages()) {
        if (!answers.contains(message.id))
            answers.insert(message.id, message.approvalAnswers);
    }
    applyApprovalAnswers(answers);
}

void AgentConversation::applyApprovalAnswers(const QHash<QUuid, QMap<QString, bool>> &answers)
{
    QList<AgentMessage> working = m_messages;
    bool changed = false;
    for (AgentMessage &message : working) {
        const auto incoming = answers.constFind(message.id);
        if (incoming == answers.cend())
            continue;
        QMap<QString, bool> merged = message.approvalAnswers;
        for (auto it = incoming->cbegin(); it != incoming->cend(); ++it) {
            if (!merged.contains(it.key()))
                merged.insert(it.key(), it.value());
        }
        if (merged == message.approvalAnswers)
            continue;
        message.approvalAnswers = merged;
        changed = true;
        const auto saved = m_savedMessages.find(message.id);
        if (saved != m_savedMessages.end())
            saved->approvalAnswers = merged;
    }
    if (!changed)
        return;
    AutoSaveOff off(*this);
    setMessages(working);
}

void AgentConversation::answerApproval(const QString &approvalId, bool allowed)
{
    for (auto message = m_messages.crbegin(); message != m_messages.crend(); ++message) {
        const bool carries = std::any_of(message->parts.cbegin(), message->parts.cend(),
                                         [&](const AgentMessage::Part &part) { return part.approvalId == approvalId; });
        if (!carries)
            continue;
        if (message->approvalAnswers.contains(approvalId))
            return; // the first answer stands
        const QUuid messageId = message->id;
        QMap<QString, bool> answers = message->approvalAnswers;
        answers.insert(approvalId, allowed);
        const bool stored = m_savedMessages.contains(messageId);
        applyApprovalAnswers({{messageId, answers}});
        if (!stored) {
            // Not inserted yet: the insert carries the answers, so the row is written with them.
            queueSave(QStringLiteral("_messages"));
            return;
        }
        const JsonColumnText text = Platform::encodeJSONText(answersObject(answers));
        if (!text) {
            qCWarning(lcAgents).noquote() << "approval answers of message" << AgentJson::uuidText(messageId)
                                          << "cannot be encoded:" << text.error().message;
            return;
        }
        RowWrite write = RowWrite::update(messagesTable, AgentJson::uuidText(messageId),
                                          {{QStringLiteral("approval_answers"), *text}});
        QMetaObject::invokeMethod(
            &BatchSaveManager::shared(), [write] { BatchSaveManager::shared().flush({write}); }, Qt::QueuedConnection);
        return;
    }
}

// --- rows

std::optional<QString> AgentConversation::unwritableReason() const
{
    if (!m_userId)
        return QStringLiteral("The conversation has no user.");
    return std::nullopt;
}

QMap<QString, QVariantMap> AgentConversation::columnValues() const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("kind"),
                   {{QStringLiteral("kind"), toString(m_kind)}, {QStringLiteral("user_id"), textOrNull(m_userId)}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    columns.insert(QStringLiteral("title"), {{QStringLiteral("title"), m_title}});
    QVariantMap prompt;
    putEncoded(prompt, QStringLiteral("prompt"), jsonColumnText(m_prompt));
    columns.insert(QStringLiteral("prompt"), prompt);
    columns.insert(QStringLiteral("lastSeenReplyId"),
                   {{QStringLiteral("last_seen_reply_id"),
                     m_lastSeenReplyId ? QVariant(AgentJson::uuidText(*m_lastSeenReplyId)) : QVariant()}});
    QVariantMap calls;
    putEncoded(calls, QStringLiteral("calls"), jsonColumnText(m_calls));
    columns.insert(QStringLiteral("calls"), calls);
    columns.insert(QStringLiteral("messages"), {});
    return columns;
}

QList<RowWrite> AgentConversation::rowWrites(const ChangeSet &changed) const
{
    if (const std::optional<QString> reason = unwritableReason()) {
        qCWarning(lcAgents).noquote() << "conversation" << m_id << "not written:" << *reason;
        return {};
    }
    QMap<QString, QVariantMap> columns = columnValues();
    if (takeSaveHeldBack()) {
        holdBackSave();
        return {};
    }
    dropUndecodedColumns(columns);
    QList<RowWrite> writes{upsertRowWrite(QStringLiteral("conversations"), m_id, columns, changed)};
    writes.append(messageRowWrites(*m_userId));
    return writes;
}

std::optional<RowWrite> AgentConversation::messageRowWrite(const AgentMessage &message, const QString &userId) const
{
    const auto encode = [&](const QString &column, const JsonColumnText &text, QVariantMap &row) {
        if (text) {
            row.insert(column, *text);
            return true;
        }
        qCWarning(lcAgents).noquote() << "message" << message.idText() << "waits: column" << column
                                      << "cannot be encoded:" << text.error().message;
        return false;
    };
    QVariantMap row;
    row.insert(QStringLiteral("conversation_id"), m_id);
    row.insert(QStringLiteral("user_id"), userId);
    row.insert(QStringLiteral("role"), toString(message.role));
    if (!encode(QStringLiteral("parts"), jsonColumnText(message.storedParts()), row)
        || !encode(QStringLiteral("attachments"), jsonColumnText(message.attachments), row))
        return std::nullopt;
    row.insert(QStringLiteral("status"), toString(message.status));
    row.insert(QStringLiteral("error"), textOrNull(message.error));
    row.insert(QStringLiteral("work_duration"), message.workDuration ? QVariant(*message.workDuration) : QVariant());
    row.insert(QStringLiteral("from_agent_id"), textOrNull(message.fromAgentId));
    row.insert(QStringLiteral("reply_to_agent_id"), textOrNull(message.replyToAgentId));
    row.insert(QStringLiteral("turn_id"), message.turnId ? QVariant(AgentJson::uuidText(*message.turnId)) : QVariant());
    if (message.trigger) {
        if (!encode(QStringLiteral("turn_trigger"), jsonColumnText(*message.trigger), row))
            return std::nullopt;
    } else {
        row.insert(QStringLiteral("turn_trigger"), QVariant());
    }
    row.insert(QStringLiteral("activity"), textOrNull(message.activity));
    row.insert(QStringLiteral("device_id"), textOrNull(message.deviceId));
    row.insert(QStringLiteral("created_at"), message.createdAt.iso8601String());
    QVariantMap changes = row;
    // Answers are written on their own (one-column updates); a rewrite of the message must not
    // undo an answer given elsewhere, but a first insert carries the answers it already has.
    QVariantMap inserted = row;
    if (!message.approvalAnswers.isEmpty()) {
        if (!encode(QStringLiteral("approval_answers"),
                    Platform::encodeJSONText(answersObject(message.approvalAnswers)), inserted))
            return std::nullopt;
    }
    inserted.insert(QStringLiteral("id"), message.idText());
    return RowWrite::upsert(messagesTable, message.idText(), std::move(changes), std::move(inserted));
}

QList<RowWrite> AgentConversation::messageRowWrites(const QString &userId) const
{
    QSet<QUuid> current;
    QList<RowWrite> added;
    QList<RowWrite> changed;
    QHash<QUuid, AgentMessage> saved;
    for (const AgentMessage &message : m_messages) {
        current.insert(message.id);
        const auto stored = m_savedMessages.constFind(message.id);
        const bool isNew = stored == m_savedMessages.cend();
        if (!isNew && *stored == message) {
            saved.insert(message.id, message);
            continue;
        }
        std::optional<RowWrite> write = messageRowWrite(message, userId);
        if (!write) {
            // Left out: its stored form stays as it was, so the next save tries again.
            if (!isNew)
                saved.insert(message.id, *stored);
            continue;
        }
        (isNew ? added : changed).append(*write);
        saved.insert(message.id, message);
    }
    QList<RowWrite> deletes;
    for (auto it = m_savedMessages.cbegin(); it != m_savedMessages.cend(); ++it) {
        if (!current.contains(it.key()))
            deletes.append(RowWrite::remove(messagesTable, AgentJson::uuidText(it.key())));
    }
    m_savedMessages = saved;
    return added + changed + deletes;
}

std::expected<QList<AgentMessage>, Platform::RowError> AgentConversation::messagesFromColumn(
    const Platform::RowCursor &row, QStringView column, QSet<QUuid> &unreadIds)
{
    const QJsonValue value = VTRY(row.getJSONValue(column));
    if (!value.isArray())
        return std::unexpected(Platform::RowError{column.toString(), QStringLiteral("Expected a JSON array.")});
    const QJsonArray array = value.toArray();
    QList<AgentMessage> messages;
    messages.reserve(array.size());
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto message = AgentMessage::fromJson(array.at(i), Platform::JsonCoder::row());
        if (!message) {
            const std::optional<QUuid> id =
                AgentJson::parseUuid(array.at(i).toObject().value(QStringLiteral("id")).toString());
            qCWarning(lcAgents).noquote() << "skipping message" << (id ? AgentJson::uuidText(*id) : QStringLiteral("without id"))
                                          << "of" << column << "-" << message.error().message;
            if (id)
                unreadIds.insert(*id);
            continue;
        }
        if (ids.contains(message->id)) {
            qCWarning(lcAgents).noquote() << "skipping a repeated message" << message->idText();
            continue;
        }
        ids.insert(message->id);
        messages.append(std::move(*message));
    }
    return messages;
}

std::expected<std::unique_ptr<AgentConversation>, Platform::RowError> AgentConversation::fromRow(
    const Platform::RowCursor &row)
{
    const QJsonValue participantsValue = VTRY(row.getJSONValue(u"participants"));
    if (!participantsValue.isArray())
        return std::unexpected(Platform::RowError{QStringLiteral("participants"), QStringLiteral("Expected a JSON array.")});
    QStringList agentIds;
    for (const QJsonValue &agentId : participantsValue.toArray()) {
        if (!agentId.isString())
            return std::unexpected(Platform::RowError{QStringLiteral("participants"), QStringLiteral("Expected agent ids.")});
        agentIds.append(agentId.toString());
    }
    const QString id = VTRY(row.getString(u"id"));
    if (id.isEmpty())
        return std::unexpected(Platform::RowError{QStringLiteral("id"), QStringLiteral("The id is empty.")});
    const AgentConversationKind kind =
        VTRY(row.getString(u"kind")) == u"direct" ? AgentConversationKind::direct : AgentConversationKind::group;
    const QString viewerId = VTRY(row.getString(u"viewer_id"));
    const std::optional<QString> workspaceId = VTRY(row.getStringOptional(u"workspace_id"));
    const QString title = VTRY(row.getStringOptional(u"title")).value_or(QString());
    QSet<QUuid> unread;
    const QList<AgentMessage> messages = VTRY(messagesFromColumn(row, u"conversation_messages", unread));
    AgentPrompt prompt;
    if (auto value = VTRY(row.getJSONValueOptional(u"prompt"))) {
        auto decoded = AgentPrompt::fromJson(*value);
        if (!decoded)
            return std::unexpected(Platform::RowError{QStringLiteral("prompt"), decoded.error().message});
        prompt = *decoded;
    }
    std::optional<QUuid> lastSeen;
    if (auto text = VTRY(row.getStringOptional(u"last_seen_reply_id")))
        lastSeen = AgentJson::parseUuid(*text);
    QList<AgentCall> calls;
    if (auto value = VTRY(row.getJSONValueOptional(u"calls"))) {
        auto decoded = Platform::decodeList<AgentCall>(*value, Platform::JsonCoder::row());
        if (!decoded)
            return std::unexpected(Platform::RowError{QStringLiteral("calls"), decoded.error().message});
        calls = *decoded;
    }
    const bool hasEarlier = VTRY(row.getBool(u"conversation_has_earlier_messages"));

    QList<AgentConversationParticipant *> participants;
    for (const QString &agentId : std::as_const(agentIds))
        participants.append(new AgentConversationParticipant(agentId));
    auto conversation = std::make_unique<AgentConversation>(id, kind, viewerId, workspaceId, title, messages, prompt,
                                                            lastSeen, calls, participants);
    conversation->setHasEarlierMessages(hasEarlier);
    QHash<QUuid, AgentMessage> saved;
    for (const AgentMessage &message : messages)
        saved.insert(message.id, message);
    conversation->setSavedMessages(saved);
    conversation->setUnreadMessageIds(unread);
    return conversation;
}

} // namespace Vostrel
