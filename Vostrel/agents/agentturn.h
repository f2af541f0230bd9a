#pragma once

#include "Vostrel/agents/agentmessage.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <functional>
#include <optional>

namespace Vostrel {

class Agent;
class AgentConversation;

// The turn an agent is running now: from the prompt, routine, delegation, mention or proactive
// look that started it to the end of its reply. The agents manager makes it and keeps it as
// the agent's current turn; the runtime's events and tools edit the reply through it. Every
// reply operation finds the newest message with replyId in the conversation and changes it in
// place (one observed change that the conversation saves); without it, they do nothing.
class AgentTurn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid replyId READ replyId WRITE setReplyId NOTIFY replyIdChanged)
public:
    AgentTurn(const QUuid &id, AgentConversation *conversation, const std::optional<AgentTurnTrigger> &trigger,
              const std::optional<QString> &deviceId, const QUuid &replyId, QObject *parent = nullptr);

    QUuid id() const { return m_id; }
    AgentConversation *conversation() const { return m_conversation; }
    std::optional<AgentTurnTrigger> trigger() const { return m_trigger; }
    std::optional<QString> deviceId() const { return m_deviceId; }
    QUuid replyId() const { return m_replyId; }
    void setReplyId(const QUuid &replyId);

    // The newest message of the reply's id; none when it is not (or no longer) there.
    std::optional<AgentMessage> reply() const;
    // The user message that started the turn.
    std::optional<AgentMessage> promptMessage() const;

    void addAgentMessagePart(const QString &text, const Agent &to);
    void addAppConnectionPart(const QString &appSlug);
    void interruptReply();
    void completeReply();
    void finishReply(const std::optional<QString> &error);
    void resolveApproval(const QString &approvalId, bool allowed);
    void setReplyActivity(const std::optional<QString> &activity);
    void updateReply(const std::function<void(AgentMessage &)> &change);

Q_SIGNALS:
    void replyIdChanged();

private:
    QUuid m_id;
    QPointer<AgentConversation> m_conversation;
    std::optional<AgentTurnTrigger> m_trigger;
    std::optional<QString> m_deviceId;
    QUuid m_replyId;
};

} // namespace Vostrel
