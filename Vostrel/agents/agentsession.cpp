#include "Vostrel/agents/agentsession.h"

#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/store/batchsavemanager.h"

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

AgentSession::AgentSession(const QString &agentId, const std::optional<QString> &userId,
                           const std::optional<QString> &workspaceId, const std::optional<QString> &harnessSessionId,
                           const std::optional<QString> &deviceId, QObject *parent)
    // Sessions decide which device answers; they are written at once.
    : QObject(parent), AutoSaveRecord(std::chrono::milliseconds(0)), m_agentId(agentId), m_userId(userId)
{
    setAutoSaveEnabled(false);
    setWorkspaceId(workspaceId);
    setHarnessSessionId(harnessSessionId);
    setDeviceId(deviceId);
    setAutoSaveEnabled(true);
}

AgentSession::~AgentSession()
{
    BatchSaveManager::shared().forget(this);
}

QString AgentSession::id() const
{
    return agentUserKey(m_agentId, m_userId);
}

void AgentSession::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assignField(this, m_workspaceId, workspaceId, &AgentSession::workspaceIdChanged);
}

void AgentSession::setDeviceId(const std::optional<QString> &deviceId)
{
    assignField(this, m_deviceId, deviceId, &AgentSession::deviceIdChanged, QStringLiteral("_deviceId"));
}

void AgentSession::setHarnessSessionId(const std::optional<QString> &harnessSessionId)
{
    assignField(this, m_harnessSessionId, harnessSessionId, &AgentSession::harnessSessionIdChanged,
                QStringLiteral("_harnessSessionId"));
}

void AgentSession::updateValues(const AgentSession &fresh)
{
    AutoSaveOff off(*this);
    setWorkspaceId(fresh.workspaceId());
    setHarnessSessionId(fresh.harnessSessionId());
    setDeviceId(fresh.deviceId());
}

std::optional<QString> AgentSession::unwritableReason() const
{
    if (!m_userId)
        return QStringLiteral("A session without a user cannot be stored.");
    return std::nullopt;
}

QList<RowWrite> AgentSession::rowWrites(const ChangeSet &changed) const
{
    if (const std::optional<QString> reason = unwritableReason()) {
        qCWarning(lcAgents).noquote() << "session" << id() << "not written:" << *reason;
        return {};
    }
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("agentId"),
                   {{QStringLiteral("agent_id"), m_agentId}, {QStringLiteral("user_id"), *m_userId}});
    columns.insert(QStringLiteral("workspaceId"), {{QStringLiteral("workspace_id"), textOrNull(m_workspaceId)}});
    columns.insert(QStringLiteral("deviceId"), {{QStringLiteral("device_id"), textOrNull(m_deviceId)}});
    columns.insert(QStringLiteral("harnessSessionId"),
                   {{QStringLiteral("harness_session_id"), textOrNull(m_harnessSessionId)}});
    return {upsertRowWrite(QStringLiteral("agent_sessions"), id(), columns, changed)};
}

} // namespace Vostrel
