#pragma once

#include "Vostrel/agents/agentmessage.h"
#include "Vostrel/store/batchsaveable.h"
#include "platform/date.h"
#include "platform/rowcursor.h"

#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <expected>
#include <memory>
#include <optional>

namespace Vostrel {

class AgentConversationParticipant;

// A conversation with agents: the user's own one with an agent (its id is the agent id, "_"
// and the user id) or a group chat. It holds the newest messages only; older ones stay in
// the database (hasEarlierMessages). Its messages are written with its row.
class AgentConversation : public QObject, public BatchSaveable
{
    Q_OBJECT
public:
    explicit AgentConversation(const QString &id, QObject *parent = nullptr);
    ~AgentConversation() override;

    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    QString id() const override { return m_id; }
    std::optional<QString> userId() const { return m_userId; }
    void setUserId(const std::optional<QString> &userId);
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    std::optional<QString> kind() const { return m_kind; }
    void setKind(const std::optional<QString> &kind);
    std::optional<Platform::Date> createdAt() const { return m_createdAt; }
    void setCreatedAt(const std::optional<Platform::Date> &createdAt);
    std::optional<QString> title() const { return m_title; }
    void setTitle(const std::optional<QString> &title);
    std::optional<QString> prompt() const { return m_prompt; }
    void setPrompt(const std::optional<QString> &prompt);
    std::optional<QString> lastSeenReplyId() const { return m_lastSeenReplyId; }
    void setLastSeenReplyId(const std::optional<QString> &lastSeenReplyId);
    // The agent runtime's tool calls, as its JSON.
    QJsonArray calls() const { return m_calls; }
    void setCalls(const QJsonArray &calls);

    // The participating agents of a group chat, owned: participants given here are adopted
    // and held ones left out are deleted.
    QList<AgentConversationParticipant *> participants() const { return m_participants; }
    void setParticipants(const QList<AgentConversationParticipant *> &participants);
    QStringList participantAgentIds() const;

    // Chronological: the newest settled messages and every pending one.
    QList<AgentMessage> messages() const { return m_messages; }
    void setMessages(const QList<AgentMessage> &messages);
    bool hasEarlierMessages() const { return m_hasEarlierMessages; }
    void setHasEarlierMessages(bool hasEarlierMessages);

    // Takes the fresh copy's own values; messages and participants stay. Queues nothing.
    void updateValues(const AgentConversation &fresh);
    // Makes the messages those of `fresh`, except that the messages of `runningTurnIds` keep
    // the values this device is writing (and stay when missing from `fresh`). With
    // `keepLocalMessages`, messages not yet in `fresh` stay too (they wait to be written).
    // Queues nothing; announces a change only when the messages differ.
    void mergeMessages(const AgentConversation &fresh, const QSet<QUuid> &runningTurnIds,
                       bool keepLocalMessages = false);
    // Adds the approval answers that `fresh` carries to the messages of the same ids.
    void applyApprovalAnswers(const AgentConversation &fresh);

    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // Decodes the messages column of the conversation queries (a JSON array of messages).
    static std::expected<QList<AgentMessage>, Platform::RowError> messagesFromColumn(const Platform::RowCursor &row,
                                                                                    QStringView column);
    // One row of the group conversations query: conversations.*, "participants" (a JSON
    // array of agent ids), "conversation_messages", "conversation_has_earlier_messages".
    static std::expected<std::unique_ptr<AgentConversation>, Platform::RowError> fromRow(const Platform::RowCursor &row);

Q_SIGNALS:
    void userIdChanged();
    void workspaceIdChanged();
    void kindChanged();
    void createdAtChanged();
    void titleChanged();
    void promptChanged();
    void lastSeenReplyIdChanged();
    void callsChanged();
    void participantsChanged();
    void messagesChanged();
    void hasEarlierMessagesChanged();

private:
    void queueSave(const QString &field);
    template<typename T>
    void assign(T &member, const T &value, void (AgentConversation::*changed)(), const QString &field);

    QString m_id;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_kind;
    std::optional<Platform::Date> m_createdAt;
    std::optional<QString> m_title;
    std::optional<QString> m_prompt;
    std::optional<QString> m_lastSeenReplyId;
    QJsonArray m_calls;
    QList<AgentConversationParticipant *> m_participants;
    QList<AgentMessage> m_messages;
    bool m_hasEarlierMessages = false;
    bool m_autoSaveEnabled = true;
};

} // namespace Vostrel
