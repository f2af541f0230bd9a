#include "navigationfixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>
#include <QtTest/QSignalSpy>

using namespace Vostrel;

namespace {

QStringList historyIds(const TabPane &pane)
{
    QStringList ids;
    for (const NavigationPage &page : pane.history)
        ids.append(page.id());
    return ids;
}

} // namespace

TEST_F(NavigationTest, HistoryKeepsTenPagesWithoutRepeatsAndDropsForwardEntries)
{
    auto lists = QList<List *>();
    for (int i = 0; i < 11; ++i)
        lists.append(addList(QStringLiteral("L%1").arg(i)));
    for (List *list : lists)
        navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(list)));
    ASSERT_EQ(navigation->tabs().size(), 1);
    EXPECT_EQ(navigation->focusedPane()->history.size(), 10);
    EXPECT_EQ(navigation->focusedPane()->historyIndex, 9);
    EXPECT_EQ(historyIds(*navigation->focusedPane()).first(), u"L1");

    makeManagers();
    for (const char *id : {"today", "inbox", "agenda", "today"})
        navigation->setCurrentPage(page(id));
    EXPECT_EQ(historyIds(*navigation->focusedPane()), (QStringList{"inbox", "agenda", "today"}));

    navigation->goBack();
    navigation->goBack();
    EXPECT_EQ(navigation->currentPage(), page("inbox"));
    navigation->goBack(); // at the first entry
    EXPECT_EQ(navigation->currentPage(), page("inbox"));
    EXPECT_EQ(historyIds(*navigation->focusedPane()), (QStringList{"inbox", "agenda", "today"}));
    navigation->setCurrentPage(page("completed"));
    EXPECT_EQ(historyIds(*navigation->focusedPane()), (QStringList{"inbox", "completed"}));
    navigation->goForward(); // at the last entry
    EXPECT_EQ(navigation->currentPage(), page("completed"));
}

TEST_F(NavigationTest, CurrentPageFollowsTheFeatureSwitches)
{
    navigation->setCurrentPage(page("today"));
    disable({Feature::calendar});
    navigation->setCurrentPage(page("calendar"));
    EXPECT_EQ(navigation->currentPage(), page("today"));
    navigation->setFeatureManager(nullptr);
    navigation->setCurrentPage(page("calendar"));
    EXPECT_EQ(navigation->currentPage(), page("calendar"));

    // Turning notes off replaces note pages and the Notes page, but a list page stays.
    navigation->setFeatureManager(&features);
    List *list = addList(QStringLiteral("L"));
    navigation->openInNewTab(page("notes"), NavigationManager::NewTabPlacement::end);
    navigation->openInNewTab(NavigationPage::items(ItemCollection::list(list)), NavigationManager::NewTabPlacement::end);
    disable({Feature::notes});
    navigation->replaceUnavailablePages();
    EXPECT_EQ(shownIds(), (QStringList{"calendar", "all", "L"}));
}

TEST_F(NavigationTest, SettingThePageAlreadyShownChangesNothing)
{
    navigation->setCurrentPage(page("inbox"));
    Task *task = data.addTask(std::make_unique<Task>());
    tasks->setSelectedTasks({task});
    QSignalSpy tabs(navigation.get(), &NavigationManager::tabsChanged);
    navigation->setCurrentPage(page("inbox"));
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(tasks->selectedTasks().size(), 1);
    navigation->setCurrentPage(page("notes"));
    EXPECT_TRUE(tasks->selectedTasks().isEmpty());
    EXPECT_EQ(navigation->lastTaskPage(), page("inbox"));
}

