#include "Vostrel/services/workspacemanager.h"

#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/vostrelfunctions.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/analytics.h"
#include "platform/backend/backendclient.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/undomanager.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRandomGenerator>

namespace Vostrel {

Q_LOGGING_CATEGORY(lcWorkspaces, "vostrel.services.workspaces")

const QString WorkspaceManager::activeWorkspaceIdKey = QStringLiteral("activeWorkspaceId");

WorkspaceManagerError WorkspaceManagerError::of(Kind kind)
{
    switch (kind) {
    case Kind::notAuthenticated:
        return {kind, QStringLiteral("You need to be signed in to perform this action.")};
    case Kind::cannotDeletePersonalWorkspace:
        return {kind, QStringLiteral("The personal workspace cannot be deleted.")};
    case Kind::cannotLeavePersonalWorkspace:
        return {kind, QStringLiteral("You cannot leave your personal workspace.")};
    case Kind::notWorkspaceOwner:
        return {kind, QStringLiteral("Only the workspace owner can perform this action.")};
    case Kind::workspaceLimitReached:
        return {kind, QStringLiteral("You've reached the maximum of %1 workspaces.").arg(WorkspaceManager::workspaceLimit)};
    case Kind::database:
    case Kind::backend:
        break;
    }
    return {kind, QString()};
}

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

UserManager *WorkspaceManager::userManager() const
{
    if (m_userManager)
        return m_userManager;
    return m_dataManager ? m_dataManager->userManager() : nullptr;
}

void WorkspaceManager::setUserManager(UserManager *userManager)
{
    m_userManager = userManager;
}

std::optional<QString> WorkspaceManager::signedInUserId() const
{
    const UserManager *users = userManager();
    if (!users || !users->authUser())
        return std::nullopt;
    return users->authUser()->id;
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

Workspace *WorkspaceManager::workspaceWithId(const QString &id) const
{
    for (Workspace *workspace : workspaces()) {
        if (workspace->id() == id)
            return workspace;
    }
    return nullptr;
}

Workspace *WorkspaceManager::personalWorkspace() const
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return nullptr;
    for (Workspace *workspace : workspaces()) {
        if (workspace->isPersonal() && workspace->createdBy() == userId)
            return workspace;
    }
    return nullptr;
}

Workspace *WorkspaceManager::triageWorkspace() const
{
    const UserManager *users = userManager();
    const UserProfile *profile = users ? users->profile() : nullptr;
    if (profile && profile->preferences().triageWorkspaceId) {
        if (Workspace *workspace = workspaceWithId(*profile->preferences().triageWorkspaceId))
            return workspace;
    }
    return personalWorkspace();
}

void WorkspaceManager::setWorkspaceModalMode(std::optional<WorkspaceModalMode> mode)
{
    if (m_modalMode == mode)
        return;
    m_modalMode = mode;
    Q_EMIT workspaceModalModeChanged();
}

std::expected<void, WorkspaceManagerError> WorkspaceManager::createPersonalWorkspace()
{
    static const ColorAsset personalColors[] = {
        ColorAsset::brightBlue, ColorAsset::lightSkyBlue,   ColorAsset::vibrantOrange,
        ColorAsset::brightCoral, ColorAsset::deepPeriwinkle, ColorAsset::vividPink,
        ColorAsset::lightPurple, ColorAsset::warmTaupe,      ColorAsset::palePink,
    };

    if (personalWorkspace())
        return {};
    UserManager *users = userManager();
    const UserProfile *profile = users ? users->profile() : nullptr;
    if (!profile || !profile->firstName())
        return {};
    const QString firstName = profile->firstName()->trimmed();
    if (firstName.isEmpty())
        return {};
    return createWorkspace(firstName + QStringLiteral("'s Space"),
                           personalColors[QRandomGenerator::system()->bounded(int(std::size(personalColors)))], std::nullopt,
                           {}, true);
}

QList<WorkspaceMember> WorkspaceManager::membersWithOwner(const QList<WorkspaceMember> &members) const
{
    const std::optional<QString> userId = signedInUserId();
    QList<WorkspaceMember> result = members;
    if (!userId)
        return result;
    for (WorkspaceMember &member : result) {
        if (member.userId == userId) {
            member.role = WorkspaceMemberRole::owner;
            member.membershipId.reset();
            member.inviteId.reset();
            return result;
        }
    }
    const UserManager *users = userManager();
    const UserProfile *profile = users->profile();
    WorkspaceMember owner;
    owner.userId = userId;
    owner.firstName = profile ? profile->firstName() : std::nullopt;
    owner.lastName = profile ? profile->lastName() : std::nullopt;
    owner.email = users->authUser()->email.value_or(QString()).trimmed();
    owner.photoURL = profile ? profile->photoURL() : std::nullopt;
    owner.role = WorkspaceMemberRole::owner;
    result.prepend(owner);
    return result;
}

namespace {

// Members (with a user id) and invitations (by e-mail), each in list order.
void splitMembers(Workspace &workspace, const QList<WorkspaceMember> &all)
{
    QList<WorkspaceMember> members;
    QList<WorkspaceMember> invites;
    QStringList memberIds;
    for (const WorkspaceMember &entry : all) {
        if (entry.userId) {
            members << entry;
            memberIds << *entry.userId;
        } else {
            invites << entry;
        }
    }
    workspace.setMembers(members);
    workspace.setInvites(invites);
    workspace.setMemberIds(memberIds);
}

} // namespace

std::expected<void, WorkspaceManagerError> WorkspaceManager::createWorkspace(const QString &name, ColorAsset color,
                                                                             const std::optional<QUrl> &imageURL,
                                                                             const QList<WorkspaceMember> &members,
                                                                             bool isPersonal)
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return std::unexpected(WorkspaceManagerError::of(WorkspaceManagerError::Kind::notAuthenticated));
    if (workspaces().size() >= workspaceLimit)
        return std::unexpected(WorkspaceManagerError::of(WorkspaceManagerError::Kind::workspaceLimitReached));

