#include "Vostrel/navigation/navigationmanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcNavigation, "vostrel.navigation")

namespace Vostrel {

namespace {

const QString kShowSidebarKey = QStringLiteral("showSidebar");
const QString kSidebarWidthKey = QStringLiteral("sidebarWidth");

// The widest screen; none before the application has screens.
std::optional<double> widestScreen()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    double widest = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        widest = std::max(widest, double(screen->geometry().width()));
    return widest > 0 ? std::optional<double>(widest) : std::nullopt;
}

} // namespace

NavigationManager::NavigationManager(Platform::Settings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_lastTaskPage(NavigationPage::items(ItemCollection::inbox()))
{
    if (const QJsonValue stored = m_settings.value(SidebarLayout::settingsKey); !stored.isUndefined()) {
        if (auto layout = SidebarLayout::fromJson(stored))
            m_sidebarLayout = std::move(*layout);
        else
            qCWarning(lcNavigation) << "Unreadable sidebar layout left as stored:" << layout.error().message;
    }
    if (const QJsonValue stored = m_settings.value(kShowSidebarKey); stored.isBool())
        setShowSidebar(stored.toBool());
    if (const double width = m_settings.value(kSidebarWidthKey).toDouble(0); width > 0)
        setSidebarWidth(width);
}

NavigationManager::~NavigationManager() = default;

TaskManager *NavigationManager::taskManager() const
{
    return m_taskManager;
}

DataManager *NavigationManager::dataManager() const
{
    return m_dataManager;
}

FeatureManager *NavigationManager::featureManager() const
{
    return m_featureManager;
}

void NavigationManager::setTaskManager(TaskManager *manager)
{
    m_taskManager = manager;
    Q_EMIT managersChanged();
}

void NavigationManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
    Q_EMIT managersChanged();
}

void NavigationManager::setFeatureManager(FeatureManager *manager)
{
    m_featureManager = manager;
    Q_EMIT managersChanged();
}

void NavigationManager::setPresentedSheet(const std::optional<PresentedSheet> &sheet)
{
    if (m_presentedSheet == sheet)
        return;
    m_presentedSheet = sheet;
    Q_EMIT presentedSheetChanged();
}

void NavigationManager::setIsDraggingTab(bool dragging)
{
    if (m_isDraggingTab == dragging)
        return;
    m_isDraggingTab = dragging;
    Q_EMIT isDraggingTabChanged();
}

void NavigationManager::setDraggedNavigationPage(const std::optional<NavigationPage> &page)
{
    if (m_draggedPage == page)
        return;
    m_draggedPage = page;
    Q_EMIT draggedNavigationPageChanged();
}

void NavigationManager::setNewTabPlacement(std::optional<NewTabPlacement> placement)
{
    if (m_newTabPlacement == placement)
        return;
    m_newTabPlacement = placement;
    Q_EMIT newTabPlacementChanged();
}

void NavigationManager::setHasNewTabPlacement(bool has)
{
    if (!has)
        setNewTabPlacement(std::nullopt);
}

void NavigationManager::setIsSidebarMorePresented(bool presented)
{
    if (m_isSidebarMorePresented == presented)
        return;
    m_isSidebarMorePresented = presented;
    Q_EMIT isSidebarMorePresentedChanged();
}

void NavigationManager::setLastTaskPage(const NavigationPage &page)
{
    if (m_lastTaskPage == page)
        return;
    m_lastTaskPage = page;
    Q_EMIT lastTaskPageChanged();
}

void NavigationManager::setSidebarLayout(const SidebarLayout &layout)
{
    m_sidebarLayout = layout;
    Q_EMIT sidebarLayoutChanged();
    storeSidebarLayout();
}

void NavigationManager::storeSidebarLayout()
{
    m_settings.setValue(SidebarLayout::settingsKey, m_sidebarLayout.toJson());
}

void NavigationManager::setShowSidebar(bool show)
{
    if (m_showSidebar != show) {
        m_showSidebar = show;
        Q_EMIT showSidebarChanged();
    }
    m_settings.setValue(kShowSidebarKey, show);
}

void NavigationManager::toggleSidebar()
{
    setShowSidebar(!m_showSidebar);
}

