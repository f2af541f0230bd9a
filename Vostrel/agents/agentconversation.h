#pragma once

#include "Vostrel/agents/agentcall.h"
#include "Vostrel/agents/agentconversationkind.h"
#include "Vostrel/agents/agentmessage.h"
#include "Vostrel/agents/agentoutput.h"
#include "Vostrel/agents/agentprompt.h"
#include "Vostrel/store/autosaverecord.h"
#include "platform/clock.h"
#include "platform/rowcursor.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class AgentActivityLabel;
class AgentConversationParticipant;

// One chat: the user's direct chat with an agent (its id is the agent id, "_" and the user
// id) or a group chat. It holds the loaded messages (the newest ones; older pages are loaded
// on demand), the prompt bar's draft, finished calls and the participants, and derives the
// request queue, the placeholder reply and stalled requests from its messages.
//
// Messages are written only with their conversation's save, by comparing them with the form
// last read or written (savedMessages). Saves go out at once: a message the user sent must
// reach the agents without delay.
class AgentConversation : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pickupTimeout{10000};

    explicit AgentConversation(const QString &id, AgentConversationKind kind = AgentConversationKind::direct,
                               const std::optional<QString> &userId = std::nullopt,
                               const std::optional<QString> &workspaceId = std::nullopt,
                               const QString &title = QString(), const QList<AgentMessage> &messages = {},
                               const AgentPrompt &prompt = {}, const std::optional<QUuid> &lastSeenReplyId = {},
                               const QList<AgentCall> &calls = {},
                               const QList<AgentConversationParticipant *> &participants = {},
                               QObject *parent = nullptr);
    ~AgentConversation() override;

    QString id() const override { return m_id; }
    AgentConversationKind kind() const { return m_kind; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    AgentActivityLabel *activityLabel() const { return m_activityLabel; }
    const QList<AgentMessage> &messages() const { return m_messages; }
    void setMessages(const QList<AgentMessage> &messages);
    AgentPrompt prompt() const { return m_prompt; }
    void setPrompt(const AgentPrompt &prompt);
    std::optional<QUuid> lastSeenReplyId() const { return m_lastSeenReplyId; }
    void setLastSeenReplyId(const std::optional<QUuid> &lastSeenReplyId);
    QList<AgentCall> calls() const { return m_calls; }
    void setCalls(const QList<AgentCall> &calls);
    // Owned; held ones left out are deleted. Every assignment notifies.
    QList<AgentConversationParticipant *> participants() const { return m_participants; }
    void setParticipants(const QList<AgentConversationParticipant *> &participants);
    QStringList participantAgentIds() const;
    bool hasEarlierMessages() const { return m_hasEarlierMessages; }
    void setHasEarlierMessages(bool hasEarlierMessages);
    std::optional<QUuid> revealMessageId() const { return m_revealMessageId; }
    void setRevealMessageId(const std::optional<QUuid> &id);
    std::optional<QUuid> stalledRequestId() const { return m_stalledRequestId; }
    void setStalledRequestId(const std::optional<QUuid> &id);
    // Each message as last read from or written to the database.
    const QHash<QUuid, AgentMessage> &savedMessages() const { return m_savedMessages; }
    void setSavedMessages(const QHash<QUuid, AgentMessage> &saved) { m_savedMessages = saved; }
    // Stored message ids whose rows could not be read at the last read; a merge keeps the
    // cached copies of them instead of taking their absence as a deletion.
    const QSet<QUuid> &unreadMessageIds() const { return m_unreadMessageIds; }
    void setUnreadMessageIds(const QSet<QUuid> &ids) { m_unreadMessageIds = ids; }

    // Derived from the messages on each read.
    QList<AgentMessage> settledMessages() const;
    QList<AgentMessage> pendingMessages() const;
    QList<AgentMessage> queuedRequests() const;
    std::optional<AgentMessage> nextRequest() const;
    QList<AgentMessage> waitingRequests() const;
    std::optional<AgentMessage> placeholderReply() const;
    QList<AgentMessage> displayedMessages() const;
    bool isStalled(const QUuid &requestId) const { return m_stalledRequestId == requestId; }
    bool awaitsAnswer() const;
    QList<AgentOutput> outputs() const;
    QList<AgentMessage> messagesInvolving(const QString &agentId) const;
    AgentConversationParticipant *participantForAgent(const QString &agentId) const;
    std::optional<AgentMessage> inProgressMessage(const QString &agentId) const;
    // How the conversation is introduced in a model's context.
    QString contextLabel() const;

    void prependEarlierMessages(const QList<AgentMessage> &older, bool hasEarlier);
    void keepNewestMessages(int count);
    void moveToFront(const QUuid &requestId);
    // Copies workspace, title, prompt, last seen reply and calls from a fresh copy; queues nothing.
    void updateValues(const AgentConversation &fresh);
    void watchNextRequest();
    void refreshActivityLabel();

    // Takes what a freshly read copy holds without losing what exists only on this device:
    // a reply of a running turn, an unwritten edit or deletion, a loaded earlier page.
    void mergeMessages(const AgentConversation &fresh, const QSet<QUuid> &activeTurnIds);
    QList<AgentMessage> earlierLocalMessages(const AgentConversation &fresh) const;
    bool keepsLocalMessage(const QUuid &id, const QHash<QUuid, AgentMessage> &cachedById,
                           const QSet<QUuid> &activeTurnIds) const;
    static bool messageSortsBefore(const AgentMessage &a, const AgentMessage &b);
    // Answers given on another device, as the fresh copy carries them.
    void adoptApprovalAnswers(const AgentConversation &fresh);
    // Adds answers a message does not hold yet, in messages and stored forms; queues nothing.
    void applyApprovalAnswers(const QHash<QUuid, QMap<QString, bool>> &answers);
    // Records the user's answer to approval `approvalId` (the first answer stands) and writes it
    // to the message's row at once.
    void answerApproval(const QString &approvalId, bool allowed);

    std::optional<QString> unwritableReason() const override;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;
    QMap<QString, QVariantMap> columnValues() const;
    // The upserts of new then changed messages and the deletes of removed ones; the stored
    // forms follow. A message that cannot be encoded is left for the next save (logged).
    QList<RowWrite> messageRowWrites(const QString &userId) const;
    // The upsert of one message; none when a column cannot be encoded.
    std::optional<RowWrite> messageRowWrite(const AgentMessage &message, const QString &userId) const;

    // Messages of a conversation query column (a JSON array). A message that does not read is
    // skipped and logged; its id, when readable, goes to `unreadIds`.
    static std::expected<QList<AgentMessage>, Platform::RowError> messagesFromColumn(const Platform::RowCursor &row,
                                                                                    QStringView column,
                                                                                    QSet<QUuid> &unreadIds);
    // One row of the group conversations query.
    static std::expected<std::unique_ptr<AgentConversation>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void workspaceIdChanged();
    void titleChanged();
    void messagesChanged();
    void promptChanged();
    void lastSeenReplyIdChanged();
    void callsChanged();
    void participantsChanged();
    void hasEarlierMessagesChanged();
    void revealMessageIdChanged();
    void stalledRequestIdChanged();
    void saveRefused(const QString &reason);

protected:
    void reportRefusedSave(const QString &reason) override { Q_EMIT saveRefused(reason); }

private:
    void messagesDidChange();

    QString m_id;
    AgentConversationKind m_kind;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    QString m_title;
    AgentActivityLabel *m_activityLabel = nullptr;
    QList<AgentMessage> m_messages;
    AgentPrompt m_prompt;
    std::optional<QUuid> m_lastSeenReplyId;
    QList<AgentCall> m_calls;
    QList<AgentConversationParticipant *> m_participants;
    bool m_hasEarlierMessages = false;
    std::optional<QUuid> m_revealMessageId;
    mutable QHash<QUuid, AgentMessage> m_savedMessages;
    QSet<QUuid> m_unreadMessageIds;
    std::optional<QUuid> m_stalledRequestId;
    std::optional<QUuid> m_watchedRequestId;
    Platform::TimerHandle m_pickupTimer;
};

} // namespace Vostrel
