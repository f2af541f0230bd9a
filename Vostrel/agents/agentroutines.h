#pragma once

#include "Vostrel/agents/agentproactivity.h"
#include "Vostrel/agents/agentroutine.h"
#include "Vostrel/store/autosaverecord.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// An agent's routines and proactive mode for one user. Its row in "agent_routines" is keyed
// by the agent id, "_" and the user id; without a user it is never written. Columns that did
// not decode at the last read are never written over.
class AgentRoutines : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    AgentRoutines(const QString &agentId, const std::optional<QString> &userId,
                  const std::optional<QString> &workspaceId = std::nullopt, const QList<AgentRoutine> &items = {},
                  const AgentProactivity &proactivity = {}, QObject *parent = nullptr);
    ~AgentRoutines() override;

    QString id() const override;
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    QList<AgentRoutine> items() const { return m_items; }
    void setItems(const QList<AgentRoutine> &items);
    AgentProactivity proactivity() const { return m_proactivity; }
    void setProactivity(const AgentProactivity &proactivity);

    // Takes the stored values of a fresh copy; queues nothing.
    void updateValues(const AgentRoutines &fresh);
    std::optional<QString> unwritableReason() const override;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void workspaceIdChanged();
    void itemsChanged();
    void proactivityChanged();
    void saveRefused(const QString &reason);

protected:
    void reportRefusedSave(const QString &reason) override { Q_EMIT saveRefused(reason); }

private:
    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    QList<AgentRoutine> m_items;
    AgentProactivity m_proactivity;
};

} // namespace Vostrel
