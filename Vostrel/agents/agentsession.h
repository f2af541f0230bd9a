#pragma once

#include "Vostrel/store/batchsaveable.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// Where a user's conversation with an agent runs: the device and the harness session on it.
// Its row in "agent_sessions" is keyed by the agent id, "_" and the user id.
class AgentSession : public QObject, public BatchSaveable
{
    Q_OBJECT
public:
    AgentSession(const QString &agentId, const std::optional<QString> &userId, QObject *parent = nullptr);
    ~AgentSession() override;

    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    QString id() const override;
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    std::optional<QString> deviceId() const { return m_deviceId; }
    void setDeviceId(const std::optional<QString> &deviceId);
    std::optional<QString> harnessSessionId() const { return m_harnessSessionId; }
    void setHarnessSessionId(const std::optional<QString> &harnessSessionId);

    // Takes the stored values of a fresh copy; queues nothing.
    void updateValues(const AgentSession &fresh);
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void workspaceIdChanged();
    void deviceIdChanged();
    void harnessSessionIdChanged();

private:
    void queueSave(const QString &field);

    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_harnessSessionId;
    bool m_autoSaveEnabled = true;
};

// The save key of a per-user agent row: the agent id, "_" and the user id (empty when none).
QString agentUserKey(const QString &agentId, const std::optional<QString> &userId);

} // namespace Vostrel
