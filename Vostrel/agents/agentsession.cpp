#include "Vostrel/agents/agentsession.h"

#include "Vostrel/store/batchsavemanager.h"

#include <chrono>

namespace Vostrel {

namespace {

QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

QString agentUserKey(const QString &agentId, const std::optional<QString> &userId)
{
    return agentId + QLatin1Char('_') + userId.value_or(QString());
}

AgentSession::AgentSession(const QString &agentId, const std::optional<QString> &userId, QObject *parent)
    : QObject(parent), m_agentId(agentId), m_userId(userId)
{
}

AgentSession::~AgentSession()
{
    BatchSaveManager::shared().forget(this);
}

QString AgentSession::id() const
{
    return agentUserKey(m_agentId, m_userId);
}

void AgentSession::queueSave(const QString &field)
{
    // Sessions decide which device answers; they are written at once.
    if (m_autoSaveEnabled)
        BatchSaveManager::shared().save(this, field, std::chrono::milliseconds(0));
}

void AgentSession::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (m_workspaceId == workspaceId)
        return;
    m_workspaceId = workspaceId;
    Q_EMIT workspaceIdChanged();
    queueSave(QStringLiteral("_workspaceId"));
}

void AgentSession::setDeviceId(const std::optional<QString> &deviceId)
{
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    Q_EMIT deviceIdChanged();
    queueSave(QStringLiteral("_deviceId"));
}

void AgentSession::setHarnessSessionId(const std::optional<QString> &harnessSessionId)
{
    if (m_harnessSessionId == harnessSessionId)
        return;
    m_harnessSessionId = harnessSessionId;
    Q_EMIT harnessSessionIdChanged();
    queueSave(QStringLiteral("_harnessSessionId"));
}

void AgentSession::updateValues(const AgentSession &fresh)
{
    const bool autoSave = m_autoSaveEnabled;
    m_autoSaveEnabled = false;
    setWorkspaceId(fresh.workspaceId());
    setDeviceId(fresh.deviceId());
    setHarnessSessionId(fresh.harnessSessionId());
    m_autoSaveEnabled = autoSave;
}

QList<RowWrite> AgentSession::rowWrites(const ChangeSet &changed) const
{
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("agentId"), {{QStringLiteral("agent_id"), m_agentId}});
    columns.insert(QStringLiteral("userId"), {{QStringLiteral("user_id"), textOrNull(m_userId)}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    columns.insert(QStringLiteral("deviceId"), {{QStringLiteral("device_id"), textOrNull(m_deviceId)}});
    columns.insert(QStringLiteral("harnessSessionId"),
                   {{QStringLiteral("harness_session_id"), textOrNull(m_harnessSessionId)}});
    return {upsertRowWrite(QStringLiteral("agent_sessions"), id(), columns, changed)};
}

} // namespace Vostrel