TEST_F(NavigationTest, TabsSplitCloseAndCycle)
{
    navigation->setCurrentPage(page("today"));
    navigation->openInNewTab(page("inbox"), NavigationManager::NewTabPlacement::end);
    navigation->openInNewTab(page("agenda"), NavigationManager::NewTabPlacement::end);
    navigation->selectTab(navigation->tabs().at(1));
    navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::afterSelected);
    navigation->openNewTabPage(page("notes"));
    EXPECT_EQ(shownIds(), (QStringList{"today", "inbox", "notes", "agenda"}));

    // Split twice: the unfocused pane moves into its own tab right after.
    navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::split);
    navigation->openNewTabPage(page("completed"));
    navigation->focusPane(navigation->selectedTab()->panes().first().id, navigation->selectedTab());
    navigation->openNewTabPage(page("calendar"));
    EXPECT_EQ(shownIds(), (QStringList{"today", "inbox", "notes|calendar", "completed", "agenda"}));
    EXPECT_EQ(navigation->currentPage(), page("calendar"));
    EXPECT_DOUBLE_EQ(navigation->selectedTab()->splitFraction(), 0.5);

    navigation->selectedTab()->setSplitFraction(0.3);
    navigation->swapSides(navigation->selectedTab());
    EXPECT_EQ(shownIds().at(2), u"calendar|notes");
    EXPECT_DOUBLE_EQ(navigation->selectedTab()->splitFraction(), 0.7);

    navigation->closePane(navigation->focusedPane()->id);
    EXPECT_EQ(shownIds().at(2), u"notes");
    EXPECT_EQ(navigation->currentPage(), page("notes"));

    // Closing the selected second of five selects the one that took its place.
    navigation->selectTab(navigation->tabs().at(1));
    navigation->closeTab(navigation->selectedTab());
    EXPECT_EQ(navigation->currentPage(), page("notes"));
    navigation->selectTab(navigation->tabs().last());
    navigation->cycleFocus(1);
    EXPECT_EQ(navigation->currentPage(), page("today"));
    navigation->moveSelectedTab(-1);
    EXPECT_EQ(shownIds().first(), u"today");

    QList<NavigationTab *> order = navigation->tabs();
    order.removeLast();
    order.prepend(order.last());
    navigation->reorderTabs(order);
    EXPECT_EQ(shownIds().first(), u"today");
}

TEST_F(NavigationTest, RestoresStoredTabsDroppingWhatIsGone)
{
    List *a = addList(QStringLiteral("A"));
    List *c = addList(QStringLiteral("C"));
    List *d = addList(QStringLiteral("D"));
    Q_UNUSED(a);
    Q_UNUSED(c);
    Q_UNUSED(d);
    const QString key = QStringLiteral("_") + workspaceId;
    settings->setValue(u"tabPages" + key, QJsonArray{QJsonArray{"A"}, QJsonArray{"gone"}, QJsonArray{"C", "D", "today"}});
    settings->setValue(u"focusedPaneIndexes" + key, QJsonArray{0, 0, 1});
    settings->setValue(u"splitFractions" + key, QJsonArray{0.5, 0.5, 0.3});

    const QList<std::pair<int, QString>> selections{{1, "C|D"}, {7, "C|D"}, {-3, "A"}, {0, "A"}};
    for (const auto &[selected, expected] : selections) {
        settings->setValue(u"selectedTabIndex" + key, selected);
        navigation->restoreTabState();
        EXPECT_EQ(shownIds(), (QStringList{"A", "C|D"}));
        EXPECT_EQ(shownIds().at(navigation->tabs().indexOf(navigation->selectedTab())), expected) << selected;
    }
    EXPECT_EQ(navigation->tabs().at(1)->focusedPaneIndex(), 1);
    EXPECT_DOUBLE_EQ(navigation->tabs().at(1)->splitFraction(), 0.3);

    // A number where a page id belongs: nothing counts as stored, the default page opens.
    settings->setValue(u"tabPages" + key, QJsonArray{QJsonArray{"A"}, QJsonArray{1}});
    navigation->restoreTabState();
    EXPECT_EQ(shownIds(), QStringList{"inbox"});
    EXPECT_EQ(settings->value(u"tabPages" + key).toArray(), (QJsonArray{QJsonArray{"inbox"}}));
}

TEST_F(NavigationTest, StoredNotePagesFindTheirNoteAndCollection)
{
    Note *note = addNote();
    const QString upper = note->id().toUpper();
    const QList<std::pair<QString, std::optional<ItemCollection>>> cases{
        {"notes." + note->id() + "@today", ItemCollection::scheduled(DateScope::today)},
        {"notes." + upper, std::nullopt},
        {"notes." + note->id() + "@deleted-list", std::nullopt},
    };
    for (const auto &[id, collection] : cases) {
        const auto restored = navigation->storedPage(id);
        ASSERT_TRUE(restored) << id.toStdString();
        EXPECT_EQ(*restored, NavigationPage::note(note, collection)) << id.toStdString();
    }
    EXPECT_FALSE(navigation->storedPage(QStringLiteral("agent.nobody")));
    EXPECT_FALSE(navigation->storedPage(QStringLiteral("notes.")));
}

TEST_F(NavigationTest, WithoutAWorkspaceOnlyTheSharedKeysAreUsed)
{
    workspaces.setWorkspaces({});
    navigation->setCurrentPage(page("agenda"));
    QStringList keys = settings->keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"focusedPaneIndexes", "selectedTabIndex", "splitFractions", "tabPages"}))
        << keys.join(u',').toStdString();
}