void NavigationManager::setSidebarWidth(double width)
{
    if (!std::isfinite(width) || width <= 0)
        return;
    // A width stored on a larger screen, or by hand, must still leave the sidebar usable.
    width = std::max(width, minimumSidebarWidth);
    if (const auto screen = widestScreen())
        width = std::min(width, std::max(*screen, minimumSidebarWidth));
    if (m_sidebarWidth == width)
        return;
    m_sidebarWidth = width;
    Q_EMIT sidebarWidthChanged();
    m_settings.setValue(kSidebarWidthKey, width);
}

void NavigationManager::setSidebarFits(bool fits)
{
    if (m_sidebarFits == fits)
        return;
    m_sidebarFits = fits;
    Q_EMIT sidebarFitsChanged();
}

bool NavigationManager::isSectionCollapsed(SidebarSection section) const
{
    return m_sidebarLayout.collapsedSections.contains(section);
}

void NavigationManager::setSectionCollapsed(SidebarSection section, bool collapsed)
{
    SidebarLayout layout = m_sidebarLayout;
    if (collapsed)
        layout.collapsedSections.insert(section);
    else
        layout.collapsedSections.remove(section);
    setSidebarLayout(layout);
}

bool NavigationManager::isAvailable(const NavigationPage &page) const
{
    if (!m_featureManager)
        return true;
    for (Feature feature : page.requiredFeatures()) {
        if (m_featureManager->isEnabled(feature))
            return true;
    }
    return false;
}

std::optional<NavigationPage> NavigationManager::currentPage() const
{
    if (const auto pane = focusedPane())
        return pane->page;
    return std::nullopt;
}

void NavigationManager::setCurrentPage(const std::optional<NavigationPage> &page)
{
    if (!page || !isAvailable(*page))
        return;
    const auto focused = focusedPane();
    if ((!focused || focused->page.isAgent() != page->isAgent()) && m_selectedTab) {
        NavigationTab *tab = m_selectedTab;
        for (const TabPane &pane : tab->panes()) {
            if (pane.page.isAgent() == page->isAgent()) {
                focusPane(pane.id, tab);
                break;
            }
        }
    }
    showInFocusedPane(*page);
}

std::optional<NavigationPage> NavigationManager::sidebarSelectedPage() const
{
    const auto pane = focusedPane();
    if (!pane)
        return std::nullopt;
    const NavigationPage &page = pane->page;
    if (page.kind() != NavigationPage::Kind::note)
        return page;
    if (QUuid::fromString(page.recordId()).isNull())
        return std::nullopt;
    if (const auto collection = page.collection())
        return NavigationPage::items(*collection);
    if (m_dataManager) {
        if (const Note *note = m_dataManager->note(page.recordId().toLower())) {
            if (const auto listId = note->listId()) {
                List *list = m_dataManager->list(*listId);
                if (list && !list->deletedAt())
                    return NavigationPage::items(ItemCollection::list(list));
            }
        }
    }
    if (!m_featureManager || m_featureManager->isEnabled(Feature::tasks))
        return NavigationPage::items(ItemCollection::inbox());
    return NavigationPage::items(ItemCollection::notes());
}

QList<NavigationPage> NavigationManager::selectedTabPages() const
{
    QList<NavigationPage> pages;
    if (m_selectedTab) {
        for (const TabPane &pane : m_selectedTab->panes())
            pages.append(pane.page);
    }
    return pages;
}

std::optional<ItemCollection> NavigationManager::focusedItemCollection() const
{
    const auto page = currentPage();
    if (!page)
        return std::nullopt;
    const auto collection = page->collection();
    const bool notes = collection && collection->kind() == ItemCollection::Kind::notes;
    if ((page->isItems() || page->kind() == NavigationPage::Kind::note) && notes)
        return ItemCollection::notes();
    return std::nullopt;
}

void NavigationManager::markAgentChatRead(const NavigationPage &page)
{
    Agent *agent = page.agentObject();
    if (!agent || !agent->conversation())
        return;
    const auto reply = agent->latestReply();
    agent->conversation()->setLastSeenReplyId(reply ? std::optional<QUuid>(reply->id) : std::nullopt);
}

void NavigationManager::didNavigate(const std::optional<NavigationPage> &previous)
{
    const auto focused = focusedPane();
    if (!focused && !previous)
        return;
    if (focused && previous && *previous == focused->page)
        return;
    if (m_taskManager)
        m_taskManager->setSelectedTasks({});
    if (previous)
        markAgentChatRead(*previous);
    for (const NavigationPage &page : selectedTabPages())
        markAgentChatRead(page);
    if (focused) {
        if (focused->page.requiredFeatures().contains(Feature::tasks))
            setLastTaskPage(focused->page);
        recordInHistory(focused->page);
    }
}

