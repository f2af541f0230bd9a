#include "Vostrel/agents/agentmemories.h"

#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/jsoncolumn.h"

#include <chrono>

namespace Vostrel {

AgentMemories::AgentMemories(const QString &agentId, const std::optional<QString> &userId, QObject *parent)
    : QObject(parent), m_agentId(agentId), m_userId(userId)
{
}

AgentMemories::~AgentMemories()
{
    BatchSaveManager::shared().forget(this);
}

QString AgentMemories::id() const
{
    return agentUserKey(m_agentId, m_userId);
}

void AgentMemories::queueSave(const QString &field)
{
    if (m_autoSaveEnabled)
        BatchSaveManager::shared().save(this, field, std::chrono::milliseconds(0));
}

void AgentMemories::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (m_workspaceId == workspaceId)
        return;
    m_workspaceId = workspaceId;
    Q_EMIT workspaceIdChanged();
    queueSave(QStringLiteral("_workspaceId"));
}

void AgentMemories::setItems(const QJsonArray &items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
    queueSave(QStringLiteral("_items"));
}

void AgentMemories::updateValues(const AgentMemories &fresh)
{
    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setWorkspaceId(fresh.workspaceId());
    setItems(fresh.items());
    m_autoSaveEnabled = autoSave;
}

QList<RowWrite> AgentMemories::rowWrites(const ChangeSet &changed) const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("agentId"), {{QStringLiteral("agent_id"), m_agentId}});
    columns.insert(QStringLiteral("userId"), {{QStringLiteral("user_id"), m_userId ? QVariant(*m_userId) : QVariant()}});
    columns.insert(QStringLiteral("workspaceId"),
                   {{QStringLiteral("workspace_id"), m_workspaceId ? QVariant(*m_workspaceId) : QVariant()}});
    QVariantMap items;
    putJSONColumn(items, QStringLiteral("items"), Platform::encodeJSONText(m_items));
    columns.insert(QStringLiteral("items"), items);
    return {upsertRowWrite(QStringLiteral("agent_memories"), id(), columns, changed)};
}

} // namespace Vostrel