// Removing the tab state used to take every setting that merely began with the same letters.
TEST_F(NavigationTest, RemovingStoredTabStateTakesOnlyItsOwnKeys)
{
    navigation->setCurrentPage(page("agenda"));
    settings->setValue(QStringLiteral("lastSelectedPage_w9"), QStringLiteral("x"));
    settings->setValue(QStringLiteral("tabPagesLayout"), true);
    settings->setValue(QStringLiteral("splitFractionsDefault"), 0.5);
    ASSERT_TRUE(settings->contains(QStringLiteral("tabPages_w1")));

    navigation->resetAfterSignOut(std::nullopt);
    EXPECT_TRUE(navigation->tabs().isEmpty());
    QStringList keys = settings->keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"splitFractionsDefault", "tabPagesLayout"}));
}

TEST_F(NavigationTest, NothingStoredOpensGettingStartedElseInbox)
{
    navigation->restoreTabState();
    EXPECT_EQ(shownIds(), QStringList{"inbox"});
    addList(QStringLiteral("GS"), QStringLiteral("Getting Started"));
    makeManagers();
    settings->remove(QStringLiteral("tabPages_w1"));
    navigation->restoreTabState();
    EXPECT_EQ(shownIds(), QStringList{"GS"});
}

TEST_F(NavigationTest, SidebarWidthIsKeptInASaneRange)
{
    const QList<std::pair<double, double>> cases{
        {0, NavigationManager::defaultSidebarWidth},
        {-40, NavigationManager::defaultSidebarWidth},
        {12, NavigationManager::minimumSidebarWidth},
        {300, 300},
        {1e9, 0}, // the widest screen
    };
    for (const auto &[stored, expected] : cases) {
        settings->setValue(QStringLiteral("sidebarWidth"), stored);
        makeManagers();
        if (expected > 0)
            EXPECT_DOUBLE_EQ(navigation->sidebarWidth(), expected) << stored;
        else
            EXPECT_LT(navigation->sidebarWidth(), 100000) << stored;
    }
}

TEST_F(NavigationTest, LinksOpenPagesNewTasksAndRecordsByCacheKeyOnly)
{
    List *list = addList(QStringLiteral("list-1"));
    navigation->openURL(QUrl(QStringLiteral("vostrel://page/calendar")));
    EXPECT_EQ(navigation->currentPage(), page("calendar"));
    navigation->openURL(QUrl(QStringLiteral("vostrel://page/list-1")));
    EXPECT_EQ(navigation->currentPage(), page("calendar"));
    navigation->openURL(QUrl(QStringLiteral("vostrel://list/list-1")));
    EXPECT_EQ(navigation->currentPage(), NavigationPage::items(ItemCollection::list(list)));

    navigation->openURL(QUrl(QStringLiteral("vostrel://new/list-1")));
    ASSERT_TRUE(tasks->taskModalMode());
    const auto &create = std::get<TaskModalMode::Create>(tasks->taskModalMode()->value);
    EXPECT_EQ(create.defaultList, list);
    EXPECT_FALSE(create.defaultDate);

    tasks->setTaskModalMode(std::nullopt);
    navigation->openURL(QUrl(QStringLiteral("vostrel://new/today")));
    ASSERT_TRUE(tasks->taskModalMode());
    EXPECT_TRUE(std::get<TaskModalMode::Create>(tasks->taskModalMode()->value).defaultDate);

    tasks->setTaskModalMode(std::nullopt);
    navigation->openURL(QUrl(QStringLiteral("vostrel://new/calendar")));
    EXPECT_FALSE(tasks->taskModalMode());

    navigation->openURL(QUrl(QStringLiteral("vostrel://focus/anything/at/all")));
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::focus());

    // Hostile ids are only ever cache keys: they find nothing and change nothing.
    const auto before = navigation->currentPage();
    for (const char *link : {"vostrel://list/..%2F..%2Fsettings.json", "vostrel://list/x'%20OR%201=1--",
                             "vostrel://task/%00", "vostrel://elsewhere/list-1", "vostrel:///list-1",
                             "https://page/calendar"}) {
        navigation->openURL(QUrl(QString::fromLatin1(link)));
        EXPECT_EQ(navigation->currentPage(), before) << link;
    }
    navigation->openURL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("not-a-uuid/text.vostrelnote"))));
    EXPECT_EQ(navigation->currentPage(), before);

    Note *note = addNote(QStringLiteral("list-1"));
    navigation->openURL(QUrl::fromLocalFile(folder.filePath(note->id().toUpper() + QStringLiteral("/n.vostrelnote"))));
    EXPECT_EQ(navigation->currentPage(), NavigationPage::note(note));
    EXPECT_EQ(navigation->sidebarSelectedPage(), NavigationPage::items(ItemCollection::list(list)));
}

