#include "Vostrel/ui/sidebar/sidebar.h"

#include "Vostrel/agents/agentharnesssetup.h"
#include "localruntime/runtimehost.h"

#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/sidebar/sidebaraccountmenu.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebarusagepopover.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/sidebar/sidebartext.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

// A text button of the sidebar's header and footer: the label on a rounded highlight that
// shows while hovered or pressed, in the colours of the current scheme.
class SidebarLabelButton : public QAbstractButton
{
public:
    SidebarLabelButton(qreal points, QFont::Weight weight, QWidget *parent) : QAbstractButton(parent)
    {
        setFont(AppFont::system(points, weight));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::ArrowCursor);
        // A pointer control: the space bar belongs to the window's new-item shortcut.
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        return QSize(QFontMetrics(font()).horizontalAdvance(text()) + 16, QFontMetrics(font()).height() + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = Theme::scheme(this);
        if (underMouse() || isDown()) {
            QColor fill = Theme::primary(scheme);
            fill.setAlphaF(isDown() ? 0.09 : 0.05);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 9, 9);
            painter.fillPath(path, fill);
        }
        painter.setPen(Theme::primary(scheme));
        painter.setFont(font());
        painter.drawText(QRectF(rect()).adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 16));
    }
};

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
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(10, 0, 10, 6);
    m_workspaceButton = new SidebarLabelButton(13, QFont::DemiBold, this);
    m_workspaceButton->setObjectName(QStringLiteral("workspaceButton"));
    connect(m_workspaceButton, &QAbstractButton::clicked, this, &Sidebar::showWorkspaceMenu);
    header->addWidget(m_workspaceButton, 1);
    column->addLayout(header);

    m_outline = new SidebarOutlineView(m_model, this);
    column->addWidget(m_outline, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 6, 12, 0);
    footer->setSpacing(8);
    m_accountButton = new SidebarLabelButton(12, QFont::Normal, this);
    m_accountButton->setObjectName(QStringLiteral("accountButton"));
    connect(m_accountButton, &QAbstractButton::clicked, this, &Sidebar::showAccountMenu);
    footer->addWidget(m_accountButton, 1);
    auto *settings = new GlyphButton(QStringLiteral("ryx.gearshape.fill"), this);
    settings->setObjectName(QStringLiteral("settingsButton"));
    settings->setButtonSize(27);
    settings->setHelp(tr("Settings"));
    connect(settings, &GlyphButton::clicked, this, [this] {
        if (m_navigation)
            m_navigation->setPresentedSheet(PresentedSheet::settings(SettingsPage::general));
    });
    footer->addWidget(settings);
    column->addLayout(footer);

    if (m_workspaces)
        connect(m_workspaces, &WorkspaceManager::activeWorkspaceChanged, this, &Sidebar::updateHeader);
    if (m_navigation)
        connect(m_navigation, &NavigationManager::isSidebarMorePresentedChanged, this, [this] {
            if (m_navigation && m_navigation->isSidebarMorePresented())
                showMoreMenu();
        });
    if (m_users)
        connect(m_users, &UserManager::profileChanged, this, &Sidebar::updateAccount);
    updateHeader();
    updateAccount();
}

void Sidebar::updateAccount()
{
    const UserProfile *profile = m_users ? m_users->profile() : nullptr;
    const QString fullName = profile ? profile->fullName().trimmed() : QString();
    const QString name = fullName.isEmpty() ? tr("Account") : fullName;
    QString initial;
    if (profile) {
        const QString first = profile->firstName().value_or(QString());
        initial = first.trimmed().isEmpty() ? QStringLiteral("A") : SidebarText::initials(first);
    }
    // Names are shown as written, never as markup.
    m_accountButton->setText(initial.isEmpty() ? name : initial + QStringLiteral("   ") + name);
    m_accountButton->setAccessibleName(name);
    HelpTooltip::install(m_accountButton, HelpTooltipContent{tr("Account"), std::nullopt});
}

void Sidebar::updateHeader()
{
    const Workspace *workspace = m_workspaces ? m_workspaces->activeWorkspace() : nullptr;
    const QString name = workspace ? workspace->name() : tr("Personal");
    m_workspaceButton->setText(QStringLiteral("%1   %2").arg(SidebarText::initials(name), name));
    m_workspaceButton->setAccessibleName(name);
}

void Sidebar::showWorkspaceMenu()
{
    if (!m_workspaces)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("workspaceMenu"));
    menu.setMinimumWidth(205);
    const Workspace *active = m_workspaces->activeWorkspace();
    for (Workspace *workspace : m_workspaces->workspaces()) {
        QAction *action = menu.addAction(workspace->name(), this, [this, workspace = QPointer<Workspace>(workspace)] {
            if (m_workspaces && workspace)
                m_workspaces->setActiveWorkspace(workspace);
        });
        action->setCheckable(true);
        action->setChecked(workspace == active);
    }
    if (menu.isEmpty())
        menu.addAction(tr("No other workspaces"))->setEnabled(false);
    menu.exec(m_workspaceButton->mapToGlobal(QPoint(0, m_workspaceButton->height() + 4)));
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

void Sidebar::showAccountMenu()
{
    const std::optional<AuthUser> user = m_users ? m_users->authUser() : std::nullopt;
    const bool agents = !m_features || m_features->isEnabled(Feature::agents);
    QMenu *menu = SidebarAccountMenu::build(
        this, user ? user->email : std::nullopt, agents,
        [this](const PresentedSheet &sheet) {
            if (m_navigation)
                m_navigation->setPresentedSheet(sheet);
        },
        [this] { showUsage(); },
        [this] {
            // Asking again while the changelog is asked for leaves it asked for.
            if (auto *changelog = qobject_cast<ChangelogManager *>(Environment::manager(this, "ChangelogManager")))
                changelog->setShowsModal(true);
        });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Above the account button.
    const QSize size = menu->sizeHint();
    menu->popup(m_accountButton->mapToGlobal(QPoint(0, -size.height() - 4)));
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
    popover->move(m_accountButton->mapToGlobal(QPoint(0, -popover->height() - 4)));
    popover->show();
}

} // namespace Vostrel
