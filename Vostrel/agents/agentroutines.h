#pragma once

#include "Vostrel/store/batchsaveable.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonValue>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// What an agent does on its own for one user: its routines and how proactive it is, as the
// agent runtime's JSON. Its row in "agent_routines" is keyed by the agent id, "_" and the user id.
class AgentRoutines : public QObject, public BatchSaveable
{
    Q_OBJECT
public:
    AgentRoutines(const QString &agentId, const std::optional<QString> &userId, QObject *parent = nullptr);
    ~AgentRoutines() override;

    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    QString id() const override;
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    QJsonArray items() const { return m_items; }
    void setItems(const QJsonArray &items);
    std::optional<QJsonValue> proactivity() const { return m_proactivity; }
    void setProactivity(const std::optional<QJsonValue> &proactivity);

    // Takes the stored values of a fresh copy; queues nothing.
    void updateValues(const AgentRoutines &fresh);
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void workspaceIdChanged();
    void itemsChanged();
    void proactivityChanged();

private:
    void queueSave(const QString &field);

    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    QJsonArray m_items;
    std::optional<QJsonValue> m_proactivity;
    bool m_autoSaveEnabled = true;
};

} // namespace Vostrel
