#pragma once

#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/navigation/sidebarlayout.h"
#include "Vostrel/navigation/tabpane.h"
#include "Vostrel/records/mention.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <optional>

class QUrl;

namespace Platform {
class Settings;
}

namespace Vostrel {

class AnalyticsManager;
class CalendarManager;
class DataManager;
class FeatureManager;
class NotesManager;
class NavigationTab;
class TaskManager;

// What the main window shows: window tabs of one or two panes with a history each, the
// selected tab, the sidebar's layout, visibility and width, and the last task page. Every
// navigation goes through setCurrentPage, which refuses pages whose features are all off.
// Tab state is stored per workspace in the settings. Main thread only.
class NavigationManager : public QObject
{
    Q_OBJECT
public:
    enum class NewTabPlacement { end, afterSelected, split };

    static constexpr double defaultSidebarWidth = 230;
    static constexpr double minimumSidebarWidth = 180;
    // Tab-state keys; each is also stored with "_" and the workspace id appended.
    static const QStringList tabStateKeys;

    // Reads "sidebarLayout", "showSidebar" and "sidebarWidth" from `settings` (kept by
    // reference; it must outlive the manager).
    explicit NavigationManager(Platform::Settings &settings, QObject *parent = nullptr);
    ~NavigationManager() override;

    // --- managers (weak)
    TaskManager *taskManager() const;
    void setTaskManager(TaskManager *manager);
    DataManager *dataManager() const;
    void setDataManager(DataManager *manager);
    FeatureManager *featureManager() const;
    void setFeatureManager(FeatureManager *manager);
    NotesManager *notesManager() const;
    void setNotesManager(NotesManager *manager);
    // What the new-item command uses on the calendar and analytics pages when not given.
    void setCalendarManager(CalendarManager *manager);
    void setAnalyticsManager(AnalyticsManager *manager);

    // --- plain state
    const std::optional<PresentedSheet> &presentedSheet() const { return m_presentedSheet; }
    void setPresentedSheet(const std::optional<PresentedSheet> &sheet);
    bool isDraggingTab() const { return m_isDraggingTab; }
    void setIsDraggingTab(bool dragging);
    const std::optional<NavigationPage> &draggedNavigationPage() const { return m_draggedPage; }
    void setDraggedNavigationPage(const std::optional<NavigationPage> &page);
    std::optional<NewTabPlacement> newTabPlacement() const { return m_newTabPlacement; }
    void setNewTabPlacement(std::optional<NewTabPlacement> placement);
    bool hasNewTabPlacement() const { return m_newTabPlacement.has_value(); }
    // Writing false clears the placement; writing true does nothing.
    void setHasNewTabPlacement(bool has);
    bool isSidebarMorePresented() const { return m_isSidebarMorePresented; }
    void setIsSidebarMorePresented(bool presented);
    // Saved scroll offsets per page id; not observed.
    QHash<QString, QPointF> pageScrollOffsets;
    const NavigationPage &lastTaskPage() const { return m_lastTaskPage; }
    void setLastTaskPage(const NavigationPage &page);

    // --- sidebar (persisted)
    const SidebarLayout &sidebarLayout() const { return m_sidebarLayout; }
    // Always notifies and stores.
    void setSidebarLayout(const SidebarLayout &layout);
    bool showSidebar() const { return m_showSidebar; }
    // Stores on every call; notifies on a change.
    void setShowSidebar(bool show);
    void toggleSidebar();
    double sidebarWidth() const { return m_sidebarWidth; }
    // Kept between the minimum and the widest screen; stores a changed value.
    void setSidebarWidth(double width);
    bool sidebarFits() const { return m_sidebarFits; }
    void setSidebarFits(bool fits);
    bool isSectionCollapsed(SidebarSection section) const;
    void setSectionCollapsed(SidebarSection section, bool collapsed);

    // --- pages
    bool isAvailable(const NavigationPage &page) const;
    // The page of the focused pane.
    std::optional<NavigationPage> currentPage() const;
    // Navigates the focused pane (see the class comment); none and unavailable pages do
    // nothing.
    void setCurrentPage(const std::optional<NavigationPage> &page);
    std::optional<NavigationPage> sidebarSelectedPage() const;
    QList<NavigationPage> selectedTabPages() const;
    // Notes when the focused pane shows the Notes page or a note opened from it.
    std::optional<ItemCollection> focusedItemCollection() const;
    // Bookkeeping after the focused page may have changed (selection, agent chats read,
    // last task page, history).
    void didNavigate(const std::optional<NavigationPage> &previous);
    // Signed out (no user id): empties the tabs and removes every stored tab state.
    void resetAfterSignOut(const std::optional<QString> &userId);
    QList<NavigationPage> pages(SidebarPlacement placement) const;
    QList<NavigationPage> pages(const QString &matching) const;
    void replaceUnavailablePages();
    // Follows the feature switches from now on, and replaces unavailable pages once.
    void keepPagesAvailable();
    void showTriageInbox();

