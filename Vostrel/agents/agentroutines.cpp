#include "Vostrel/agents/agentroutines.h"

#include "Vostrel/agents/agentlogging.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/batchsavemanager.h"

namespace Vostrel {

AgentRoutines::AgentRoutines(const QString &agentId, const std::optional<QString> &userId,
                             const std::optional<QString> &workspaceId, const QList<AgentRoutine> &items,
                             const AgentProactivity &proactivity, QObject *parent)
    : QObject(parent),
      AutoSaveRecord(),
      m_agentId(agentId),
      m_userId(userId),
      m_workspaceId(workspaceId),
      m_items(items),
      m_proactivity(proactivity)
{
}

AgentRoutines::~AgentRoutines()
{
    BatchSaveManager::shared().forget(this);
}

QString AgentRoutines::id() const
{
    return agentUserKey(m_agentId, m_userId);
}

void AgentRoutines::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    assignField(this, m_workspaceId, workspaceId, &AgentRoutines::workspaceIdChanged);
}

void AgentRoutines::setItems(const QList<AgentRoutine> &items)
{
    assignField(this, m_items, items, &AgentRoutines::itemsChanged, QStringLiteral("_items"));
}

void AgentRoutines::setProactivity(const AgentProactivity &proactivity)
{
    assignField(this, m_proactivity, proactivity, &AgentRoutines::proactivityChanged, QStringLiteral("_proactivity"));
}

void AgentRoutines::updateValues(const AgentRoutines &fresh)
{
    AutoSaveOff off(*this);
    setWorkspaceId(fresh.workspaceId());
    setItems(fresh.items());
    setProactivity(fresh.proactivity());
    setUndecodedFields(fresh.undecodedFields());
}

std::optional<QString> AgentRoutines::unwritableReason() const
{
    if (!m_userId)
        return QStringLiteral("Routines without a user cannot be stored.");
    return std::nullopt;
}

QList<RowWrite> AgentRoutines::rowWrites(const ChangeSet &changed) const
{
    if (const std::optional<QString> reason = unwritableReason()) {
        qCWarning(lcAgents).noquote() << "routines" << id() << "not written:" << *reason;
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
    QVariantMap proactivity;
    putEncoded(proactivity, QStringLiteral("proactivity"), jsonColumnText(m_proactivity));
    columns.insert(QStringLiteral("proactivity"), proactivity);
    if (takeSaveHeldBack()) {
        holdBackSave();
        return {};
    }
    dropUndecodedColumns(columns);
    return {upsertRowWrite(QStringLiteral("agent_routines"), id(), columns, changed)};
}

} // namespace Vostrel
