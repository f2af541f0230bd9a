// Storing and restoring the tabs of each workspace.

#include "Vostrel/navigation/navigationmanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/store/datamanager.h"
#include "platform/settings.h"

#include <QtCore/QJsonArray>

#include <algorithm>
#include <cmath>

namespace Vostrel {

namespace {

const QString kTabPages = QStringLiteral("tabPages");
const QString kSelectedTabIndex = QStringLiteral("selectedTabIndex");
const QString kFocusedPaneIndexes = QStringLiteral("focusedPaneIndexes");
const QString kSplitFractions = QStringLiteral("splitFractions");
const QString kLastSelectedPage = QStringLiteral("lastSelectedPage");

QString keyFor(const QString &key, const QString &workspaceId)
{
    return workspaceId.isEmpty() ? key : key + u'_' + workspaceId;
}

// An array of integers; anything else (or any other element) counts as empty.
QList<int> intArray(const QJsonValue &value)
{
    QList<int> result;
    for (const QJsonValue &element : value.toArray()) {
        const double number = element.toDouble(std::nan(""));
        if (!element.isDouble() || number != std::floor(number) || std::abs(number) > 1e9)
            return {};
        result.append(int(number));
    }
    return result;
}

QList<double> doubleArray(const QJsonValue &value)
{
    QList<double> result;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isDouble())
            return {};
        result.append(element.toDouble());
    }
    return result;
}

} // namespace

const QStringList NavigationManager::tabStateKeys{kTabPages, kSelectedTabIndex, kFocusedPaneIndexes,
                                                  kSplitFractions};

void NavigationManager::saveTabState()
{
    if (m_tabs.isEmpty())
        return;
    QJsonArray pages;
    QJsonArray focused;
    QJsonArray fractions;
    for (const NavigationTab *tab : m_tabs) {
        QJsonArray ids;
        for (const TabPane &pane : tab->panes())
            ids.append(pane.page.id());
        pages.append(ids);
        focused.append(std::max(0, tab->indexOfPane(tab->focusedPaneId())));
        fractions.append(tab->splitFraction());
    }
    const int selected = m_selectedTab ? std::max<qsizetype>(0, m_tabs.indexOf(m_selectedTab.data())) : 0;
    QStringList workspaces{QString()};
    if (const QString workspaceId = activeWorkspaceId(); !workspaceId.isEmpty())
        workspaces.append(workspaceId);
    for (const QString &workspaceId : workspaces) {
        m_settings.setValue(keyFor(kTabPages, workspaceId), pages);
        m_settings.setValue(keyFor(kSelectedTabIndex, workspaceId), selected);
        m_settings.setValue(keyFor(kFocusedPaneIndexes, workspaceId), focused);
        m_settings.setValue(keyFor(kSplitFractions, workspaceId), fractions);
    }
}

