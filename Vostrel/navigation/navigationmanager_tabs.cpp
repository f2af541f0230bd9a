// The tab and pane operations of the navigation manager.

#include "Vostrel/navigation/navigationmanager.h"

#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"

#include <QtCore/QSet>

namespace Vostrel {

void NavigationManager::setTabs(const QList<NavigationTab *> &tabs)
{
    m_tabs = tabs;
    Q_EMIT tabsChanged();
}

void NavigationManager::setSelectedTab(NavigationTab *tab)
{
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

NavigationTab *NavigationManager::makeTab(const TabPane &pane)
{
    return new NavigationTab(pane, this);
}

std::optional<TabPane> NavigationManager::focusedPane() const
{
    if (!m_selectedTab)
        return std::nullopt;
    const int index = m_selectedTab->focusedPaneIndex();
    if (index < 0)
        return std::nullopt;
    return m_selectedTab->panes().at(index);
}

void NavigationManager::setFocusedPane(const std::optional<TabPane> &pane)
{
    if (pane && m_selectedTab)
        m_selectedTab->replacePane(*pane);
}

bool NavigationManager::isSplit() const
{
    return m_selectedTab && m_selectedTab->panes().size() > 1;
}

bool NavigationManager::canCloseFocusedPane() const
{
    return m_tabs.size() > 1 || isSplit();
}

void NavigationManager::showInFocusedPane(const NavigationPage &page)
{
    auto pane = focusedPane();
    if (!pane) {
        openInNewTab(page, NewTabPlacement::end);
        return;
    }
    if (pane->page == page)
        return;
    const NavigationPage old = pane->page;
    pane->page = page;
    setFocusedPane(pane);
    didNavigate(old);
    saveTabState();
}

void NavigationManager::selectTab(NavigationTab *tab)
{
    if (!tab || tab->panes().isEmpty())
        return;
    focusPane(tab->panes().at(tab->focusedPaneIndex()).id, tab);
}

void NavigationManager::focusPane(const QUuid &paneId, NavigationTab *tab)
{
    if (!tab || !m_tabs.contains(tab))
        return;
    const auto remembered = currentPage();
    setSelectedTab(tab);
    if (tab->indexOfPane(paneId) >= 0)
        tab->setFocusedPaneId(paneId);
    didNavigate(remembered);
    saveTabState();
}

void NavigationManager::cycleFocus(int offset)
{
    QList<std::pair<NavigationTab *, QUuid>> pairs;
    for (NavigationTab *tab : m_tabs) {
        for (const TabPane &pane : tab->panes())
            pairs.append({tab, pane.id});
    }
    if (pairs.size() < 2)
        return;
    const auto focused = focusedPane();
    if (!focused)
        return;
    qsizetype position = -1;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (pairs.at(i).first == m_selectedTab && pairs.at(i).second == focused->id) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    const qsizetype count = pairs.size();
    const qsizetype target = ((position + offset) % count + count) % count;
    focusPane(pairs.at(target).second, pairs.at(target).first);
}

void NavigationManager::selectSidebarPage(const NavigationPage &page)
{
    const auto focused = focusedPane();
    if (focused && focused->page == page && page.isItems() && m_taskManager)
        m_taskManager->setContent(ListContent::all, *page.collection());
    pageScrollOffsets.remove(page.id());
    setCurrentPage(page);
}

void NavigationManager::recordInHistory(const NavigationPage &page)
{
    auto pane = focusedPane();
    if (!pane)
        return;
    if (!pane->history.isEmpty() && pane->historyIndex >= 0 && pane->historyIndex < pane->history.size()
        && pane->history.at(pane->historyIndex) == page)
        return;
    pane->history = pane->history.mid(0, std::max(0, pane->historyIndex + 1));
    if (const qsizetype found = pane->history.indexOf(page); found >= 0)
        pane->history.removeAt(found);
    pane->history.append(page);
    pane->historyIndex = int(pane->history.size()) - 1;
    if (pane->history.size() > TabPane::maxHistory) {
        pane->history.removeFirst();
        --pane->historyIndex;
    }
    setFocusedPane(pane);
}

void NavigationManager::goBack()
{
    auto pane = focusedPane();
    if (!pane || pane->historyIndex <= 0 || pane->historyIndex > pane->history.size())
        return;
    --pane->historyIndex;
    setFocusedPane(pane);
    showInFocusedPane(pane->history.at(pane->historyIndex));
}

void NavigationManager::goForward()
{
    auto pane = focusedPane();
    if (!pane || pane->historyIndex < 0 || pane->historyIndex >= pane->history.size() - 1)
        return;
    ++pane->historyIndex;
    setFocusedPane(pane);
    showInFocusedPane(pane->history.at(pane->historyIndex));
}

void NavigationManager::openInNewTab(const NavigationPage &page, NewTabPlacement placement)
{
    NavigationTab *tab = makeTab(TabPane::make(page));
    QList<NavigationTab *> tabs = m_tabs;
    const qsizetype selected = m_selectedTab ? tabs.indexOf(m_selectedTab.data()) : -1;
    if (placement == NewTabPlacement::afterSelected && selected >= 0)
        tabs.insert(selected + 1, tab);
    else
        tabs.append(tab);
    setTabs(tabs);
    selectTab(tab);
}

void NavigationManager::openNewTabPage(const NavigationPage &page)
{
    const NewTabPlacement placement = m_newTabPlacement.value_or(NewTabPlacement::end);
    if (placement == NewTabPlacement::split) {
        if (NavigationTab *tab = m_selectedTab) {
            detachOtherPanes(tab);
            addSplitPane(TabPane::make(page), tab, true);
        } else {
            openInNewTab(page, NewTabPlacement::end);
        }
        return;
    }
    openInNewTab(page, placement);
}

void NavigationManager::detachOtherPanes(NavigationTab *tab)
{
    if (!tab || tab->panes().isEmpty())
        return;
    const TabPane focused = tab->panes().at(tab->focusedPaneIndex());
    QList<TabPane> others;
    for (const TabPane &pane : tab->panes()) {
        if (pane.id != focused.id)
            others.append(pane);
    }
    const qsizetype position = m_tabs.indexOf(tab);
    if (others.isEmpty() || position < 0)
        return;
    tab->setPanes({focused});
    tab->setFocusedPaneId(focused.id);
    QList<NavigationTab *> tabs = m_tabs;
    qsizetype insertAt = position + 1;
    for (const TabPane &pane : others)
        tabs.insert(insertAt++, makeTab(pane));
    setTabs(tabs);
}

void NavigationManager::addSplitPane(const TabPane &pane, NavigationTab *tab, bool atEnd)
{
    if (!tab)
        return;
    const auto remembered = currentPage();
    tab->setSplitFraction(0.5);
    QList<TabPane> panes = tab->panes();
    if (atEnd)
        panes.append(pane);
    else
        panes.prepend(pane);
    tab->setPanes(panes);
    tab->setFocusedPaneId(pane.id);
    didNavigate(remembered);
    saveTabState();
}

void NavigationManager::openTabInSplitView(NavigationTab *tab)
{
    NavigationTab *selected = m_selectedTab;
    if (!selected || !tab || tab == selected || !m_tabs.contains(tab) || tab->panes().size() != 1)
        return;
    const TabPane pane = tab->panes().first();
    QList<NavigationTab *> tabs = m_tabs;
    tabs.removeAll(tab);
    setTabs(tabs);
    tab->deleteLater();
    detachOtherPanes(selected);
    addSplitPane(pane, selected, true);
}

void NavigationManager::removeFromSplitView(const TabPane &pane)
{
    NavigationTab *owner = nullptr;
    for (NavigationTab *tab : m_tabs) {
        if (tab->indexOfPane(pane.id) >= 0) {
            owner = tab;
            break;
        }
    }
    if (!owner || owner->panes().size() < 2)
        return;
    const auto remembered = currentPage();
    const TabPane removed = owner->panes().at(owner->indexOfPane(pane.id));
    QList<TabPane> panes = owner->panes();
    panes.removeIf([&](const TabPane &p) { return p.id == pane.id; });
    const bool wasFocused = owner->focusedPaneId() == pane.id;
    owner->setPanes(panes);
    if (wasFocused)
        owner->setFocusedPaneId(panes.first().id);
    QList<NavigationTab *> tabs = m_tabs;
    tabs.insert(tabs.indexOf(owner) + 1, makeTab(removed));
    setTabs(tabs);
    if (owner == m_selectedTab)
        didNavigate(remembered);
    saveTabState();
}

void NavigationManager::swapSides(NavigationTab *tab)
{
    if (!tab)
        return;
    QList<TabPane> panes = tab->panes();
    std::reverse(panes.begin(), panes.end());
    tab->setPanes(panes);
    tab->setSplitFraction(1 - tab->splitFraction());
    saveTabState();
}

void NavigationManager::closeSplitView()
{
    if (!isSplit())
        return;
    detachOtherPanes(m_selectedTab);
    saveTabState();
}

void NavigationManager::closePane(const QUuid &paneId)
{
    NavigationTab *owner = nullptr;
    for (NavigationTab *tab : m_tabs) {
        if (tab->indexOfPane(paneId) >= 0) {
            owner = tab;
            break;
        }
    }
    if (!owner)
        return;
    if (owner->panes().size() == 1) {
        closeTab(owner);
        return;
    }
    const auto remembered = currentPage();
    const bool wasFocused = owner->panes().at(owner->focusedPaneIndex()).id == paneId;
    QList<TabPane> panes = owner->panes();
    panes.removeIf([&](const TabPane &p) { return p.id == paneId; });
    owner->setPanes(panes);
    if (wasFocused) {
        owner->setFocusedPaneId(panes.first().id);
        if (owner == m_selectedTab)
            didNavigate(remembered);
    }
    saveTabState();
}

void NavigationManager::closeTab(NavigationTab *tab)
{
    if (m_tabs.size() < 2)
        return;
    const qsizetype position = m_tabs.indexOf(tab);
    if (position < 0)
        return;
    const bool wasSelected = tab == m_selectedTab;
    QList<NavigationTab *> tabs = m_tabs;
    tabs.removeAt(position);
    setTabs(tabs);
    tab->deleteLater();
    if (!wasSelected) {
        saveTabState();
        return;
    }
    selectTab(m_tabs.at(std::min(position, m_tabs.size() - 1)));
}

void NavigationManager::reorderTabs(const QList<NavigationTab *> &order)
{
    if (order.size() != m_tabs.size())
        return;
    QSet<QUuid> current;
    QSet<QUuid> proposed;
    for (const NavigationTab *tab : m_tabs)
        current.insert(tab->id());
    for (const NavigationTab *tab : order) {
        if (!tab)
            return;
        proposed.insert(tab->id());
    }
    if (current != proposed)
        return;
    // Only the current tab objects may stay: the ids match, so map each back to its own.
    QList<NavigationTab *> reordered;
    for (const NavigationTab *wanted : order) {
        for (NavigationTab *tab : m_tabs) {
            if (tab->id() == wanted->id()) {
                reordered.append(tab);
                break;
            }
        }
    }
    setTabs(reordered);
    saveTabState();
}

void NavigationManager::moveSelectedTab(int offset)
{
    const qsizetype position = m_selectedTab ? m_tabs.indexOf(m_selectedTab.data()) : -1;
    if (position < 0)
        return;
    const qsizetype target = position + offset;
    if (target < 0 || target >= m_tabs.size())
        return;
    QList<NavigationTab *> tabs = m_tabs;
    tabs.swapItemsAt(position, target);
    setTabs(tabs);
    saveTabState();
}

} // namespace Vostrel
