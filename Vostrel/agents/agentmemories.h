#pragma once

#include "Vostrel/agents/agentmemory.h"
#include "Vostrel/agents/agentuserlist.h"
#include "platform/rowcursor.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace Vostrel {

// What an agent remembers about one user. Its row in "agent_memories" is keyed by the agent
// id, "_" and the user id; without a user it cannot be written, and a change is refused and
// reported instead of being shown as saved.
class AgentMemories : public QObject, public AgentUserList<AgentMemories, AgentMemory>
{
    Q_OBJECT
public:
    static constexpr QStringView tableName = u"agent_memories";
    static constexpr QStringView noun = u"memories";
    static constexpr QStringView userlessReason = u"Memories without a user cannot be stored.";

    AgentMemories(const QString &agentId, const std::optional<QString> &userId,
                  const std::optional<QString> &workspaceId = std::nullopt, const QList<AgentMemory> &items = {},
                  QObject *parent = nullptr);
    ~AgentMemories() override;

    // Reads the items column of the agents query: a memory that does not read is skipped and
    // logged, and the column is then never written over. NULL gives none.
    static std::expected<QList<AgentMemory>, Platform::RowError> itemsFromJson(const std::optional<QJsonValue> &value,
                                                                              bool &complete);

Q_SIGNALS:
    void workspaceIdChanged();
    void itemsChanged();
    void saveRefused(const QString &reason);
};

} // namespace Vostrel
