#include "Vostrel/services/workspacemanager.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"
#include "platform/undomanager.h"

#include <QtCore/QRandomGenerator>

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

std::expected<void, WorkspaceManagerError> WorkspaceManager::createPersonalWorkspace()
{
    static constexpr qsizetype workspaceLimit = 10;
    static const ColorAsset personalColors[] = {
        ColorAsset::brightBlue, ColorAsset::lightSkyBlue,   ColorAsset::vibrantOrange,
        ColorAsset::brightCoral, ColorAsset::deepPeriwinkle, ColorAsset::vividPink,
        ColorAsset::lightPurple, ColorAsset::warmTaupe,      ColorAsset::palePink,
    };

    if (personalWorkspace())
        return {};
    UserManager *users = m_dataManager ? m_dataManager->userManager() : nullptr;
    const UserProfile *profile = users ? users->profile() : nullptr;
    if (!profile || !profile->firstName())
        return {};
    const QString firstName = profile->firstName()->trimmed();
    if (firstName.isEmpty())
        return {};
    if (!users->authUser())
        return std::unexpected(WorkspaceManagerError{WorkspaceManagerError::Kind::notAuthenticated,
                                                     QStringLiteral("You need to be signed in to perform this action.")});
    const QString userId = users->authUser()->id;
    if (workspaces().size() >= workspaceLimit)
        return std::unexpected(WorkspaceManagerError{
            WorkspaceManagerError::Kind::workspaceLimitReached,
            QStringLiteral("You've reached the maximum of %1 workspaces.").arg(workspaceLimit)});

    WorkspaceMember owner;
    owner.userId = userId;
    owner.firstName = profile->firstName();
    owner.lastName = profile->lastName();
    owner.email = users->authUser()->email.value_or(QString()).trimmed();
    owner.photoURL = profile->photoURL();
    owner.role = WorkspaceMemberRole::owner;

    auto workspace = std::make_unique<Workspace>();
    workspace->setName(firstName + QStringLiteral("'s Space"));
    workspace->setColor(personalColors[QRandomGenerator::system()->bounded(int(std::size(personalColors)))]);
    workspace->setIsPersonal(true);
    workspace->setCreatedBy(userId);
    workspace->setMembers({owner});
    workspace->setMemberIds({userId});

    // The row goes first: a workspace that could not be stored is not offered.
    if (Platform::Database *database = BatchSaveManager::shared().database()) {
        QList<RowWrite> writes{workspace->rowValues()};
        writes += workspace->memberRowWrites({}).writes;
        auto stored = database->writeTransactionSync([&writes](Platform::Transaction &transaction)
                                                         -> std::expected<void, Platform::DatabaseError> {
            for (const RowWrite &write : writes) {
                if (auto done = BatchSaveManager::execute(transaction, write); !done)
                    return done;
            }
            return {};
        });
        if (!stored)
            return std::unexpected(WorkspaceManagerError{WorkspaceManagerError::Kind::database, stored.error().message});
    }

    Workspace *created = workspace.release();
    setWorkspaces(workspaces() << created);
    setActiveWorkspace(created);
    if (m_dataManager)
        m_dataManager->setIsWorkspaceCacheLoaded(true);
    return {};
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
