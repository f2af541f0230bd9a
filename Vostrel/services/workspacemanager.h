#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <expected>

namespace Vostrel {

class DataManager;
class Workspace;

// Why a workspace could not be made.
struct WorkspaceManagerError
{
    enum class Kind { notAuthenticated, workspaceLimitReached, database };
    Kind kind;
    QString message;

    bool operator==(const WorkspaceManagerError &) const = default;
};

// The signed-in user's workspaces and the one in use. Main thread only.
class WorkspaceManager : public QObject
{
    Q_OBJECT
public:
    static const QString activeWorkspaceIdKey; // "activeWorkspaceId"

    explicit WorkspaceManager(QObject *parent = nullptr);
    ~WorkspaceManager() override;

    DataManager *dataManager() const;
    void setDataManager(DataManager *dataManager);

    QList<Workspace *> workspaces() const;
    // The manager takes the workspaces as children; those no longer listed are deleted
    // later (an active one that was dropped stops being active).
    void setWorkspaces(const QList<Workspace *> &workspaces);
    // The first personal workspace; null when there is none.
    Workspace *personalWorkspace() const;

    // Makes the signed-in user's personal workspace, named after the trimmed first name of
    // the profile ("Ada's Space") in one of the personal colours, stores its row and makes it
    // active. Does nothing when there is one already or no first name is known.
    std::expected<void, WorkspaceManagerError> createPersonalWorkspace();

    Workspace *activeWorkspace() const;
    // Null falls back to the personal workspace. Moving to another workspace stores its id
    // under "activeWorkspaceId", clears the data manager's undo history, reloads the
    // workspace caches and restarts the focus-session watch.
    void setActiveWorkspace(Workspace *workspace);

Q_SIGNALS:
    void workspacesChanged();
    void activeWorkspaceChanged();

private:
    QPointer<DataManager> m_dataManager;
    QList<QPointer<Workspace>> m_workspaces;
    QPointer<Workspace> m_activeWorkspace;
};

} // namespace Vostrel
