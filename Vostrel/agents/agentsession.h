#pragma once

#include "Vostrel/store/autosaverecord.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// Which harness session a user's conversation with an agent continues and on which device it
// lives. Its row in "agent_sessions" is keyed by the agent id, "_" and the user id; without a
// user it is never written. Changes of the harness session and the device save themselves.
class AgentSession : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    // Creation assigns the values with auto-save off and turns it on afterwards.
    AgentSession(const QString &agentId, const std::optional<QString> &userId,
                 const std::optional<QString> &workspaceId = std::nullopt,
                 const std::optional<QString> &harnessSessionId = std::nullopt,
                 const std::optional<QString> &deviceId = std::nullopt, QObject *parent = nullptr);
    ~AgentSession() override;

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
    std::optional<QString> unwritableReason() const override;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void workspaceIdChanged();
    void deviceIdChanged();
    void harnessSessionIdChanged();
    void saveRefused(const QString &reason);

protected:
    void reportRefusedSave(const QString &reason) override { Q_EMIT saveRefused(reason); }

private:
    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    std::optional<QString> m_deviceId;
    std::optional<QString> m_harnessSessionId;
};

// The save key of a per-user agent row: the agent id, "_" and the user id (empty when none).
QString agentUserKey(const QString &agentId, const std::optional<QString> &userId);

} // namespace Vostrel