void NavigationManager::restoreTabState()
{
    const QString workspaceId = activeWorkspaceId();
    const QJsonValue stored = m_settings.value(keyFor(kTabPages, workspaceId));
    // Only an array of arrays of strings counts.
    QList<QStringList> storedTabs;
    bool wellFormed = stored.isArray();
    for (const QJsonValue &tabValue : stored.toArray()) {
        if (!tabValue.isArray()) {
            wellFormed = false;
            break;
        }
        QStringList ids;
        for (const QJsonValue &id : tabValue.toArray()) {
            if (!id.isString()) {
                wellFormed = false;
                break;
            }
            ids.append(id.toString());
        }
        storedTabs.append(ids);
    }
    if (!wellFormed)
        storedTabs.clear();

    // The stored position of each tab that resolves, with its pages.
    QList<std::pair<int, QList<NavigationPage>>> resolved;
    for (int i = 0; i < storedTabs.size(); ++i) {
        QList<NavigationPage> pages;
        for (const QString &id : storedTabs.at(i).mid(0, 2)) {
            if (const auto page = storedPage(id))
                pages.append(*page);
        }
        if (!pages.isEmpty())
            resolved.append({i, pages});
    }

    const QList<NavigationTab *> old = m_tabs;
    if (resolved.isEmpty()) {
        setTabs({});
        setSelectedTab(nullptr);
        for (NavigationTab *tab : old)
            tab->deleteLater();
        List *gettingStarted = m_dataManager ? m_dataManager->gettingStartedList() : nullptr;
        setCurrentPage(gettingStarted ? NavigationPage::items(ItemCollection::list(gettingStarted))
                                      : NavigationPage::items(ItemCollection::inbox()));
        return;
    }

    const QList<int> focused = intArray(m_settings.value(keyFor(kFocusedPaneIndexes, workspaceId)));
    const QList<double> fractions = doubleArray(m_settings.value(keyFor(kSplitFractions, workspaceId)));
    QList<NavigationTab *> tabs;
    for (const auto &[position, pages] : resolved) {
        QList<TabPane> panes;
        for (const NavigationPage &page : pages)
            panes.append(TabPane::make(page));
        NavigationTab *tab = makeTab(panes.first());
        tab->setPanes(panes);
        const int focus = position < focused.size() ? focused.at(position) : 0;
        tab->setFocusedPaneId(panes.at(focus >= 0 && focus < panes.size() ? focus : 0).id);
        tab->setSplitFraction(position < fractions.size() ? fractions.at(position) : 0.5);
        tabs.append(tab);
    }
    setTabs(tabs);
    for (NavigationTab *tab : old)
        tab->deleteLater();

    const QJsonValue selectedValue = m_settings.value(keyFor(kSelectedTabIndex, workspaceId));
    const double selectedNumber = selectedValue.isDouble() ? selectedValue.toDouble() : 0;
    const qint64 selected = std::isfinite(selectedNumber) ? qint64(std::clamp(selectedNumber, -1e9, 1e9)) : 0;
    NavigationTab *selectedTab = nullptr;
    for (int i = 0; i < resolved.size(); ++i) {
        if (resolved.at(i).first == selected)
            selectedTab = tabs.at(i);
    }
    if (!selectedTab)
        selectedTab = tabs.at(std::clamp<qint64>(selected, 0, tabs.size() - 1));
    setSelectedTab(selectedTab);
    didNavigate(std::nullopt);
}

std::optional<NavigationPage> NavigationManager::storedPage(const QString &id) const
{
    if (auto page = NavigationPage::builtInPage(id))
        return page;
    if (id.startsWith(QStringLiteral("notes."))) {
        const QStringList parts = id.mid(6).split(u'@', Qt::SkipEmptyParts);
        Note *note = (!parts.isEmpty() && m_dataManager) ? m_dataManager->note(parts.first().toLower()) : nullptr;
        if (note) {
            std::optional<ItemCollection> collection;
            if (parts.size() > 1) {
                if (const auto page = storedPage(parts.at(1)); page && page->isItems())
                    collection = page->collection();
            }
            return NavigationPage::note(note, collection);
        }
    }
    if (!m_dataManager)
        return std::nullopt;
    // The ids are only cache keys here; nothing else is built from them.
    if (id.startsWith(QStringLiteral("agent."))) {
        if (Agent *agent = m_dataManager->agent(id.mid(6)))
            return NavigationPage::agent(agent);
    }
    if (id.startsWith(QStringLiteral("group."))) {
        if (AgentConversation *group = m_dataManager->group(id.mid(6)))
            return NavigationPage::group(group);
    }
    if (List *list = m_dataManager->list(id))
        return NavigationPage::items(ItemCollection::list(list));
    return std::nullopt;
}

void NavigationManager::removeStoredTabState()
{
    QStringList prefixes = tabStateKeys;
    prefixes.append(kLastSelectedPage);
    for (const QString &key : m_settings.keys()) {
        for (const QString &prefix : prefixes) {
            // The key itself or one of its per-workspace forms; a setting that merely begins
            // with the same letters ("tabPagesLayout") is someone else's.
            if (key == prefix || key.startsWith(prefix + u'_')) {
                m_settings.remove(key);
                break;
            }
        }
    }
}

} // namespace Vostrel
