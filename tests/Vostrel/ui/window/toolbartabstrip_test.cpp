#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/ui/window/toolbarnewtabpopover.h"
#include "Vostrel/ui/window/toolbartabstrip.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include "Vostrel/navigation/navigationtab.h"
#include "support/expectsoon.h"

using namespace Vostrel;

namespace {

class ToolbarTabStripTest : public NavigationTest
{
protected:
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, strip->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
    }

    void SetUp() override
    {
        NavigationTest::SetUp();
        navigation->openInNewTab(page("calendar"), NavigationManager::NewTabPlacement::end);
        navigation->openInNewTab(page("all"), NavigationManager::NewTabPlacement::end);
        navigation->openInNewTab(page("analytics"), NavigationManager::NewTabPlacement::end);
        strip = std::make_unique<ToolbarTabStrip>(navigation.get());
        strip->resize(strip->sizeHint().width() + 40, strip->sizeHint().height());
        strip->show();
        QApplication::processEvents();
    }

    std::unique_ptr<ToolbarTabStrip> strip;
};

TEST_F(ToolbarTabStripTest, ClickSelectsATabAndDraggingPastANeighbourReordersThem)
{
    QList<QRectF> rects = strip->tabRects();
    ASSERT_EQ(rects.size(), 3);
    send(QEvent::MouseButtonPress, rects.at(0).center() - QPointF(20, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, rects.at(0).center() - QPointF(20, 0), Qt::NoButton);
    EXPECT_EQ(navigation->selectedTab(), navigation->tabs().at(0));
    EXPECT_EQ(shownIds(), (QStringList{u"calendar"_qs, u"all"_qs, u"analytics"_qs}));

    // Dragging the first tab by less than its neighbour changes nothing; past it, it swaps.
    const QPointF start = rects.at(0).center();
    const double neighbour = rects.at(1).width() + 5;
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(neighbour - 1, 0), Qt::LeftButton);
    EXPECT_TRUE(navigation->isDraggingTab());
    EXPECT_EQ(strip->dragState().targetIndex(), 0);
    send(QEvent::MouseMove, start + QPointF(neighbour + 1, 0), Qt::LeftButton);
    EXPECT_EQ(strip->dragState().targetIndex(), 1);
    send(QEvent::MouseButtonRelease, start + QPointF(neighbour + 1, 0), Qt::NoButton);
    EXPECT_FALSE(navigation->isDraggingTab());
    EXPECT_EQ(shownIds(), (QStringList{u"all"_qs, u"calendar"_qs, u"analytics"_qs}));

    // A closed tab's width is forgotten.
    navigation->closeTab(navigation->tabs().at(2));
    EXPECT_EQ(strip->dragState().measuredCount(), 2);
}

TEST_F(ToolbarTabStripTest, TheFocusedSegmentOpensAPagePickerThatReplacesItsPage)
{
    List *list = addList(QStringLiteral("L"), QStringLiteral("Groceries"));
    NavigationTab *first = navigation->tabs().at(0);
    const QPointF at = strip->tabRects().at(0).center() - QPointF(20, 0);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(navigation->selectedTab(), first);
    QApplication::processEvents();
    EXPECT_FALSE(strip->pagePicker()) << "the first click only selects";

    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_SOON(strip->pagePicker());
    ToolbarNewTabPopover *picker = strip->pagePicker();
    // The same picker as the new-tab button's: lists are offered too.
    const NavigationPage groceries = NavigationPage::items(ItemCollection::list(list));
    EXPECT_TRUE(picker->entries().contains(groceries));
    picker->pick(groceries);
    EXPECT_EQ(first->panes().at(0).page, groceries);
    EXPECT_EQ(navigation->tabs().size(), 3);
    EXPECT_SOON(!strip->pagePicker());

    // A pane that went away while the picker was open is left alone.
    const QUuid paneId = first->panes().at(0).id;
    navigation->closeTab(first);
    EXPECT_FALSE(ToolbarTabStrip::pickPage(*navigation, first, paneId, page("calendar")));
    NavigationTab *second = navigation->tabs().at(0);
    EXPECT_FALSE(ToolbarTabStrip::pickPage(*navigation, second, QUuid::createUuid(), page("calendar")));
    EXPECT_TRUE(ToolbarTabStrip::pickPage(*navigation, second, second->panes().at(0).id, page("calendar")));
    EXPECT_EQ(second->panes().at(0).page, page("calendar"));
}

TEST_F(ToolbarTabStripTest, ANarrowStripScrollsAndKeepsTheSelectedTabInSight)
{
    const auto inSight = [this](int tab) {
        const QRectF rect = strip->tabRects().at(tab);
        return rect.left() >= 0 && rect.right() <= strip->width();
    };
    const double full = strip->sizeHint().width();
    navigation->selectTab(navigation->tabs().at(0));
    // Never narrower than the selected tab (up to 96 points of it) and its padding.
    EXPECT_EQ(strip->minimumSizeHint().width(),
              int(std::ceil(std::min(strip->tabRects().at(0).width(), ToolbarTabStrip::minimumShownTabWidth) + 20)));

    strip->resize(int(strip->tabRects().at(2).width()) + 30, strip->height());
    QApplication::processEvents();
    EXPECT_NEAR(strip->maximumScrollOffset(), full - strip->width(), 1.0);
    EXPECT_TRUE(inSight(0));
    navigation->selectTab(navigation->tabs().at(2));
    EXPECT_TRUE(inSight(2));
    EXPECT_DOUBLE_EQ(strip->scrollOffset(), strip->maximumScrollOffset());

    // The wheel scrolls back, never past either end.
    QWheelEvent wheel(QPointF(10, 10), strip->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 1200), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip.get(), &wheel);
    EXPECT_EQ(strip->scrollOffset(), 0);
    EXPECT_TRUE(inSight(0));
    // Widening the strip again shows every tab from the start.
    strip->resize(int(full) + 40, strip->height());
    QApplication::processEvents();
    EXPECT_EQ(strip->maximumScrollOffset(), 0);
    EXPECT_TRUE(inSight(0) && inSight(1) && inSight(2));
}

