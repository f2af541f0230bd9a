#pragma once

#include "Vostrel/store/batchsaveable.h"

#include <QtCore/QJsonArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// What an agent remembers about one user, as the agent runtime's JSON items. Its row in
// "agent_memories" is keyed by the agent id, "_" and the user id.
class AgentMemories : public QObject, public BatchSaveable
{
    Q_OBJECT
public:
    AgentMemories(const QString &agentId, const std::optional<QString> &userId, QObject *parent = nullptr);
    ~AgentMemories() override;

    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    void setAutoSaveEnabled(bool enabled) { m_autoSaveEnabled = enabled; }

    QString id() const override;
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    QJsonArray items() const { return m_items; }
    void setItems(const QJsonArray &items);

    // Takes the stored values of a fresh copy; queues nothing.
    void updateValues(const AgentMemories &fresh);
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

Q_SIGNALS:
    void workspaceIdChanged();
    void itemsChanged();

private:
    void queueSave(const QString &field);

    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    QJsonArray m_items;
    bool m_autoSaveEnabled = true;
};

} // namespace Vostrel
