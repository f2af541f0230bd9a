// Floating windows placed by a real window system. These run under Xvfb (tests/support/
// realwindow.sh, a test of its own); under the offscreen platform they skip.
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/presentation/helptooltipwindow.h"
#include "support/expectsoon.h"
#include "support/windowactivation.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

TEST(RealWindow, TooltipAppearsBelowItsViewAndAboveAtTheScreenBottom)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    Platform::ScopedManualClock clock;
    QWidget window;
    window.setGeometry(100, 100, 400, 200);
    auto *button = new GlyphButton(QStringLiteral("ryx.plus"), &window);
    button->setGeometry(40, 40, 28, 28);
    button->setHelp(QStringLiteral("Add task"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TestSupport::windowSystemWait));

    QCursor::setPos(button->mapToGlobal(QPoint(14, 14)));
    EXPECT_SOON_EQ(HelpTooltipWindow::shared().trackingView(), button);
    clock->advance(520ms);
    for (int i = 0; i < 30; ++i)
        clock->advance(16ms);
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    ASSERT_TRUE(tip.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip, TestSupport::windowSystemWait));
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Where the window system put it.
    EXPECT_SOON_EQ(tip.windowHandle()->geometry().top(), anchor.bottom() + 1 + 4);
    EXPECT_NEAR(tip.windowHandle()->geometry().center().x(), anchor.center().x(), 2);

    // Near the bottom of the screen the bubble goes above the view.
    QCursor::setPos(QPoint(0, 0));
    EXPECT_SOON(tip.trackingView() == nullptr);
    for (int i = 0; i < 30; ++i)
        clock->advance(16ms);
    const QRect screen = window.screen()->availableGeometry();
    window.move(100, screen.bottom() - 120);
    EXPECT_SOON(window.geometry().bottom() > screen.bottom() - 100);
    clock->advance(1000ms);
    QCursor::setPos(button->mapToGlobal(QPoint(14, 14)));
    EXPECT_SOON_EQ(tip.trackingView(), button);
    clock->advance(520ms);
    for (int i = 0; i < 30; ++i)
        clock->advance(16ms);
    const QRect low(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (low.bottom() + 4 + 24 > screen.bottom() - 4)
        EXPECT_SOON_EQ(tip.windowHandle()->geometry().bottom() + 1, low.top() - 4);
}