class ToolbarTabMenuTest : public ToolbarTabStripTest
{
protected:
    // The menu's rows as their titles, "|" for a divider.
    QStringList rows(int tab, int pane = 0)
    {
        const QRectF rect = strip->tabRects().at(tab);
        const QPointF point = pane == 0 ? rect.topLeft() + QPointF(12, 12) : rect.topRight() + QPointF(-30, 12);
        std::unique_ptr<QMenu> menu(strip->buildTabMenu(point, nullptr));
        if (!menu)
            return {};
        QStringList titles;
        for (QAction *action : menu->actions())
            titles.append(action->isSeparator() ? u"|"_qs : action->text());
        closeEnabled = !menu->actions().isEmpty() && menu->actions().first()->isEnabled();
        return titles;
    }

    void trigger(int tab, const QString &title, int pane = 0)
    {
        const QRectF rect = strip->tabRects().at(tab);
        const QPointF point = pane == 0 ? rect.topLeft() + QPointF(12, 12) : rect.topRight() + QPointF(-30, 12);
        std::unique_ptr<QMenu> menu(strip->buildTabMenu(point, nullptr));
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == title) {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                return;
            }
        }
        FAIL() << "no row " << title.toStdString();
    }

    bool closeEnabled = false;
};

TEST_F(ToolbarTabMenuTest, RowsFollowTheTabAndThePagesOwnMenuEndsIt)
{
    List *list = addList(QStringLiteral("L"), QStringLiteral("Groceries"));
    Agent *agent = data.addAgent(std::make_unique<Agent>(QStringLiteral("a1")));
    QStringList embedded;
    strip->setPageMenus({[&embedded](QMenu *menu, Agent *shown) {
                             embedded.append(u"agent "_qs + shown->id());
                             menu->addAction(u"Call"_qs);
                         },
                         [&embedded](QMenu *menu, List *shown, bool showAllOptions, bool showsNewSection) {
                             embedded.append(u"list %1 %2 %3"_qs.arg(shown->id()).arg(showAllOptions).arg(showsNewSection));
                             menu->addAction(u"Edit"_qs);
                         }});
    const auto show = [this](int tab, const NavigationPage &shown) {
        TabPane pane = navigation->tabs().at(tab)->panes().at(0);
        pane.page = shown;
        navigation->tabs().at(tab)->replacePane(pane);
    };
    show(0, NavigationPage::items(ItemCollection::list(list)));
    show(1, NavigationPage::agent(agent));
    navigation->selectTab(navigation->tabs().at(0));
    QApplication::processEvents();

    // The selected tab of one pane: only closing, then the list's own menu.
    EXPECT_EQ(rows(0), (QStringList{u"Close Tab"_qs, u"|"_qs, u"Edit"_qs}));
    EXPECT_TRUE(closeEnabled);
    EXPECT_EQ(embedded, QStringList{u"list L 1 0"_qs});
    // Another tab of one pane can join the selected one; an agent's page ends with its menu.
    EXPECT_EQ(rows(1), (QStringList{u"Close Tab"_qs, u"Open in Split View"_qs, u"|"_qs, u"Call"_qs}));
    EXPECT_EQ(embedded.last(), u"agent a1");
    // Any other page adds nothing.
    EXPECT_EQ(rows(2), (QStringList{u"Close Tab"_qs, u"Open in Split View"_qs}));

    // Without page menus from the host, nothing follows the tab's own rows.
    strip->setPageMenus({});
    EXPECT_EQ(rows(0), QStringList{u"Close Tab"_qs});
}

TEST_F(ToolbarTabMenuTest, SplittingSwappingAndClosingFromTheMenu)
{
    navigation->selectTab(navigation->tabs().at(0));
    trigger(2, u"Open in Split View"_qs);
    QApplication::processEvents();
    ASSERT_EQ(shownIds(), (QStringList{u"calendar|analytics"_qs, u"all"_qs}));
    EXPECT_EQ(rows(0), (QStringList{u"Close Tab"_qs, u"Swap Sides"_qs, u"Remove From Split View"_qs}));

    trigger(0, u"Swap Sides"_qs);
    EXPECT_EQ(shownIds().first(), u"analytics|calendar");
    trigger(0, u"Swap Sides"_qs);
    EXPECT_EQ(shownIds().first(), u"calendar|analytics");

    // The pane under the pointer leaves the split for a tab of its own right after it.
    QApplication::processEvents();
    trigger(0, u"Remove From Split View"_qs, 1);
    EXPECT_EQ(shownIds(), (QStringList{u"calendar"_qs, u"analytics"_qs, u"all"_qs}));

    // "Close Tab" closes the whole tab; the last one cannot be closed.
    trigger(0, u"Close Tab"_qs);
    trigger(0, u"Close Tab"_qs);
    QApplication::processEvents();
    ASSERT_EQ(navigation->tabs().size(), 1);
    EXPECT_EQ(rows(0), QStringList{u"Close Tab"_qs});
    EXPECT_FALSE(closeEnabled);
}

} // namespace