    // --- tabs and panes
    const QList<NavigationTab *> &tabs() const { return m_tabs; }
    NavigationTab *selectedTab() const { return m_selectedTab.data(); }
    std::optional<TabPane> focusedPane() const;
    void setFocusedPane(const std::optional<TabPane> &pane);
    bool isSplit() const;
    bool canCloseFocusedPane() const;
    void showInFocusedPane(const NavigationPage &page);
    void selectTab(NavigationTab *tab);
    void focusPane(const QUuid &paneId, NavigationTab *tab);
    void cycleFocus(int offset);
    void selectSidebarPage(const NavigationPage &page);
    void recordInHistory(const NavigationPage &page);
    void goBack();
    void goForward();
    // `placement` is end or afterSelected.
    void openInNewTab(const NavigationPage &page, NewTabPlacement placement);
    void openNewTabPage(const NavigationPage &page);
    void detachOtherPanes(NavigationTab *tab);
    void addSplitPane(const TabPane &pane, NavigationTab *tab, bool atEnd);
    void openTabInSplitView(NavigationTab *tab);
    void removeFromSplitView(const TabPane &pane);
    void swapSides(NavigationTab *tab);
    void closeSplitView();
    void closePane(const QUuid &paneId);
    void closeTab(NavigationTab *tab);
    void reorderTabs(const QList<NavigationTab *> &order);
    void moveSelectedTab(int offset);

    // --- tab state
    void saveTabState();
    void restoreTabState();
    std::optional<NavigationPage> storedPage(const QString &id) const;
    // Removes "tabPages", "selectedTabIndex", "focusedPaneIndexes", "splitFractions" and
    // "lastSelectedPage", each also in its "_<workspace id>" forms; no other key.
    void removeStoredTabState();

    // --- records and links
    // Ids are only looked up in the caches.
    void openRecord(MentionKind kind, const QString &id);
    void openNote(const QUuid &noteId);
    // The new-item command: a note, an event, a focus segment or a task, by the focused page.
    void createItemForCurrentPage(CalendarManager *calendar, AnalyticsManager *analytics);
    void createItemForCurrentPage();
    // A note package file or a "vostrel:" link; anything else is ignored.
    void openURL(const QUrl &url);
    void openNewTaskFromLink(const QString &id);

Q_SIGNALS:
    void managersChanged();
    void presentedSheetChanged();
    void isDraggingTabChanged();
    void draggedNavigationPageChanged();
    void newTabPlacementChanged();
    void isSidebarMorePresentedChanged();
    void lastTaskPageChanged();
    void sidebarLayoutChanged();
    void showSidebarChanged();
    void sidebarWidthChanged();
    void sidebarFitsChanged();
    void tabsChanged();
    void selectedTabChanged();

private:
    void setTabs(const QList<NavigationTab *> &tabs);
    void setSelectedTab(NavigationTab *tab);
    NavigationTab *makeTab(const TabPane &pane);
    void storeSidebarLayout();
    QString activeWorkspaceId() const;
    void markAgentChatRead(const NavigationPage &page);

    Platform::Settings &m_settings;
    QPointer<TaskManager> m_taskManager;
    QPointer<DataManager> m_dataManager;
    QPointer<FeatureManager> m_featureManager;
    QPointer<NotesManager> m_notesManager;
    QPointer<CalendarManager> m_calendarManager;
    QPointer<AnalyticsManager> m_analyticsManager;
    std::optional<PresentedSheet> m_presentedSheet;
    QList<NavigationTab *> m_tabs;
    QPointer<NavigationTab> m_selectedTab;
    bool m_isDraggingTab = false;
    std::optional<NavigationPage> m_draggedPage;
    std::optional<NewTabPlacement> m_newTabPlacement;
    bool m_isSidebarMorePresented = false;
    NavigationPage m_lastTaskPage;
    SidebarLayout m_sidebarLayout;
    bool m_showSidebar = true;
    double m_sidebarWidth = defaultSidebarWidth;
    bool m_sidebarFits = true;
    QMetaObject::Connection m_featureWatch;
};

} // namespace Vostrel
