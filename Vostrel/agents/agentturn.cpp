#include "Vostrel/agents/agentturn.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"

namespace Vostrel {

AgentTurn::AgentTurn(const QUuid &id, AgentConversation *conversation, const std::optional<AgentTurnTrigger> &trigger,
                     const std::optional<QString> &deviceId, const QUuid &replyId, QObject *parent)
    : QObject(parent), m_id(id), m_conversation(conversation), m_trigger(trigger), m_deviceId(deviceId),
      m_replyId(replyId)
{
}

void AgentTurn::setReplyId(const QUuid &replyId)
{
    if (m_replyId == replyId)
        return;
    m_replyId = replyId;
    Q_EMIT replyIdChanged();
}

std::optional<AgentMessage> AgentTurn::reply() const
{
    if (!m_conversation)
        return std::nullopt;
    const QList<AgentMessage> &messages = m_conversation->messages();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->id == m_replyId)
            return *it;
    }
    return std::nullopt;
}

std::optional<AgentMessage> AgentTurn::promptMessage() const
{
    if (!m_conversation)
        return std::nullopt;
    const QList<AgentMessage> &messages = m_conversation->messages();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->turnId == m_id && it->role == AgentMessage::Role::user)
            return *it;
    }
    return std::nullopt;
}

void AgentTurn::updateReply(const std::function<void(AgentMessage &)> &change)
{
    if (!m_conversation)
        return;
    QList<AgentMessage> messages = m_conversation->messages();
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages.at(i).id != m_replyId)
            continue;
        change(messages[i]);
        m_conversation->setMessages(messages);
        return;
    }
}

void AgentTurn::addAgentMessagePart(const QString &text, const Agent &to)
{
    updateReply([&](AgentMessage &reply) { reply.addAgentMessagePart(text, to.id()); });
}

void AgentTurn::addAppConnectionPart(const QString &appSlug)
{
    updateReply([&](AgentMessage &reply) { reply.addAppConnectionPart(appSlug); });
}

void AgentTurn::interruptReply()
{
    updateReply([](AgentMessage &reply) {
        reply.status = AgentMessage::Status::interrupted;
        reply.workDuration = reply.createdAt.secondsTo(Platform::Date::now());
    });
}

void AgentTurn::completeReply()
{
    updateReply([](AgentMessage &reply) { reply.finish(std::nullopt); });
}

void AgentTurn::finishReply(const std::optional<QString> &error)
{
    updateReply([&](AgentMessage &reply) { reply.finish(error); });
}

void AgentTurn::resolveApproval(const QString &approvalId, bool allowed)
{
    updateReply([&](AgentMessage &reply) { reply.answerApproval(approvalId, allowed); });
}

void AgentTurn::setReplyActivity(const std::optional<QString> &activity)
{
    updateReply([&](AgentMessage &reply) { reply.activity = activity; });
}

} // namespace Vostrel
