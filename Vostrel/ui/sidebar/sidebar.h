#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QAbstractButton;
class QMenu;

namespace LocalRuntime {
class RuntimeHost;
}

namespace Vostrel {

class AgentHarnessSetup;
class AvatarView;
class DataManager;
class FeatureManager;
class FocusManager;
class GlyphButton;
class NavigationManager;
class PresentedSheet;
class SidebarFocusButton;
class SidebarItemButton;
class SidebarOutlineModel;
class SidebarOutlineView;
class TaskManager;
class ToastManager;
class UserManager;
class WorkspaceManager;

// The sidebar column, below the toolbar's 52 points: the header (the workspace button and the
// search button), the outline, and the footer (the account button, then the focus button and
// the plug-ins or settings button).
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    Sidebar(DataManager *data, NavigationManager *navigation, TaskManager *tasks, FeatureManager *features,
            ToastManager *toasts, WorkspaceManager *workspaces, UserManager *users = nullptr,
            QWidget *parent = nullptr);

    SidebarOutlineModel *model() const { return m_model; }
    SidebarOutlineView *outline() const { return m_outline; }
    QAbstractButton *workspaceButton() const;
    QAbstractButton *accountButton() const;
    GlyphButton *searchButton() const { return m_searchButton; }
    SidebarFocusButton *focusButton() const { return m_focusButton; }
    GlyphButton *pluginsButton() const { return m_pluginsButton; }
    GlyphButton *settingsButton() const { return m_settingsButton; }
    // The avatars of the workspace and account buttons.
    AvatarView *workspaceAvatar() const;
    AvatarView *accountAvatar() const;

    // The workspace button's menu: the workspaces in id order with the active one ticked, "New
    // Workspace" (fewer than ten workspaces) and "Settings". Owned by `parent`.
    static QMenu *buildWorkspaceMenu(QWidget *parent, WorkspaceManager *workspaces, NavigationManager *navigation);
    // The account button's menu, as it would open now. Owned by `parent`.
    QMenu *buildAccountMenu(QWidget *parent);

    // Opens the usage popover above the account button.
    void showUsage();
    // Where the usage popover finds the local harnesses (neither owned).
    void setHarnesses(AgentHarnessSetup *setup, LocalRuntime::RuntimeHost *host);

private:
    void updateHeader();
    void updateAccount();
    void updateFooterButtons();
    void showWorkspaceMenu();
    void showMoreMenu();
    void showAccountMenu();
    void present(const PresentedSheet &sheet);

    QPointer<NavigationManager> m_navigation;
    QPointer<WorkspaceManager> m_workspaces;
    QPointer<UserManager> m_users;
    QPointer<FeatureManager> m_features;
    QPointer<AgentHarnessSetup> m_harnessSetup;
    QPointer<LocalRuntime::RuntimeHost> m_runtimeHost;
    SidebarOutlineModel *m_model;
    SidebarOutlineView *m_outline;
    SidebarItemButton *m_workspaceButton;
    GlyphButton *m_searchButton;
    SidebarItemButton *m_accountButton;
    SidebarFocusButton *m_focusButton;
    GlyphButton *m_pluginsButton;
    GlyphButton *m_settingsButton;
};

} // namespace Vostrel
