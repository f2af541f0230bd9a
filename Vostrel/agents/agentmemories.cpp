#include "Vostrel/agents/agentmemories.h"

#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/batchsavemanager.h"

namespace Vostrel {

AgentMemories::AgentMemories(const QString &agentId, const std::optional<QString> &userId,
                             const std::optional<QString> &workspaceId, const QList<AgentMemory> &items,
                             QObject *parent)
    : QObject(parent),
      AutoSaveRecord(std::chrono::milliseconds(0)),
      m_agentId(agentId),
      m_userId(userId),
      m_workspaceId(workspaceId),
      m_items(items)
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

void AgentMemories::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assignField(this, m_workspaceId, workspaceId, &AgentMemories::workspaceIdChanged);
}

void AgentMemories::setItems(const QList<AgentMemory> &items)
{
    assignField(this, m_items, items, &AgentMemories::itemsChanged, QStringLiteral("_items"));
}

void AgentMemories::updateValues(const AgentMemories &fresh)
{
    AutoSaveOff off(*this);
    setWorkspaceId(fresh.workspaceId());
    setItems(fresh.items());
    setUndecodedFields(fresh.undecodedFields());
}

std::optional<QString> AgentMemories::unwritableReason() const
{
    if (!m_userId)
        return QStringLiteral("Memories without a user cannot be stored.");
    return std::nullopt;
}

QList<RowWrite> AgentMemories::rowWrites(const ChangeSet &changed) const
{
    if (const std::optional<QString> reason = unwritableReason()) {
        qCWarning(lcAgents).noquote() << "memories" << id() << "not written:" << *reason;
        return {};
    }
    QMap<QString, QVariantMap> columns;
    columns.insert(QStringLiteral("agentId"),
                   {{QStringLiteral("agent_id"), m_agentId}, {QStringLiteral("user_id"), *m_userId}});
    columns.insert(QStringLiteral("workspaceId"),
                   {{QStringLiteral("workspace_id"), m_workspaceId ? QVariant(*m_workspaceId) : QVariant()}});
    QVariantMap items;
    putEncoded(items, QStringLiteral("items"), jsonColumnText(m_items));
    columns.insert(QStringLiteral("items"), items);
    if (takeSaveHeldBack()) {
        holdBackSave();
        return {};
    }
    dropUndecodedColumns(columns);
    return {upsertRowWrite(QStringLiteral("agent_memories"), id(), columns, changed)};
}

std::expected<QList<AgentMemory>, Platform::RowError> AgentMemories::itemsFromJson(const std::optional<QJsonValue> &value,
                                                                                  bool &complete)
{
    complete = true;
    if (!value || value->isNull())
        return QList<AgentMemory>();
    if (!value->isArray())
        return std::unexpected(Platform::RowError{QStringLiteral("memory_items"), QStringLiteral("Expected a JSON array.")});
    QList<AgentMemory> items;
    for (const QJsonValue &element : value->toArray()) {
        auto memory = AgentMemory::fromJson(element);
        if (!memory) {
            qCWarning(lcAgents).noquote() << "skipping a memory that does not read:" << memory.error().message;
            complete = false;
            continue;
        }
        items.append(*memory);
    }
    return items;
}

} // namespace Vostrel
