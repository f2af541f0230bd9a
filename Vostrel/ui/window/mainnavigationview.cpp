#include "Vostrel/ui/window/mainnavigationview.h"

#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/propertypickerstate.h"
#include "Vostrel/ui/sidebar/agentcontextmenu.h"
#include "Vostrel/ui/sidebar/listcontextmenu.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/window/navigationsplitcontainer.h"
#include "Vostrel/ui/window/pagesplitcontainer.h"
#include "Vostrel/ui/window/pageview.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/toolbartabstrip.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

namespace {

// The window's background, drawn over everything while the first load runs.
class LoadingCover final : public QWidget
{
public:
    explicit LoadingCover(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("loadingCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::windowBackground(Theme::scheme(this)));
    }
};

} // namespace

MainNavigationView::MainNavigationView(Application &application, QWidget *parent)
    : QWidget(parent), m_navigation(application.navigationManager()), m_data(application.dataManager())
{
    setObjectName(QStringLiteral("mainNavigation"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DataManager *data = application.dataManager();
    m_toolbar = new Toolbar({m_navigation, application.taskManager(), data, application.workspaceManager(),
                             data ? data->featureManager() : nullptr, application.calendarManager(),
                             application.analyticsManager(), application.notesManager(),
                             data ? data->agentsManager() : nullptr, application.toastManager()},
                            this);
    column->addWidget(m_toolbar);
    // A tab showing an agent or a list ends its menu with that page's own sidebar menu.
    m_toolbar->tabStrip()->setPageMenus(
        {[data](QMenu *menu, Agent *agent) {
             AgentContextMenu::addTo(menu, data ? data->agentsManager() : nullptr,
                                     data ? data->userManager() : nullptr, agent);
         },
         [this, &application, data](QMenu *menu, List *list, bool showAllOptions, bool showsNewSection) {
             ListContextMenu::Managers managers;
             managers.tasks = application.taskManager();
             managers.features = data ? data->featureManager() : nullptr;
             managers.focus = data ? data->focusManager() : nullptr;
             managers.openPropertyPicker = [view = QPointer<MainNavigationView>(this)](
                                               PropertyPicker picker, const PropertyPickerTarget &target) {
                 if (view)
                     PropertyPickerState::openPropertyPickerModal(view, picker, target);
             };
             ListContextMenu::addTo(menu, managers, list, showAllOptions, showsNewSection);
         }});

    m_sidebar = new Sidebar(data, m_navigation, application.taskManager(), data ? data->featureManager() : nullptr,
                            application.toastManager(), application.workspaceManager(), application.userManager());
    m_sidebar->setHarnesses(application.harnessSetup(), application.runtimeHost());
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("content"));
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *padding = new QWidget;
    auto *paddingLayout = new QVBoxLayout(padding);
    paddingLayout->setContentsMargins(0, 0, int(WindowRules::contentGutter), int(WindowRules::contentGutter));
    contentLayout->addWidget(padding);
    m_split = new NavigationSplitContainer(m_navigation, m_sidebar, m_content, this);
    column->addWidget(m_split, 1);

    if (m_navigation) {
        connect(m_navigation, &NavigationManager::selectedTabChanged, this, &MainNavigationView::showSelectedTab);
        connect(m_navigation, &NavigationManager::tabsChanged, this, &MainNavigationView::showSelectedTab);
        connect(m_navigation, &NavigationManager::showSidebarChanged, this, &MainNavigationView::minimumWidthChanged);
        connect(m_navigation, &NavigationManager::sidebarWidthChanged, this, &MainNavigationView::minimumWidthChanged);
    }
    // Each loaded workspace shows its own tabs (the application restores them); a first start
    // without any opens the default page.
    if (m_navigation && m_navigation->tabs().isEmpty())
        m_navigation->setCurrentPage(m_navigation->lastTaskPage());
    else if (m_navigation && !m_navigation->selectedTab())
        m_navigation->selectTab(m_navigation->tabs().first());
    showSelectedTab();
    m_cover = new LoadingCover(this);
    if (m_data) {
        connect(m_data, &DataManager::hasCompletedFirstLoadChanged, this, &MainNavigationView::updateLoadingGate);
        connect(m_data, &DataManager::isWorkspaceCacheLoadedChanged, this, &MainNavigationView::updateLoadingGate);
    }
    updateLoadingGate();
}

bool MainNavigationView::isContentShown() const
{
    return !m_data || m_data->hasCompletedFirstLoad();
}

bool MainNavigationView::takesClicks() const
{
    return !m_data || m_data->isWorkspaceCacheLoaded();
}

void MainNavigationView::updateLoadingGate()
{
    // Until the first load the window shows only its background, so no half-filled sidebar or
    // page flashes by: a cover in the background's colour lies over the content, which keeps
    // its layout underneath. Clicks follow the workspace's records alone.
    m_cover->setVisible(!isContentShown());
    m_cover->raise();
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesClicks());
}

void MainNavigationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cover->setGeometry(rect());
}

void MainNavigationView::paintEvent(QPaintEvent *)
{
    // The window's own background, behind the toolbar, the sidebar and the page cards.
    QPainter painter(this);
    painter.fillRect(rect(), Theme::windowBackground(Theme::scheme(this)));
}

double MainNavigationView::minimumContentWidth() const
{
    if (!m_navigation)
        return WindowRules::singlePaneMinimumWidth;
    return WindowRules::minimumWindowWidth(m_navigation->isSplit(), m_navigation->showSidebar(),
                                           m_navigation->sidebarWidth());
}

void MainNavigationView::showSelectedTab()
{
    QWidget *padding = m_content->layout()->itemAt(0)->widget();
    NavigationTab *tab = m_navigation ? m_navigation->selectedTab() : nullptr;
    if (tab)
        connect(tab, &NavigationTab::panesChanged, this, &MainNavigationView::showSelectedTab, Qt::UniqueConnection);
    const bool split = tab && tab->panes().size() > 1;
    if (split) {
        if (m_pageView) {
            // Hidden at once: until it is deleted it must neither show nor act.
            m_pageView->hide();
            m_pageView->deleteLater();
            m_pageView = nullptr;
        }
        if (m_pageSplit && m_pageSplit->tab() != tab) {
            m_pageSplit->hide();
            m_pageSplit->deleteLater();
            m_pageSplit = nullptr;
        }
        if (!m_pageSplit) {
            m_pageSplit = new PageSplitContainer(m_navigation, tab, padding);
            padding->layout()->addWidget(m_pageSplit);
        }
    } else {
        if (m_pageSplit) {
            m_pageSplit->hide();
            m_pageSplit->deleteLater();
            m_pageSplit = nullptr;
        }
        const auto focused = m_navigation ? m_navigation->focusedPane() : std::nullopt;
        const std::optional<NavigationPage> page = focused ? std::optional(focused->page) : std::nullopt;
        if (!m_pageView) {
            m_pageView = new PageView(m_navigation, page, std::nullopt, padding);
            m_pageView->setObjectName(QStringLiteral("page"));
            padding->layout()->addWidget(m_pageView);
        } else {
            m_pageView->setPage(page);
        }
    }
    Q_EMIT minimumWidthChanged();
}

} // namespace Vostrel
