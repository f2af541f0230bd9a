#include "Vostrel/agents/agent.h"

#include "platform/uuid.h"

namespace Vostrel {

Agent::Agent(const QString &id, QObject *parent)
    : QObject(parent), m_id(id.isEmpty() ? Platform::newUuidString() : id)
{
}

Agent::~Agent() = default;

void Agent::setId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT idChanged();
}

void Agent::setRank(const QString &rank)
{
    if (m_rank == rank)
        return;
    m_rank = rank;
    Q_EMIT rankChanged();
}

void Agent::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

QString Agent::displayName() const
{
    return m_name.isEmpty() ? QStringLiteral("New Agent") : m_name;
}

void Agent::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void Agent::setAvatar(const AgentAvatar &avatar)
{
    if (m_avatar == avatar)
        return;
    m_avatar = avatar;
    Q_EMIT avatarChanged();
}

void Agent::setArchivedAt(const std::optional<Platform::Date> &archivedAt)
{
    if (m_archivedAt == archivedAt)
        return;
    m_archivedAt = archivedAt;
    Q_EMIT archivedAtChanged();
}

void Agent::setIsShared(bool isShared)
{
    if (m_isShared == isShared)
        return;
    m_isShared = isShared;
    Q_EMIT isSharedChanged();
}

void Agent::setWorkspaceId(const std::optional<QString> &workspaceId)
{
    if (m_workspaceId == workspaceId)
        return;
    m_workspaceId = workspaceId;
    Q_EMIT workspaceIdChanged();
}

} // namespace Vostrel
