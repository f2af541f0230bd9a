#include "Vostrel/ui/window/navigationsplitstate.h"
#include "Vostrel/ui/window/tabdragstate.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/windowrules.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <limits>

using namespace Vostrel;

TEST(WindowRulesTest, MinimumWidthFollowsSplitAndSidebar)
{
    struct Case
    {
        bool split;
        bool sidebar;
        double width;
        double expected;
    } cases[] = {
        {true, true, 230, 1045}, {true, true, 400, 1215}, {true, false, 400, 1000},
        {false, true, 400, 565}, {false, false, 230, 565},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowRules::minimumWindowWidth(c.split, c.sidebar, c.width), c.expected)
            << c.split << c.sidebar << c.width;
}

TEST(WindowRulesTest, MinimumHeightFitsTheScreenAndStoredWidthsComeBackIntoRange)
{
    EXPECT_EQ(WindowRules::minimumWindowHeight(900), 750);
    EXPECT_EQ(WindowRules::minimumWindowHeight(700.6), 700);
    EXPECT_EQ(WindowRules::minimumWindowHeight(std::nullopt), 750);
    EXPECT_EQ(WindowRules::minimumWindowHeight(0), 750);

    // 0 or a negative width once kept the sidebar folded for good.
    for (const auto &[stored, expected] : {std::pair{0.0, 230.0}, {-50.0, 230.0}, {180.0, 230.0}, {300.0, 300.0},
                                           {5000.0, 400.0}, {std::numeric_limits<double>::quiet_NaN(), 230.0}})
        EXPECT_EQ(WindowRules::clampedSidebarWidth(stored), expected) << stored;
    EXPECT_EQ(NavigationSplitState(0, true).lastReportedWidth(), 230);
}

TEST(WindowRulesTest, SplitFractionKeepsTheFirstPaneShare)
{
    EXPECT_NEAR(WindowRules::splitFraction(500, 1210), 500.0 / 1200, 1e-9);
    EXPECT_EQ(WindowRules::firstPaneWidth(0.5, 1210), 600);
    EXPECT_NEAR(WindowRules::firstPaneWidth(500.0 / 1200, 1810), 750, 1e-9);
    EXPECT_EQ(WindowRules::splitFraction(100, 5), 0.5);
}

TEST(NavigationSplitStateTest, SidebarFoldsWhenTheContentWouldKeepLessThan560AndReturns)
{
    NavigationSplitState state(300, true);
    EXPECT_FALSE(state.updateFit(860)); // fits, unchanged
    EXPECT_EQ(state.updateFit(859), std::optional<bool>(false));
    EXPECT_TRUE(state.isCollapsed());
    EXPECT_TRUE(state.wantsSidebar());
    // A fold forced by lack of room is not the user's choice.
    EXPECT_FALSE(state.handleCollapseChange(true));
    EXPECT_EQ(state.updateFit(860), std::optional<bool>(true));
    EXPECT_FALSE(state.isCollapsed());

    // Dragging the divider to the edge is the user's choice.
    EXPECT_EQ(state.handleCollapseChange(true), std::optional<bool>(false));
    EXPECT_FALSE(state.wantsSidebar());

    // Width reports: only settled changes of more than half a point, never while collapsed.
    EXPECT_FALSE(state.reportWidth(300.4, false));
    EXPECT_EQ(state.reportWidth(320, false), std::optional<double>(320));
    EXPECT_FALSE(state.reportWidth(320, true));
    EXPECT_FALSE(state.reportWidth(100, false));
}

TEST(TabDragStateTest, SlotsAreTakenAfterTheWholeNeighbourAndClosedTabsAreForgotten)
{
    TabDragState state;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    state.setOrder({a});
    state.setWidth(a, 100);
    state.drag(a, 500);
    EXPECT_EQ(state.translation(), 0); // a single tab cannot move
    EXPECT_FALSE(state.endDrag());

    state.setOrder({a, b, c});
    state.setWidth(b, 80);
    state.setWidth(c, 60);
    EXPECT_EQ(state.distanceBetween(0, 2), 85 + 65);
    EXPECT_EQ(state.distanceBetween(2, 0), -(105 + 85));
    state.drag(a, 84);
    EXPECT_EQ(state.targetIndex(), 0);
    EXPECT_TRUE(state.drag(a, 85));
    EXPECT_EQ(state.targetIndex(), 1);
    EXPECT_EQ(state.offsetForTab(b), -105);
    EXPECT_EQ(state.offsetForTab(c), 0);
    state.drag(a, 10000);
    EXPECT_EQ(state.translation(), 150);
    EXPECT_EQ(state.endDrag(), (QList<QUuid>{b, c, a}));
    EXPECT_EQ(state.translation(), 0);

    state.setOrder({a, c});
    EXPECT_EQ(state.measuredCount(), 2);
    EXPECT_EQ(state.width(b), 0);
}

TEST(ToolbarTest, ShortcutsStopAtTheNinthOptionAndOnlySafeMeetingLinksOpen)
{
    EXPECT_EQ(Toolbar::segmentShortcutText(0), std::optional<QString>(QStringLiteral("⌘1")));
    EXPECT_EQ(Toolbar::segmentShortcutText(8), std::optional<QString>(QStringLiteral("⌘9")));
    EXPECT_FALSE(Toolbar::segmentShortcutText(9));
    EXPECT_FALSE(Toolbar::segmentShortcutText(-1));

    for (const auto &[link, openable] :
         {std::pair{"https://meet.google.com/abc-defg-hij", true}, {"facetime://someone@example.com", true},
          {"http://zoom.us/j/1", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
          {"zoommtg://zoom.us/join", false}, {"https:///nohost", false}, {"", false}})
        EXPECT_EQ(Toolbar::isOpenableMeetingLink(QUrl(QString::fromUtf8(link))), openable) << link;
    const auto refused = Toolbar::openMeetingLink(QUrl(QStringLiteral("file:///etc/passwd")));
    ASSERT_FALSE(refused.has_value());
    EXPECT_FALSE(refused.error().isEmpty());
}
