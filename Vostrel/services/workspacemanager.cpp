#include "Vostrel/services/workspacemanager.h"

#include "Vostrel/records/workspace.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"
#include "platform/undomanager.h"

namespace Vostrel {

const QString WorkspaceManager::activeWorkspaceIdKey = QStringLiteral("activeWorkspaceId");

WorkspaceManager::WorkspaceManager(QObject *parent) : QObject(parent) {}

WorkspaceManager::~WorkspaceManager() = default;

DataManager *WorkspaceManager::dataManager() const
{
    return m_dataManager;
}

void WorkspaceManager::setDataManager(DataManager *dataManager)
{
    m_dataManager = dataManager;
}

QList<Workspace *> WorkspaceManager::workspaces() const
{
    QList<Workspace *> alive;
    for (const QPointer<Workspace> &workspace : m_workspaces) {
        if (workspace)
            alive.append(workspace.data());
    }
    return alive;
}

void WorkspaceManager::setWorkspaces(const QList<Workspace *> &workspaces)
{
    const QList<Workspace *> previous = this->workspaces();
    if (previous == workspaces)
        return;
    m_workspaces.clear();
    for (Workspace *workspace : workspaces) {
        if (!workspace)
            continue;
        workspace->setParent(this);
        m_workspaces.append(workspace);
    }
    bool activeDropped = false;
    for (Workspace *old : previous) {
        if (workspaces.contains(old))
            continue;
        if (old == m_activeWorkspace)
            activeDropped = true;
        old->deleteLater();
    }
    Q_EMIT workspacesChanged();
    if (activeDropped) {
        m_activeWorkspace = nullptr;
        Q_EMIT activeWorkspaceChanged();
    }
}

Workspace *WorkspaceManager::personalWorkspace() const
{
    for (Workspace *workspace : workspaces()) {
        if (workspace->isPersonal())
            return workspace;
    }
    return nullptr;
}

Workspace *WorkspaceManager::activeWorkspace() const
{
    return m_activeWorkspace;
}

void WorkspaceManager::setActiveWorkspace(Workspace *workspace)
{
    if (!workspace)
        workspace = personalWorkspace();
    if (m_activeWorkspace == workspace)
        return;
    const QString previousId = m_activeWorkspace ? m_activeWorkspace->id() : QString();
    m_activeWorkspace = workspace;
    Q_EMIT activeWorkspaceChanged();
    if (!workspace || workspace->id() == previousId)
        return;

    Platform::Settings::standard().setValue(activeWorkspaceIdKey, workspace->id());
    if (!m_dataManager)
        return;
    if (Platform::UndoManager *undo = m_dataManager->undoManager())
        undo->removeAllActions();
    m_dataManager->loadUserAndWorkspace();
    m_dataManager->watchActiveFocusSession(workspace->id());
}

} // namespace Vostrel
