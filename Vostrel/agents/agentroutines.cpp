#include "Vostrel/agents/agentroutines.h"

#include "Vostrel/store/batchsavemanager.h"

namespace Vostrel {

AgentRoutines::AgentRoutines(const QString &agentId, const std::optional<QString> &userId,
                             const std::optional<QString> &workspaceId, const QList<AgentRoutine> &items,
                             const AgentProactivity &proactivity, QObject *parent)
    : QObject(parent), AgentUserList(agentId, userId, workspaceId, items), m_proactivity(proactivity)
{
}

AgentRoutines::~AgentRoutines()
{
    BatchSaveManager::shared().forget(this);
}

void AgentRoutines::setProactivity(const AgentProactivity &proactivity)
{
    assignField(this, m_proactivity, proactivity, &AgentRoutines::proactivityChanged, QStringLiteral("_proactivity"));
}

void AgentRoutines::takeOwnValues(const AgentRoutines &fresh)
{
    setProactivity(fresh.proactivity());
}

void AgentRoutines::putOwnColumns(QMap<QString, QVariantMap> &columns) const
{
    QVariantMap proactivity;
    putEncoded(proactivity, QStringLiteral("proactivity"), jsonColumnText(m_proactivity));
    columns.insert(QStringLiteral("proactivity"), proactivity);
}

} // namespace Vostrel
