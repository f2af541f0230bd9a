// The popover's window where something composites windows (translucent, with a shadow around
// the card) and where nothing does (opaque, cut to the card's rounded shape as it is drawn).
#include "Vostrel/ui/design/scopedcompositing.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/ui/presentation/presentationeffect.h"
#include "Vostrel/values/theme.h"
#include "platform/clock.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class PopoverShapeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 600, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void advance(int frames)
    {
        for (int i = 0; i < frames; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
    }
    // A passive popover: it shows without taking the keyboard, so nothing waits on activation.
    std::unique_ptr<PopoverPanelController> open()
    {
        auto *content = new QWidget;
        content->setFixedSize(120, 80);
        return std::make_unique<PopoverPanelController>(content, &window, &window, QRectF(200, 100, 80, 24),
                                                        PopoverEdge::bottom, 11, false, [] {});
    }

    Platform::ScopedManualClock clock;
    QWidget window;
};

// The card in the panel's own coordinates: inside the shadow margin.
const QRectF cardInPanel(46, 46, 120, 80);

} // namespace

TEST_F(PopoverShapeTest, WithoutACompositorThePanelIsOpaqueAndCutToTheCardAsItIsDrawn)
{
    ScopedCompositing none(false);
    auto popover = open();
    KeyablePanel *panel = popover->panel();
    EXPECT_FALSE(panel->isComposited());
    EXPECT_FALSE(panel->testAttribute(Qt::WA_TranslucentBackground));
    // The card springs out of 0.85 of its size: the window's shape is the card as drawn.
    const QRect growing = panel->mask().boundingRect();
    EXPECT_FALSE(growing.isEmpty());
    EXPECT_LT(growing.width(), 120 * 0.9);
    // It grows out of the card's top centre, starting a little towards the anchor.
    EXPECT_NEAR(growing.center().x(), cardInPanel.center().x(), 1);
    EXPECT_LT(growing.top(), cardInPanel.top());
    EXPECT_LT(growing.bottom(), cardInPanel.bottom() - 10);
    EXPECT_EQ(popover->effect()->opacity(), 1) << "nothing blends an opaque window: no fade";
    advance(40);
    EXPECT_EQ(panel->mask(), WindowCompositing::roundedRegion(cardInPanel, PopoverCard::cornerRadius));
    EXPECT_FALSE(panel->mask().contains(QPoint(46, 46)));     // the corner rounding cuts
    EXPECT_TRUE(panel->mask().contains(QPoint(46 + 60, 46))); // the edge does not
    EXPECT_FALSE(panel->mask().contains(QPoint(40, 86)));     // no shadow margin
    // What shows inside the shape is the card: its own fill, also where the rounding meets
    // the panel's background.
    const ColorScheme scheme = Theme::scheme(panel);
    EXPECT_EQ(panel->palette().color(QPalette::Window), PopoverCard::fillColor(scheme));
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(image.pixelColor(46 + 60, 46 + 40), PopoverCard::fillColor(scheme));

    // Closing shrinks the shape with the card, still without fading.
    popover->dismiss();
    advance(3);
    EXPECT_EQ(popover->effect()->opacity(), 1);
    EXPECT_LT(panel->mask().boundingRect().width(), 120);
    advance(20);
    EXPECT_TRUE(popover->isGone());
}

TEST_F(PopoverShapeTest, WithACompositorThePanelIsTranslucentWithTheShadowAroundTheCard)
{
    ScopedCompositing some(true);
    auto popover = open();
    KeyablePanel *panel = popover->panel();
    EXPECT_TRUE(panel->isComposited());
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_LT(popover->effect()->opacity(), 1) << "fades in";
    advance(40);
    EXPECT_TRUE(panel->mask().isEmpty());
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    // The shadow falls below the card, in the margin.
    EXPECT_GT(image.pixelColor(46 + 60, 46 + 80 + 8).alpha(), 0);
}
