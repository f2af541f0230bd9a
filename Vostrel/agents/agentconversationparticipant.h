#pragma once

#include "Vostrel/store/autosaverecord.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

namespace Vostrel {

class AgentConversation;

// An agent taking part in a conversation. It holds its conversation weakly; its row in
// "conversation_participants" is keyed by the conversation id, "_" and the agent id, and
// takes the conversation's user and workspace. Nothing queues its save on its own: whoever
// creates or changes participants saves them.
class AgentConversationParticipant : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    explicit AgentConversationParticipant(const QString &agentId, AgentConversation *conversation = nullptr,
                                          QObject *parent = nullptr);
    ~AgentConversationParticipant() override;

    QString id() const override;
    QString agentId() const { return m_agentId; }
    AgentConversation *conversation() const { return m_conversation; }
    void setConversation(AgentConversation *conversation) { m_conversation = conversation; }

    // A detached copy for the same agent and conversation.
    std::unique_ptr<AgentConversationParticipant> copy() const;

    std::optional<QString> unwritableReason() const override;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void saveRefused(const QString &reason);

protected:
    void reportRefusedSave(const QString &reason) override { Q_EMIT saveRefused(reason); }

private:
    QString m_agentId;
    QPointer<AgentConversation> m_conversation;
};

} // namespace Vostrel
