#include "navigationfixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRandomGenerator>

using namespace Vostrel;

// Every setting these managers keep comes back with its type after a restart.
TEST_F(NavigationTest, EverySettingKeepsItsTypeAcrossARestart)
{
    List *list = addList(QStringLiteral("L"));
    SidebarLayout layout;
    layout.placements.insert(QStringLiteral("agenda"), SidebarPlacement::more);
    layout.pageOrder = {QStringLiteral("inbox")};
    layout.collapsedSections.insert(SidebarSection::lists);
    navigation->setSidebarLayout(layout);
    navigation->setShowSidebar(false);
    navigation->setSidebarWidth(260.5);
    navigation->setCurrentPage(page("today"));
    navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::split);
    navigation->openNewTabPage(NavigationPage::items(ItemCollection::list(list)));
    navigation->selectedTab()->setSplitFraction(0.25);
    navigation->saveTabState();
    tasks->setShowEventInItemCollectionView(false);
    ItemCollectionDisplay display;
    display.sort = TaskSort::priority;
    display.filter.priority = Priority::important;
    tasks->setCollectionDisplay(display, ItemCollection::list(list));

    const QStringList keys = settings->keys();
    makeManagers(); // reads the file afresh
    EXPECT_EQ(settings->keys(), keys);
    EXPECT_TRUE(settings->value(u"sidebarLayout"_qs).isObject());
    EXPECT_TRUE(settings->value(u"showSidebar"_qs).isBool());
    EXPECT_TRUE(settings->value(u"sidebarWidth"_qs).isDouble());
    EXPECT_TRUE(settings->value(u"showEventInItemCollectionView"_qs).isBool());
    for (const QString &suffix : QStringList{QString(), u"_" + workspaceId}) {
        EXPECT_EQ(settings->value(u"tabPages" + suffix), (QJsonArray{QJsonArray{"today", "L"}}));
        const QJsonValue selected = settings->value(u"selectedTabIndex" + suffix);
        EXPECT_TRUE(selected.isDouble() && selected.toInteger(-1) == 0);
        EXPECT_EQ(settings->value(u"focusedPaneIndexes" + suffix), (QJsonArray{1}));
        EXPECT_EQ(settings->value(u"splitFractions" + suffix), (QJsonArray{0.25}));
    }

    EXPECT_EQ(navigation->sidebarLayout(), layout);
    EXPECT_FALSE(navigation->showSidebar());
    EXPECT_DOUBLE_EQ(navigation->sidebarWidth(), 260.5);
    EXPECT_FALSE(tasks->showEventInItemCollectionView());
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::list(list)), display);
    navigation->restoreTabState();
    ASSERT_EQ(navigation->tabs().size(), 1);
    EXPECT_EQ(navigation->currentPage(), NavigationPage::items(ItemCollection::list(list)));
    EXPECT_DOUBLE_EQ(navigation->selectedTab()->splitFraction(), 0.25);
}

// Random tab work with restarts, lists deleted under the stored state and foreign settings
// written in between: after each restart the tabs that still resolve are back, in order, and
// nothing that is not tab state was touched.
TEST_F(NavigationTest, SeededSoakOfTabStateAcrossRestarts)
{
    QRandomGenerator random(20261217);
    QList<List *> lists;
    for (int i = 0; i < 6; ++i)
        lists.append(addList(QStringLiteral("L%1").arg(i)));
    const QList<NavigationPage> builtIn = NavigationPage::builtInPages();
    const auto anyPage = [&] {
        if (random.bounded(3) == 0 && !lists.isEmpty())
            return NavigationPage::items(ItemCollection::list(lists.at(random.bounded(int(lists.size())))));
        return builtIn.at(random.bounded(int(builtIn.size())));
    };
    settings->setValue(QStringLiteral("tabPagesForeign"), QJsonArray{1, 2});
    for (int step = 0; step < 120; ++step) {
        switch (random.bounded(9)) {
        case 0: navigation->setCurrentPage(anyPage()); break;
        case 1: navigation->openInNewTab(anyPage(), NavigationManager::NewTabPlacement::afterSelected); break;
        case 2:
            navigation->setNewTabPlacement(NavigationManager::NewTabPlacement::split);
            navigation->openNewTabPage(anyPage());
            break;
        case 3:
            if (!navigation->tabs().isEmpty())
                navigation->closeTab(navigation->tabs().at(random.bounded(int(navigation->tabs().size()))));
            break;
        case 4: navigation->cycleFocus(random.bounded(2) ? 1 : -1); break;
        case 5: navigation->goBack(); break;
        case 6:
            if (navigation->selectedTab())
                navigation->swapSides(navigation->selectedTab());
            break;
        case 7: {
            // A list deleted elsewhere: its panes are dropped at the next restart.
            if (lists.size() > 1 && random.bounded(4) == 0) {
                List *gone = lists.takeAt(random.bounded(int(lists.size())));
                data.takeList(gone->id()).reset();
            }
            break;
        }
        case 8: {
            QStringList expected;
            for (const NavigationTab *tab : navigation->tabs()) {
                QStringList panes;
                for (const TabPane &pane : tab->panes()) {
                    if (navigation->storedPage(pane.page.id()))
                        panes.append(pane.page.id());
                }
                if (!panes.isEmpty())
                    expected.append(panes.join(u'|'));
            }
            makeManagers();
            navigation->restoreTabState();
            if (expected.isEmpty())
                expected = QStringList{"inbox"};
            ASSERT_EQ(shownIds(), expected) << "step " << step;
            ASSERT_EQ(settings->value(QStringLiteral("tabPagesForeign")), (QJsonArray{1, 2}));
            break;
        }
        }
    }
}
