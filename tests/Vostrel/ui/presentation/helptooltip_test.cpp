#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/ui/presentation/helptooltipwindow.h"

#include <QtGui/QCursor>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

TEST(HelpTooltipGeometry, PlacesBesideTheViewInsideTheVisibleArea)
{
    const QRectF visible(0, 0, 1000, 800);
    struct Case
    {
        QRectF view;
        HelpTooltipAnchor anchor;
        QRectF expected;
    };
    const Case cases[] = {
        {{400, 300, 40, 20}, HelpTooltipAnchor::bottom, {370, 324, 100, 24}},
        {{400, 300, 40, 20}, HelpTooltipAnchor::top, {370, 272, 100, 24}},
        {{400, 770, 40, 20}, HelpTooltipAnchor::bottom, {370, 742, 100, 24}}, // no room below: above
        {{400, 10, 40, 20}, HelpTooltipAnchor::top, {370, 34, 100, 24}},      // no room above: below
        {{0, 300, 20, 20}, HelpTooltipAnchor::bottom, {4, 324, 100, 24}},     // kept 4 inside
        {{990, 300, 10, 20}, HelpTooltipAnchor::bottom, {896, 324, 100, 24}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpTooltipWindow::bubbleGeometry(c.view, visible, 100, c.anchor, 4), c.expected) << c.view.y();
}

class HelpTooltipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        first = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        first->setGeometry(150, 20, 24, 24);
        first->setHelp(QStringLiteral("Add task"), QStringLiteral("Ctrl+N"));
        second = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        second->setGeometry(250, 20, 24, 24);
        second->setHelp(QStringLiteral("Search"));
        plain = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        plain->setGeometry(300, 20, 24, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        clock->advance(1000ms); // no recent hide
        HelpTooltipWindow::shared().hide();
    }

    // Moves the pointer onto `widget` through the window, as a user's pointer arrives.
    void hover(QWidget *widget)
    {
        const QPoint local = widget->mapTo(&window, QPoint(12, 12));
        QCursor::setPos(window.mapToGlobal(local));
        QTest::mouseMove(window.windowHandle(), local);
    }
    void leave()
    {
        QCursor::setPos(window.mapToGlobal(QPoint(150, 150)));
        QTest::mouseMove(window.windowHandle(), QPoint(150, 150));
    }
    void settle()
    {
        for (int i = 0; i < 30; ++i)
            clock->advance(16ms);
    }

    Platform::ScopedManualClock clock;
    QWidget window;
    GlyphButton *first = nullptr;
    GlyphButton *second = nullptr;
    GlyphButton *plain = nullptr;
};

TEST_F(HelpTooltipTest, ShowsAfterTheHoverDelayBelowTheView)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(400ms);
    EXPECT_FALSE(tip.isVisible());
    clock->advance(120ms);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.parentWidget(), &window); // always parented, as Wayland requires
    EXPECT_TRUE(tip.windowFlags() & Qt::ToolTip);
    EXPECT_EQ(tip.text(), QStringLiteral("ADD TASK"));
    EXPECT_EQ(tip.shortcutText(), QStringLiteral("CTRL+N"));
    EXPECT_EQ(tip.finalGeometry().height(), 24);
    const QRect anchor(first->mapToGlobal(QPoint(0, 0)), first->size());
    EXPECT_EQ(tip.finalGeometry().top(), anchor.top() + anchor.height() + 4);
    EXPECT_NEAR(tip.finalGeometry().center().x(), anchor.center().x(), 1.5);
    settle();
    EXPECT_EQ(tip.geometry(), tip.finalGeometry()); // risen into place
}

TEST_F(HelpTooltipTest, ShortHoverShowsNothingAndNoTextMeansNoTracking)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(300ms);
    leave();
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible());
    hover(plain);
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(HelpTooltip::content(plain));
}

TEST_F(HelpTooltipTest, HandsOverWithoutTheDelay)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(520ms);
    settle();
    ASSERT_TRUE(tip.isVisible());
    hover(second);
    EXPECT_TRUE(tip.isFadingOut());
    clock->advance(160ms); // the fade-out, then the next one at once
    clock->advance(16ms);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.text(), QStringLiteral("SEARCH"));
    EXPECT_TRUE(tip.shortcutText().isEmpty());
}

TEST_F(HelpTooltipTest, ClicksAndRemovalHide)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(520ms);
    settle();
    ASSERT_TRUE(tip.isVisible());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, first->mapTo(&window, QPoint(12, 12)));
    settle();
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible()); // the clicked view stays quiet while the pointer rests on it

    // Entering another view makes its tooltip pending; removing that view drops it.
    QEvent enter(QEvent::Enter);
    QCursor::setPos(second->mapToGlobal(QPoint(12, 12)));
    QCoreApplication::sendEvent(second, &enter);
    EXPECT_EQ(tip.trackingView(), second);
    delete second; // removed while pending
    second = nullptr;
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.trackingView(), nullptr);
}
