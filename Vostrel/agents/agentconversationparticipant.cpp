#include "Vostrel/agents/agentconversationparticipant.h"

#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/store/batchsavemanager.h"

namespace Vostrel {

AgentConversationParticipant::AgentConversationParticipant(const QString &agentId, AgentConversation *conversation,
                                                           QObject *parent)
    : QObject(parent), AutoSaveRecord(std::chrono::milliseconds(0)), m_agentId(agentId), m_conversation(conversation)
{
}

AgentConversationParticipant::~AgentConversationParticipant()
{
    BatchSaveManager::shared().forget(this);
}

QString AgentConversationParticipant::id() const
{
    return (m_conversation ? m_conversation->id() : QString()) + QLatin1Char('_') + m_agentId;
}

std::unique_ptr<AgentConversationParticipant> AgentConversationParticipant::copy() const
{
    auto copied = std::make_unique<AgentConversationParticipant>(m_agentId, m_conversation);
    copied->setAutoSaveEnabled(autoSaveEnabled());
    return copied;
}

std::optional<QString> AgentConversationParticipant::unwritableReason() const
{
    if (!m_conversation)
        return QStringLiteral("The participant's conversation no longer exists.");
    if (!m_conversation->userId())
        return QStringLiteral("The conversation has no user.");
    return std::nullopt;
}

QList<RowWrite> AgentConversationParticipant::rowWrites(const ChangeSet &changed) const
{
    if (const std::optional<QString> reason = unwritableReason()) {
        qCWarning(lcAgents).noquote() << "participant" << id() << "not written:" << *reason;
        return {};
    }
    const std::optional<QString> workspace = m_conversation->workspaceId();
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("agentId"),
                   {{QStringLiteral("conversation_id"), m_conversation->id()},
                    {QStringLiteral("agent_id"), m_agentId},
                    {QStringLiteral("user_id"), *m_conversation->userId()},
                    {QStringLiteral("workspace_id"), workspace ? QVariant(*workspace) : QVariant()}});
    return {upsertRowWrite(QStringLiteral("conversation_participants"), id(), columns, changed)};
}

} // namespace Vostrel