TEST_F(NavigationTest, OpeningATaskKeepsThePageAndEditsIt)
{
    navigation->setCurrentPage(page("today"));
    auto owned = std::make_unique<Task>();
    owned->setAutoSaveEnabled(false);
    Task *task = data.addTask(std::move(owned));
    navigation->openRecord(MentionKind::task, task->id());
    EXPECT_EQ(navigation->currentPage(), page("today"));
    EXPECT_EQ(tasks->selectedTasks(), QSet<Task *>{task});
    ASSERT_TRUE(tasks->taskModalMode());
    EXPECT_EQ(std::get<TaskModalMode::Edit>(tasks->taskModalMode()->value).task, task);
    navigation->openRecord(MentionKind::task, task->id().toUpper());
    EXPECT_EQ(tasks->selectedTasks(), QSet<Task *>{task});

    disable({Feature::tasks});
    navigation->setCurrentPage(page("notes"));
    tasks->setTaskModalMode(std::nullopt);
    navigation->createItemForCurrentPage();
    EXPECT_FALSE(tasks->taskModalMode());
}

TEST_F(NavigationTest, AgentPagesKeepToTheirPaneAndLeavingMarksTheChatRead)
{
    Agent *first = data.addAgent(std::make_unique<Agent>(QStringLiteral("a1")));
    Agent *second = data.addAgent(std::make_unique<Agent>(QStringLiteral("a2")));
    AgentMessage reply;
    reply.role = AgentMessage::Role::assistant;
    first->conversation()->setMessages({reply});
    List *list = addList(QStringLiteral("L"));

    navigation->setCurrentPage(NavigationPage::agent(first));
    navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::split);
    navigation->openNewTabPage(NavigationPage::items(ItemCollection::list(list)));
    navigation->setCurrentPage(NavigationPage::agent(second));
    EXPECT_EQ(shownIds(), QStringList{"agent.a2|L"});
    EXPECT_EQ(first->conversation()->lastSeenReplyId(), reply.id);
    EXPECT_FALSE(second->conversation()->lastSeenReplyId());

    // A page that is no agent chat goes to the other pane.
    navigation->setCurrentPage(page("today"));
    EXPECT_EQ(shownIds(), QStringList{"agent.a2|today"});
    disable({Feature::agents});
    navigation->openRecord(MentionKind::agent, QStringLiteral("a1"));
    EXPECT_EQ(navigation->currentPage(), page("today"));
}

TEST_F(NavigationTest, SidebarPagesByPlacementAndSearch)
{
    SidebarLayout layout;
    layout.placements.insert(QStringLiteral("today"), SidebarPlacement::sidebar);
    layout.placements.insert(QStringLiteral("agenda"), SidebarPlacement::more);
    navigation->setSidebarLayout(layout);
    const auto idsOf = [](const QList<NavigationPage> &pages) {
        QStringList ids;
        for (const NavigationPage &page : pages)
            ids.append(page.id());
        return ids;
    };
    EXPECT_EQ(idsOf(navigation->pages(SidebarPlacement::sidebar)), (QStringList{"today", "all", "notes", "calendar", "analytics"}));
    EXPECT_EQ(idsOf(navigation->pages(SidebarPlacement::more)), QStringList{"agenda"});
    EXPECT_EQ(idsOf(navigation->pages(QString())), idsOf(navigation->pages(SidebarPlacement::sidebar)));
    EXPECT_EQ(idsOf(navigation->pages(QStringLiteral("GEND"))), QStringList{"agenda"});
    EXPECT_EQ(idsOf(navigation->pages(QStringLiteral("comp"))), QStringList{"completed"});

    UserPreferences triage = profile.preferences();
    triage.triageEnabled = true;
    profile.setPreferences(triage);
    EXPECT_TRUE(idsOf(navigation->pages(SidebarPlacement::sidebar)).contains(u"inbox"));
    disable({Feature::timeTracking});
    EXPECT_FALSE(idsOf(navigation->pages(SidebarPlacement::sidebar)).contains(u"analytics"));

    navigation->setSectionCollapsed(SidebarSection::agents, true);
    makeManagers();
    EXPECT_TRUE(navigation->isSectionCollapsed(SidebarSection::agents));
}