void NavigationManager::resetAfterSignOut(const std::optional<QString> &userId)
{
    if (userId)
        return;
    const auto remembered = currentPage();
    const QList<NavigationTab *> old = m_tabs;
    setTabs({});
    setSelectedTab(nullptr);
    for (NavigationTab *tab : old)
        tab->deleteLater();
    didNavigate(remembered);
    removeStoredTabState();
}

QList<NavigationPage> NavigationManager::pages(SidebarPlacement placement) const
{
    QList<NavigationPage> result;
    const bool triage = m_featureManager && m_featureManager->isEnabled(Feature::triage);
    for (const NavigationPage &page : SidebarLayout::orderedPages(m_sidebarLayout.pageOrder)) {
        if (!isAvailable(page))
            continue;
        SidebarPlacement pagePlacement = m_sidebarLayout.placement(page);
        if (triage && page.isItems() && page.collection()->kind() == ItemCollection::Kind::inbox)
            pagePlacement = SidebarPlacement::sidebar;
        if (pagePlacement == placement)
            result.append(page);
    }
    return result;
}

QList<NavigationPage> NavigationManager::pages(const QString &matching) const
{
    if (matching.isEmpty())
        return pages(SidebarPlacement::sidebar);
    QList<NavigationPage> result;
    const QLocale locale;
    const QString needle = locale.toLower(matching);
    for (const NavigationPage &page : SidebarLayout::orderedPages(m_sidebarLayout.pageOrder)) {
        if (isAvailable(page) && locale.toLower(page.title()).contains(needle))
            result.append(page);
    }
    return result;
}

void NavigationManager::replaceUnavailablePages()
{
    QList<std::pair<NavigationTab *, QUuid>> unavailable;
    for (NavigationTab *tab : m_tabs) {
        for (const TabPane &pane : tab->panes()) {
            if (!isAvailable(pane.page))
                unavailable.append({tab, pane.id});
        }
    }
    if (unavailable.isEmpty())
        return;
    std::optional<NavigationPage> replacement;
    if (const auto sidebar = pages(SidebarPlacement::sidebar); !sidebar.isEmpty())
        replacement = sidebar.first();
    else if (m_dataManager && !m_dataManager->agents().isEmpty())
        replacement = NavigationPage::agent(m_dataManager->agents().first());
    if (!replacement)
        return;
    const auto remembered = currentPage();
    for (const auto &[tab, paneId] : unavailable) {
        const int index = tab->indexOfPane(paneId);
        if (index < 0)
            continue;
        TabPane pane = tab->panes().at(index);
        pane.page = *replacement;
        tab->replacePane(pane);
    }
    didNavigate(remembered);
    saveTabState();
}

void NavigationManager::keepPagesAvailable()
{
    if (m_featureWatch)
        disconnect(m_featureWatch);
    if (m_featureManager) {
        // Queued: the switches settle before pages are replaced.
        m_featureWatch = connect(m_featureManager, &FeatureManager::featuresChanged, this,
                                 &NavigationManager::replaceUnavailablePages, Qt::QueuedConnection);
    }
    replaceUnavailablePages();
}

void NavigationManager::showTriageInbox()
{
    WorkspaceManager *workspaces = m_dataManager ? m_dataManager->workspaceManager() : nullptr;
    if (workspaces) {
        Workspace *triage = nullptr;
        const UserProfile *profile = m_featureManager ? m_featureManager->profile() : nullptr;
        if (profile && profile->preferences().triageWorkspaceId) {
            for (Workspace *workspace : workspaces->workspaces()) {
                if (workspace->id() == *profile->preferences().triageWorkspaceId)
                    triage = workspace;
            }
        }
        if (!triage)
            triage = workspaces->personalWorkspace();
        if (triage)
            workspaces->setActiveWorkspace(triage);
    }
    setCurrentPage(NavigationPage::items(ItemCollection::inbox()));
}

QString NavigationManager::activeWorkspaceId() const
{
    if (!m_dataManager || !m_dataManager->workspaceManager())
        return {};
    const Workspace *workspace = m_dataManager->workspaceManager()->activeWorkspace();
    return workspace ? workspace->id() : QString();
}

} // namespace Vostrel
