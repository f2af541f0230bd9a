#pragma once

#include "Vostrel/agents/agentmemory.h"
#include "Vostrel/store/autosaverecord.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// What an agent remembers about one user. Its row in "agent_memories" is keyed by the agent
// id, "_" and the user id; without a user it cannot be written, and a change is refused and
// reported instead of being shown as saved.
class AgentMemories : public QObject, public AutoSaveRecord
{
    Q_OBJECT
public:
    AgentMemories(const QString &agentId, const std::optional<QString> &userId,
                  const std::optional<QString> &workspaceId = std::nullopt, const QList<AgentMemory> &items = {},
                  QObject *parent = nullptr);
    ~AgentMemories() override;

    QString id() const override;
    QString agentId() const { return m_agentId; }
    std::optional<QString> userId() const { return m_userId; }
    std::optional<QString> workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const std::optional<QString> &workspaceId);
    QList<AgentMemory> items() const { return m_items; }
    void setItems(const QList<AgentMemory> &items);

    // Takes the stored values of a fresh copy (and whether its items were readable); queues nothing.
    void updateValues(const AgentMemories &fresh);
    std::optional<QString> unwritableReason() const override;
    QList<RowWrite> rowWrites(const ChangeSet &changed) const override;

    // Reads the items column of the agents query: a memory that does not read is skipped and
    // logged, and the column is then never written over. NULL gives none.
    static std::expected<QList<AgentMemory>, Platform::RowError> itemsFromJson(const std::optional<QJsonValue> &value,
                                                                              bool &complete);

Q_SIGNALS:
    void workspaceIdChanged();
    void itemsChanged();
    void saveRefused(const QString &reason);

protected:
    void reportRefusedSave(const QString &reason) override { Q_EMIT saveRefused(reason); }

private:
    QString m_agentId;
    std::optional<QString> m_userId;
    std::optional<QString> m_workspaceId;
    QList<AgentMemory> m_items;
};

} // namespace Vostrel
