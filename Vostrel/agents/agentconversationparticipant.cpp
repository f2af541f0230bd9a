#include "Vostrel/agents/agentconversationparticipant.h"

#include "Vostrel/store/batchsavemanager.h"

#include <chrono>

namespace Vostrel {

AgentConversationParticipant::AgentConversationParticipant(const QString &conversationId, const QString &agentId,
                                                           QObject *parent)
    : QObject(parent), m_conversationId(conversationId), m_agentId(agentId), m_createdAt(Platform::Date::now())
{
}

AgentConversationParticipant::~AgentConversationParticipant()
{
    BatchSaveManager::shared().forget(this);
}

void AgentConversationParticipant::queueSave(const QString &field)
{
    if (m_autoSaveEnabled)
        BatchSaveManager::shared().save(this, field, std::chrono::milliseconds(0));
}

void AgentConversationParticipant::setUserId(const std::optional<QString> &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    Q_EMIT userIdChanged();
    queueSave(QStringLiteral("_userId"));
}

void AgentConversationParticipant::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (m_workspaceId == workspaceId)
        return;
    m_workspaceId = workspaceId;
    Q_EMIT workspaceIdChanged();
    queueSave(QStringLiteral("_workspaceId"));
}

std::unique_ptr<AgentConversationParticipant> AgentConversationParticipant::copy() const
{
    auto copied = std::make_unique<AgentConversationParticipant>(m_conversationId, m_agentId);
    copied->m_autoSaveEnabled = false;
    copied->m_userId = m_userId;
    copied->m_workspaceId = m_workspaceId;
    copied->m_createdAt = m_createdAt;
    return copied;
}

QList<RowWrite> AgentConversationParticipant::rowWrites(const ChangeSet &changed) const
{
    const auto textOrNull = [](const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); };
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("conversationId"), {{QStringLiteral("conversation_id"), m_conversationId}});
    columns.insert(QStringLiteral("agentId"), {{QStringLiteral("agent_id"), m_agentId}});
    columns.insert(QStringLiteral("userId"), {{QStringLiteral("user_id"), textOrNull(m_userId)}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    columns.insert(QStringLiteral("createdAt"), {{QStringLiteral("created_at"), m_createdAt.iso8601String()}});
    return {upsertRowWrite(QStringLiteral("conversation_participants"), id(), columns, changed)};
}

} // namespace Vostrel
