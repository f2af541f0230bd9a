#pragma once

#include "Vostrel/values/colorasset.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/services/vostrelfunctionerror.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <optional>

namespace Vostrel {

class DataManager;
class UserManager;
class Workspace;

// Why a workspace operation did not happen.
struct WorkspaceManagerError
{
    enum class Kind {
        notAuthenticated,
        cannotDeletePersonalWorkspace,
        cannotLeavePersonalWorkspace,
        notWorkspaceOwner,
        workspaceLimitReached,
        database, // the local write failed; nothing changed
        backend,  // the backend function failed (`functionFailure`); nothing changed
    };
    Kind kind;
    QString message;
    std::optional<VostrelFunctionFailure> functionFailure = std::nullopt;

    static WorkspaceManagerError of(Kind kind);
};

enum class WorkspaceModalMode { create, edit };

// The signed-in user's workspaces and the one in use. Main thread only.
class WorkspaceManager : public QObject
{
    Q_OBJECT
public:
    static const QString activeWorkspaceIdKey; // "activeWorkspaceId"
    static constexpr qsizetype workspaceLimit = 10;

    explicit WorkspaceManager(QObject *parent = nullptr);
    ~WorkspaceManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *dataManager);
    // The signed-in user and the backend client; the data manager's user manager unless set.
    UserManager *userManager() const;
    void setUserManager(UserManager *userManager);

    QList<Workspace *> workspaces() const;
    // The manager takes the workspaces as children; those no longer listed are deleted
    // later (an active one that was dropped stops being active).
    void setWorkspaces(const QList<Workspace *> &workspaces);
    // The first personal workspace made by the signed-in user; null when there is none.
    Workspace *personalWorkspace() const;
    // The workspace named by the "triageWorkspaceId" preference, else the personal one.
    Workspace *triageWorkspace() const;

    std::optional<WorkspaceModalMode> workspaceModalMode() const { return m_modalMode; }
    void setWorkspaceModalMode(std::optional<WorkspaceModalMode> mode);

    // Makes the signed-in user's personal workspace, named after the trimmed first name of
    // the profile ("Ada's Space") in one of the personal colours. Does nothing when there is
    // one already or no first name is known.
    std::expected<void, WorkspaceManagerError> createPersonalWorkspace();
    // Adds a workspace with the signed-in user as its owner (first, unless listed), stores its
    // rows (before it is offered), makes it active and gives it its starter content.
    std::expected<void, WorkspaceManagerError> createWorkspace(const QString &name, ColorAsset color,
                                                               const std::optional<QUrl> &imageURL,
                                                               const QList<WorkspaceMember> &members, bool isPersonal);
    // Edits name, image and colour; with `previousMembers`, the members and invitations too.
    void updateWorkspace(const QString &id, const QString &name, const std::optional<QUrl> &imageURL,
                         const std::optional<ColorAsset> &color, const QList<WorkspaceMember> &members,
                         const std::optional<QList<WorkspaceMember>> &previousMembers);
    // Edits of the list the workspace modal holds; nothing is stored.
    static void removeMember(const WorkspaceMember &member, QList<WorkspaceMember> &members);
    static void setRole(const WorkspaceMember &member, WorkspaceMemberRole role, QList<WorkspaceMember> &members);
    // The owner entry put into a new workspace's member list.
    QList<WorkspaceMember> membersWithOwner(const QList<WorkspaceMember> &members) const;

    using Done = std::function<void(std::expected<void, WorkspaceManagerError>)>;
    // Deletes the user's membership row; only once it is written does the workspace leave
    // the list. A failed write leaves everything as it was and is reported.
    void leaveWorkspace(const QString &id, Done done);
    // "delete-workspace" at the backend, then the workspace leaves the list.
    void deleteWorkspace(const QString &id, Done done);
    // Drops the workspace; the personal one (else the first, else none) becomes active.
    void removeWorkspaceLocally(const QString &id);

    Workspace *activeWorkspace() const;
    // Null falls back to the personal workspace. Moving to another workspace stores its id
    // under "activeWorkspaceId", clears the data manager's undo history, reloads the
    // workspace caches and restarts the focus-session watch.
    void setActiveWorkspace(Workspace *workspace);

Q_SIGNALS:
    void workspacesChanged();
    void activeWorkspaceChanged();
    void workspaceModalModeChanged();

private:
    std::optional<QString> signedInUserId() const;
    // Answers `done` later and returns true when nobody is signed in or `id` is the personal
    // workspace, which can be neither left nor deleted.
    bool refusedForPersonal(const QString &id, const std::optional<QString> &userId,
                            WorkspaceManagerError::Kind personalKind, Done &done);
    Workspace *workspaceWithId(const QString &id) const;

    QPointer<DataManager> m_dataManager;
    QPointer<UserManager> m_userManager;
    QList<QPointer<Workspace>> m_workspaces;
    QPointer<Workspace> m_activeWorkspace;
    std::optional<WorkspaceModalMode> m_modalMode;
};

} // namespace Vostrel
