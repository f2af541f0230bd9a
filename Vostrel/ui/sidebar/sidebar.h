#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QAbstractButton;

namespace LocalRuntime {
class RuntimeHost;
}

namespace Vostrel {

class AgentHarnessSetup;
class DataManager;
class FeatureManager;
class GlyphButton;
class NavigationManager;
class SidebarOutlineModel;
class SidebarOutlineView;
class TaskManager;
class ToastManager;
class UserManager;
class WorkspaceManager;

// The sidebar column: the workspace header, the outline and the footer, below the toolbar's
// 52 points.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    Sidebar(DataManager *data, NavigationManager *navigation, TaskManager *tasks, FeatureManager *features,
            ToastManager *toasts, WorkspaceManager *workspaces, UserManager *users = nullptr,
            QWidget *parent = nullptr);

    SidebarOutlineModel *model() const { return m_model; }
    SidebarOutlineView *outline() const { return m_outline; }
    QAbstractButton *workspaceButton() const { return m_workspaceButton; }
    QAbstractButton *accountButton() const { return m_accountButton; }
    // Opens the usage popover above the account button.
    void showUsage();
    // Where the usage popover finds the local harnesses (neither owned).
    void setHarnesses(AgentHarnessSetup *setup, LocalRuntime::RuntimeHost *host);

private:
    void updateHeader();
    void updateAccount();
    void showWorkspaceMenu();
    void showMoreMenu();
    void showAccountMenu();

    QPointer<NavigationManager> m_navigation;
    QPointer<WorkspaceManager> m_workspaces;
    QPointer<UserManager> m_users;
    QPointer<FeatureManager> m_features;
    QPointer<AgentHarnessSetup> m_harnessSetup;
    QPointer<LocalRuntime::RuntimeHost> m_runtimeHost;
    SidebarOutlineModel *m_model;
    SidebarOutlineView *m_outline;
    QAbstractButton *m_workspaceButton;
    QAbstractButton *m_accountButton;
};

} // namespace Vostrel
