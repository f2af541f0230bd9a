#include "Vostrel/ui/sidebar/sidebar.h"

#include "Vostrel/agents/agentharnesssetup.h"
#include "localruntime/runtimehost.h"

#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/avatarview.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/workspaceavatar.h"
#include "Vostrel/ui/sidebar/sidebaraccountmenu.h"
#include "Vostrel/ui/sidebar/sidebarfocusbutton.h"
#include "Vostrel/ui/sidebar/sidebaritembutton.h"
#include "Vostrel/ui/sidebar/sidebarmenuitem.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/sidebar/sidebartext.h"
#include "Vostrel/ui/sidebar/sidebarusagepopover.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace Vostrel {

namespace {

// The icon buttons of the header and footer: 27 points square on a circular highlight.
GlyphButton *sidebarIconButton(GlyphButton *button, const QString &name, const QString &tooltip,
                               const QString &shortcut = QString())
{
    button->setObjectName(name);
    button->setButtonSize(27);
    button->setHelp(tooltip, shortcut);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A workspace's avatar tile for its menu row: its colour and initial, 18 points, rounded.
QIcon workspaceIcon(const Workspace &workspace, ColorScheme scheme)
{
    QIcon icon;
    for (const int edge : {18, 36}) {
        QPixmap pixmap(edge, edge);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(edge / 18.0, edge / 18.0);
        AvatarView::paintTile(painter, QRectF(0, 0, 18, 18), AvatarShape::rounded,
                              WorkspaceAvatar::tileColor(color(workspace.color()), scheme),
                              SidebarText::workspaceInitial(workspace.name()));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

Sidebar::Sidebar(DataManager *data, NavigationManager *navigation, TaskManager *tasks, FeatureManager *features,
                 ToastManager *toasts, WorkspaceManager *workspaces, UserManager *users, QWidget *parent)
    : QWidget(parent), m_navigation(navigation), m_workspaces(workspaces), m_users(users), m_features(features)
{
    setObjectName(QStringLiteral("sidebar"));
    m_model = new SidebarOutlineModel(this);
    m_model->setManagers(data, navigation, tasks, features, toasts);
    m_model->reload();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: 9 points around it, 1.5 on top.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(9, 2, 9, 9);
    header->setSpacing(8);
    m_workspaceButton = new SidebarItemButton(13, QFont::Medium, this);
    m_workspaceButton->setObjectName(QStringLiteral("workspaceButton"));
    m_workspaceButton->setTrailingSymbol(QStringLiteral("ryx.chevron.up.down"), 8);
    m_workspaceButton->setTooltip(tr("Workspace"));
    m_workspaceButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_workspaceButton, &QAbstractButton::clicked, this, &Sidebar::showWorkspaceMenu);
    header->addWidget(m_workspaceButton);
    header->addStretch(1);
    m_searchButton = sidebarIconButton(new GlyphButton(QStringLiteral("ryx.magnifyingglass"), this),
                                       QStringLiteral("searchButton"), tr("Search"),
                                       QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText));
    connect(m_searchButton, &GlyphButton::clicked, this, [this] { present(PresentedSheet::quickSearch()); });
    header->addWidget(m_searchButton);
    column->addLayout(header);

    m_outline = new SidebarOutlineView(m_model, this);
    column->addWidget(m_outline, 1);

    // Footer: 9 points around it; the account button takes the width the icon buttons leave.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(9, 9, 9, 9);
    footer->setSpacing(8);
    m_accountButton = new SidebarItemButton(12, QFont::Normal, this);
    m_accountButton->setObjectName(QStringLiteral("accountButton"));
    m_accountButton->setExpandsWidth(true);
    m_accountButton->setTooltip(tr("Account"));
    connect(m_accountButton, &QAbstractButton::clicked, this, &Sidebar::showAccountMenu);
    footer->addWidget(m_accountButton, 1);
    auto *cluster = new QHBoxLayout;
    cluster->setSpacing(2);
    m_focusButton = new SidebarFocusButton(data ? data->focusManager() : nullptr, this);
    sidebarIconButton(m_focusButton, QStringLiteral("focusButton"), tr("Focus"));
    connect(m_focusButton, &GlyphButton::clicked, this, [this] { present(PresentedSheet::focus()); });
    cluster->addWidget(m_focusButton);
    m_pluginsButton = sidebarIconButton(new GlyphButton(QStringLiteral("ryx.plugins.fill"), this),
                                        QStringLiteral("pluginsButton"), tr("Plugins"));
    connect(m_pluginsButton, &GlyphButton::clicked, this, [this] { present(PresentedSheet::plugins()); });
    cluster->addWidget(m_pluginsButton);
    m_settingsButton = sidebarIconButton(new GlyphButton(QStringLiteral("ryx.gearshape.fill"), this),
                                         QStringLiteral("settingsButton"), tr("Settings"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText));
    connect(m_settingsButton, &GlyphButton::clicked, this, [this] { present(PresentedSheet::settings()); });
    cluster->addWidget(m_settingsButton);
    footer->addLayout(cluster);
    column->addLayout(footer);

    if (m_workspaces) {
        connect(m_workspaces, &WorkspaceManager::activeWorkspaceChanged, this, &Sidebar::updateHeader);
        connect(m_workspaces, &WorkspaceManager::workspacesChanged, this, &Sidebar::updateHeader);
    }
    if (m_navigation)
        connect(m_navigation, &NavigationManager::isSidebarMorePresentedChanged, this, [this] {
            if (m_navigation && m_navigation->isSidebarMorePresented())
                showMoreMenu();
        });
    if (m_users)
        connect(m_users, &UserManager::profileChanged, this, &Sidebar::updateAccount);
    if (m_features)
        connect(m_features, &FeatureManager::featuresChanged, this, &Sidebar::updateFooterButtons);
    updateHeader();
    updateAccount();
    updateFooterButtons();
}

QAbstractButton *Sidebar::workspaceButton() const
{
    return m_workspaceButton;
}

QAbstractButton *Sidebar::accountButton() const
{
    return m_accountButton;
}

AvatarView *Sidebar::workspaceAvatar() const
{
    return qobject_cast<AvatarView *>(m_workspaceButton->picture());
}

AvatarView *Sidebar::accountAvatar() const
{
    return qobject_cast<AvatarView *>(m_accountButton->picture());
}

void Sidebar::present(const PresentedSheet &sheet)
{
    if (m_navigation)
        m_navigation->setPresentedSheet(sheet);
}

void Sidebar::updateFooterButtons()
{
    const auto isOn = [this](Feature feature) { return !m_features || m_features->isEnabled(feature); };
    m_focusButton->setVisible(isOn(Feature::timeTracking));
    // One slot: the plug-ins with agents, the settings without.
    m_pluginsButton->setVisible(isOn(Feature::agents));
    m_settingsButton->setVisible(!isOn(Feature::agents));
}

void Sidebar::updateAccount()
{
    const UserProfile *profile = m_users ? m_users->profile() : nullptr;
    const QString fullName = profile ? profile->fullName() : QString();
    const QString name = fullName.trimmed().isEmpty() ? tr("Account") : fullName;
    // No initial (nor picture) without a profile.
    std::optional<QString> initial;
    if (profile) {
        const QString first = profile->firstName().value_or(QString());
        initial = first.trimmed().isEmpty() ? QStringLiteral("A") : SidebarText::initials(first);
    }
    auto *avatar = new AvatarView(15, AvatarShape::circle);
    avatar->setObjectName(QStringLiteral("accountAvatar"));
    avatar->setImageUrl(profile ? profile->photoURL() : std::nullopt);
    avatar->setInitial(initial);
    m_accountButton->setPicture(avatar);
    m_accountButton->setText(name);
    m_accountButton->setAccessibleName(name);
    if (profile) {
        for (auto changed : {&UserProfile::firstNameChanged, &UserProfile::lastNameChanged, &UserProfile::photoURLChanged})
            connect(profile, changed, this, &Sidebar::updateAccount, Qt::UniqueConnection);
    }
}

void Sidebar::updateHeader()
{
    const Workspace *workspace = m_workspaces ? m_workspaces->activeWorkspace() : nullptr;
    // The title is the name as stored; only the initial is taken from the trimmed name.
    const QString title = workspace ? workspace->name() : tr("Personal");
    auto *avatar = workspace ? new WorkspaceAvatar(workspace->imageURL(), color(workspace->color()),
                                                   SidebarText::workspaceInitial(workspace->name()), 17)
                             // No workspace, no initial (a missing one would draw "?").
                             : new WorkspaceAvatar(std::nullopt, std::nullopt, QString(), 17);
    avatar->setObjectName(QStringLiteral("workspaceAvatar"));
    m_workspaceButton->setPicture(avatar);
    m_workspaceButton->setText(title);
    m_workspaceButton->setAccessibleName(title);
    if (workspace) {
        for (auto changed : {&Workspace::nameChanged, &Workspace::imageURLChanged, &Workspace::colorChanged})
            connect(workspace, changed, this, &Sidebar::updateHeader, Qt::UniqueConnection);
    }
}

QMenu *Sidebar::buildWorkspaceMenu(QWidget *parent, WorkspaceManager *workspaces, NavigationManager *navigation)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("workspaceMenu"));
    menu->setMinimumWidth(205);
    const QPointer<WorkspaceManager> manager(workspaces);
    const QPointer<NavigationManager> guard(navigation);
    SidebarMenuItem::addSection(menu, tr("Workspaces"));
    QList<Workspace *> sorted = workspaces ? workspaces->workspaces() : QList<Workspace *>();
    std::sort(sorted.begin(), sorted.end(), [](const Workspace *a, const Workspace *b) { return a->id() < b->id(); });
    const Workspace *active = workspaces ? workspaces->activeWorkspace() : nullptr;
    const ColorScheme scheme = Theme::scheme(parent);
    for (Workspace *workspace : sorted) {
        QString text = workspace->name();
        QAction *action = menu->addAction(workspaceIcon(*workspace, scheme), text.replace(u'&', QStringLiteral("&&")));
        action->setObjectName(QStringLiteral("workspace:") + workspace->id());
        action->setCheckable(true);
        action->setChecked(active && active->id() == workspace->id());
        QObject::connect(action, &QAction::triggered, menu, [manager, workspace = QPointer<Workspace>(workspace)] {
            // Also for the active one: choosing it again reloads it.
            if (manager && workspace)
                manager->setActiveWorkspace(workspace);
        });
    }
    if (sorted.size() < 10) {
        QObject::connect(SidebarMenuItem::add(menu, tr("New Workspace"), QStringLiteral("ryx.plus.fill")),
                         &QAction::triggered, menu, [manager] {
                             if (manager && manager->workspaceModalMode() != WorkspaceModalMode::create)
                                 manager->setWorkspaceModalMode(WorkspaceModalMode::create);
                         });
    }
    menu->addSeparator();
    QObject::connect(SidebarMenuItem::add(menu, tr("Settings"), QStringLiteral("ryx.gearshape.fill")),
                     &QAction::triggered, menu, [guard] {
                         if (guard)
                             guard->setPresentedSheet(PresentedSheet::settings(SettingsPage::workspace));
                     });
    return menu;
}

