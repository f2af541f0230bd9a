#include "Vostrel/agents/agentroutines.h"

#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/jsoncolumn.h"

#include <chrono>

namespace Vostrel {

AgentRoutines::AgentRoutines(const QString &agentId, const std::optional<QString> &userId, QObject *parent)
    : QObject(parent), m_agentId(agentId), m_userId(userId)
{
}

AgentRoutines::~AgentRoutines()
{
    BatchSaveManager::shared().forget(this);
}

QString AgentRoutines::id() const
{
    return agentUserKey(m_agentId, m_userId);
}

void AgentRoutines::queueSave(const QString &field)
{
    if (m_autoSaveEnabled)
        BatchSaveManager::shared().save(this, field, std::chrono::milliseconds(0));
}

void AgentRoutines::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (m_workspaceId == workspaceId)
        return;
    m_workspaceId = workspaceId;
    Q_EMIT workspaceIdChanged();
    queueSave(QStringLiteral("_workspaceId"));
}

void AgentRoutines::setItems(const QJsonArray &items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
    queueSave(QStringLiteral("_items"));
}

void AgentRoutines::setProactivity(const std::optional<QJsonValue> &proactivity)
{
    if (m_proactivity == proactivity)
        return;
    m_proactivity = proactivity;
    Q_EMIT proactivityChanged();
    queueSave(QStringLiteral("_proactivity"));
}

void AgentRoutines::updateValues(const AgentRoutines &fresh)
{
    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setWorkspaceId(fresh.workspaceId());
    setItems(fresh.items());
    setProactivity(fresh.proactivity());
    m_autoSaveEnabled = autoSave;
}

QList<RowWrite> AgentRoutines::rowWrites(const ChangeSet &changed) const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("agentId"), {{QStringLiteral("agent_id"), m_agentId}});
    columns.insert(QStringLiteral("userId"), {{QStringLiteral("user_id"), m_userId ? QVariant(*m_userId) : QVariant()}});
    columns.insert(QStringLiteral("workspaceId"),
                   {{QStringLiteral("workspace_id"), m_workspaceId ? QVariant(*m_workspaceId) : QVariant()}});
    QVariantMap items;
    putJSONColumn(items, QStringLiteral("items"), Platform::encodeJSONText(m_items));
    columns.insert(QStringLiteral("items"), items);
    QVariantMap proactivity;
    if (m_proactivity)
        putJSONColumn(proactivity, QStringLiteral("proactivity"), Platform::encodeJSONText(*m_proactivity));
    else
        putJSONColumn(proactivity, QStringLiteral("proactivity"), std::nullopt);
    columns.insert(QStringLiteral("proactivity"), proactivity);
    return {upsertRowWrite(QStringLiteral("agent_routines"), id(), columns, changed)};
}

} // namespace Vostrel