    const QList<WorkspaceMember> all = membersWithOwner(members);
    auto workspace = std::make_unique<Workspace>();
    workspace->setName(name);
    workspace->setColor(color);
    workspace->setImageURL(imageURL);
    workspace->setIsPersonal(isPersonal);
    workspace->setCreatedBy(userId);
    splitMembers(*workspace, all);

    // The rows go first: a workspace that could not be stored is not offered.
    if (Platform::Database *database = m_dataManager ? BatchSaveManager::shared().database() : nullptr) {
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
    if (!workspaceWithId(created->id()))
        setWorkspaces(workspaces() << created);
    setActiveWorkspace(created);
    if (m_dataManager) {
        m_dataManager->createDefaultAgent();
        m_dataManager->createDefaultContent();
        m_dataManager->setIsWorkspaceCacheLoaded(true);
    }
    Platform::Analytics::shared().record(QStringLiteral("Workspace Created"),
                                         {{QStringLiteral("members_count"), QString::number(all.size())}});
    return {};
}

void WorkspaceManager::updateWorkspace(const QString &id, const QString &name, const std::optional<QUrl> &imageURL,
                                       const std::optional<ColorAsset> &color, const QList<WorkspaceMember> &members,
                                       const std::optional<QList<WorkspaceMember>> &previousMembers)
{
    Workspace *workspace = workspaceWithId(id);
    if (!workspace)
        return;
    workspace->setName(name);
    workspace->setImageURL(imageURL);
    if (color)
        workspace->setColor(*color);
    if (previousMembers)
        splitMembers(*workspace, members);
    if (m_dataManager)
        m_dataManager->saveWorkspace(*workspace, previousMembers);
}

void WorkspaceManager::removeMember(const WorkspaceMember &member, QList<WorkspaceMember> &members)
{
    const QString email = member.email.trimmed().toLower();
    members.removeIf([&](const WorkspaceMember &entry) {
        if (entry.userId && member.userId)
            return entry.userId == member.userId;
        return entry.email.trimmed().toLower() == email;
    });
}

void WorkspaceManager::setRole(const WorkspaceMember &member, WorkspaceMemberRole role, QList<WorkspaceMember> &members)
{
    const QString key = member.userId.value_or(member.email);
    for (WorkspaceMember &entry : members) {
        if (entry.userId.value_or(entry.email) == key) {
            entry.role = role;
            return;
        }
    }
}

namespace {

void answerLater(QObject *context, WorkspaceManager::Done done, std::expected<void, WorkspaceManagerError> result)
{
    QMetaObject::invokeMethod(context, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

} // namespace

bool WorkspaceManager::refusedForPersonal(const QString &id, const std::optional<QString> &userId,
                                          WorkspaceManagerError::Kind personalKind, Done &done)
{
    std::optional<WorkspaceManagerError> error;
    if (!userId)
        error = WorkspaceManagerError::of(WorkspaceManagerError::Kind::notAuthenticated);
    else if (Workspace *personal = personalWorkspace(); personal && personal->id() == id)
        error = WorkspaceManagerError::of(personalKind);
    if (!error)
        return false;
    answerLater(this, std::move(done), std::unexpected(*error));
    return true;
}

void WorkspaceManager::leaveWorkspace(const QString &id, Done done)
{
    const std::optional<QString> userId = signedInUserId();
    if (refusedForPersonal(id, userId, WorkspaceManagerError::Kind::cannotLeavePersonalWorkspace, done))
        return;
    Workspace *workspace = workspaceWithId(id);
    const std::optional<WorkspaceMember> member = workspace ? workspace->memberWithUserId(userId) : std::nullopt;
    Platform::Database *database = m_dataManager ? BatchSaveManager::shared().database() : nullptr;
    if (!database || !member || !member->membershipId) {
        removeWorkspaceLocally(id);
        answerLater(this, std::move(done), {});
        return;
    }
    // The workspace stays listed until its membership row is gone: a failed write must not
    // leave a workspace that disappears now and comes back with the next sync.
    const RowWrite write = RowWrite::remove(QStringLiteral("workspace_members"), *member->membershipId);
    database->writeTransaction(
        [write](Platform::Transaction &transaction) { return BatchSaveManager::execute(transaction, write); }, this,
        [this, id, done = std::move(done)](std::expected<void, Platform::DatabaseError> result) {
            if (!result) {
                qCWarning(lcWorkspaces) << "leaving a workspace was not stored:" << result.error().message;
                done(std::unexpected(WorkspaceManagerError{
                    WorkspaceManagerError::Kind::database,
                    tr("You are still a member of this workspace: leaving it could not be saved (%1).").arg(result.error().message)}));
                return;
            }
            removeWorkspaceLocally(id);
            done({});
        });
}

void WorkspaceManager::deleteWorkspace(const QString &id, Done done)
{
    const std::optional<QString> userId = signedInUserId();
    if (refusedForPersonal(id, userId, WorkspaceManagerError::Kind::cannotDeletePersonalWorkspace, done))
        return;
    Platform::BackendClient *client = userManager()->backendClient();
    if (!client) {
        Platform::BackendError none{Platform::BackendError::Kind::NotConfigured, 0, std::nullopt,
                                    QStringLiteral("no backend client"), {}, {}};
        VostrelFunctionFailure failure(none);
        answerLater(this, std::move(done), std::unexpected(WorkspaceManagerError{WorkspaceManagerError::Kind::backend, failure.message, failure}));
        return;
    }
    VostrelFunctions::invoke(QStringLiteral("delete-workspace"), QJsonObject{{QStringLiteral("workspaceId"), id}},
                             std::chrono::seconds(150), *client, this, [this, id, done = std::move(done)](VostrelFunctions::Reply reply) {
                                 if (!reply) {
                                     done(std::unexpected(WorkspaceManagerError{WorkspaceManagerError::Kind::backend,
                                                                                reply.error().message, reply.error()}));
                                     return;
                                 }
                                 removeWorkspaceLocally(id);
                                 done({});
                             });
}

void WorkspaceManager::removeWorkspaceLocally(const QString &id)
{
    QList<Workspace *> remaining = workspaces();
    remaining.removeIf([&id](Workspace *workspace) { return workspace->id() == id; });
    setWorkspaces(remaining);
    Workspace *next = personalWorkspace();
    if (!next && !remaining.isEmpty())
        next = remaining.first();
    setActiveWorkspace(next);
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