void Sidebar::showWorkspaceMenu()
{
    QMenu *menu = buildWorkspaceMenu(this, m_workspaces, m_navigation);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_workspaceButton->mapToGlobal(QPoint(0, m_workspaceButton->height() + 11)));
}

void Sidebar::showMoreMenu()
{
    if (!m_navigation)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("moreMenu"));
    menu.setMinimumWidth(205);
    for (const NavigationPage &page : m_navigation->pages(SidebarPlacement::more)) {
        menu.addAction(page.title(), this, [this, page] {
            if (m_navigation)
                m_navigation->selectSidebarPage(page);
        });
    }
    const QModelIndex more = m_model->indexOfNode(QStringLiteral("more.general"));
    const QRect rect = m_outline->visualRect(more);
    menu.exec(m_outline->viewport()->mapToGlobal(QPoint(rect.left() + 8, rect.bottom())));
    m_navigation->setIsSidebarMorePresented(false);
}

QMenu *Sidebar::buildAccountMenu(QWidget *parent)
{
    const std::optional<AuthUser> user = m_users ? m_users->authUser() : std::nullopt;
    const bool agents = !m_features || m_features->isEnabled(Feature::agents);
    return SidebarAccountMenu::build(
        parent, user ? user->email : std::nullopt, agents, [this](const PresentedSheet &sheet) { present(sheet); },
        [this] { showUsage(); },
        [this] {
            // Asking again while the changelog is asked for leaves it asked for.
            if (auto *changelog = qobject_cast<ChangelogManager *>(Environment::manager(this, "ChangelogManager")))
                changelog->setShowsModal(true);
        });
}

void Sidebar::showAccountMenu()
{
    QMenu *menu = buildAccountMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_accountButton->setActive(true);
    connect(menu, &QMenu::aboutToHide, m_accountButton, [button = m_accountButton] { button->setActive(false); });
    // Above the account button, aligned to its leading edge.
    const QSize size = menu->sizeHint();
    menu->popup(m_accountButton->mapToGlobal(QPoint(0, -size.height() - 11)));
}

void Sidebar::setHarnesses(AgentHarnessSetup *setup, LocalRuntime::RuntimeHost *host)
{
    m_harnessSetup = setup;
    m_runtimeHost = host;
}

void Sidebar::showUsage()
{
    auto *popover = new SidebarUsagePopover(m_users, this);
    if (m_harnessSetup)
        popover->setHarnesses(m_harnessSetup, SidebarUsagePopover::runtimeFetch(m_runtimeHost));
    popover->move(m_accountButton->mapToGlobal(QPoint(0, -popover->height() - 11)));
    m_accountButton->setActive(true);
    connect(popover, &QObject::destroyed, m_accountButton, [button = m_accountButton] { button->setActive(false); });
    popover->show();
}

} // namespace Vostrel
