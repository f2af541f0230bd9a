#include "Vostrel/agents/agentmemories.h"

#include "Vostrel/store/batchsavemanager.h"

namespace Vostrel {

AgentMemories::AgentMemories(const QString &agentId, const std::optional<QString> &userId,
                             const std::optional<QString> &workspaceId, const QList<AgentMemory> &items,
                             QObject *parent)
    : QObject(parent), AgentUserList(agentId, userId, workspaceId, items, std::chrono::milliseconds(0))
{
}

AgentMemories::~AgentMemories()
{
    BatchSaveManager::shared().forget(this);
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
