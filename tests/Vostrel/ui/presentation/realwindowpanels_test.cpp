// A popover and a sheet in a real window system: the popover's own window lands beside its
// anchor, the sheet's card at the centre of its window. Run under Xvfb by realwindow.sh; under
// the offscreen platform they skip.
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

bool realWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Waits (real time, generously) until `done` holds; Qt's QTRY macros would fail silently here.
template<typename Condition>
bool waitUntil(Condition done)
{
    for (int i = 0; i < 100 && !done(); ++i)
        QTest::qWait(50);
    return done();
}

} // namespace

TEST(RealWindowPanels, PopoverWindowAppearsBelowItsAnchorAndClosesOnEscape)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    Platform::ScopedManualClock clock;
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *content = new QLineEdit;
    content->setFixedSize(160, 30);
    int closed = 0;
    PopoverPanelController popover(content, &window, &window, QRectF(200, 100, 80, 24), PopoverEdge::bottom, 11, true,
                                   [&] { ++closed; });
    for (int i = 0; i < 30; ++i)
        clock->advance(16ms);
    KeyablePanel *panel = popover.panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QPoint anchor = window.mapToGlobal(QPoint(200, 100));
    // Where the window system put it: the card 11 below the anchor, centred on it.
    EXPECT_TRUE(waitUntil([&] { return panel->windowHandle()->geometry().top() + 46 == anchor.y() + 24 + 11; }))
        << panel->windowHandle()->geometry().top() << " anchor " << anchor.y();
    EXPECT_NEAR(panel->windowHandle()->geometry().center().x(), anchor.x() + 40, 2);
    QTest::keyClick(panel->windowHandle(), Qt::Key_Escape);
    for (int i = 0; i < 30; ++i)
        clock->advance(16ms);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
}

TEST(RealWindowPanels, SheetCardSitsAtTheWindowCentreAndStaysWhenTheWindowMoves)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    Platform::ScopedManualClock clock;
    QWidget window;
    window.setGeometry(100, 100, 700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *content = new QLineEdit;
    content->setFixedSize(300, 40);
    int closed = 0;
    ModalPanel *sheet = ModalPanel::present(content, &window, &window, [&] { ++closed; });
    for (int i = 0; i < 40; ++i)
        clock->advance(16ms);
    const QRect card(content->mapToGlobal(QPoint(0, 0)), content->size());
    const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_EQ(card.center(), frame.center());
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == content; }));
    for (const char c : {'t', 'y', 'p', 'e', 'd'})
        QTest::keyClick(window.windowHandle(), c);
    window.move(160, 140);
    EXPECT_TRUE(waitUntil([&] { return window.mapToGlobal(QPoint(0, 0)).x() == frame.left() + 60; }))
        << window.mapToGlobal(QPoint(0, 0)).x() << " wanted " << frame.left() + 60;
    EXPECT_FALSE(sheet->isDismissing());
    EXPECT_EQ(content->text(), QStringLiteral("typed"));
    EXPECT_EQ(QRect(content->mapToGlobal(QPoint(0, 0)), content->size()).center(),
              QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).center());
    EXPECT_EQ(closed, 0);
}
