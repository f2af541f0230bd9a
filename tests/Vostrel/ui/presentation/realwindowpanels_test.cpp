// A popover and a sheet in a real window system: the popover's own window lands beside its
// anchor, the sheet's card at the centre of its window, and with no compositor running (Xvfb
// runs none) neither shows a black frame. Run under Xvfb by realwindow.sh; under the offscreen
// platform they skip.
#include "Vostrel/ui/design/scopedcompositing.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/values/theme.h"
#include "support/windowactivation.h"
#include "support/screenprobe.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace Vostrel;
using namespace TestSupport;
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
    return QTest::qWaitFor(done, TestSupport::windowSystemWait);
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TestSupport::windowSystemWait));
    auto *content = new QLineEdit;
    content->setFixedSize(160, 30);
    int closed = 0;
    PopoverPanelController popover(content, &window, &window, QRectF(200, 100, 80, 24), PopoverEdge::bottom, 11, true,
                                   [&] { ++closed; });
    for (int i = 0; i < 30; ++i)
        clock->advance(16ms);
    KeyablePanel *panel = popover.panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, TestSupport::windowSystemWait));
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
    ASSERT_TRUE(TestSupport::showActive(&window));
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

TEST(RealWindowPanels, ACompositorIsSeenByTheOwnerOfItsSelection)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    EXPECT_FALSE(WindowCompositing::x11CompositorRunning()) << "Xvfb runs no compositor";
    EXPECT_FALSE(WindowCompositing::isActive());

    // Claim the selection as a compositing manager does when it starts.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t *connection = x11->connection();
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    ASSERT_TRUE(xcb_parse_display(nullptr, &host, &display, &screen));
    std::free(host);
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen);
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    ASSERT_TRUE(atom);
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    QWindow owner;
    owner.create();
    xcb_set_selection_owner(connection, xcb_window_t(owner.winId()), selection, XCB_CURRENT_TIME);
    EXPECT_TRUE(WindowCompositing::x11CompositorRunning());
    EXPECT_TRUE(WindowCompositing::isActive());
    {
        ScopedCompositing none(false); // a given answer stands in for the window system's
        EXPECT_FALSE(WindowCompositing::isActive());
    }
    // The compositor stops.
    xcb_set_selection_owner(connection, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
    EXPECT_FALSE(WindowCompositing::x11CompositorRunning());
    EXPECT_FALSE(WindowCompositing::isActive());
}

TEST(RealWindowPanels, WithoutACompositorAPopoverIsAnOpaqueRoundedCardWithNoBlackFrame)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    ASSERT_FALSE(WindowCompositing::isActive()) << "Xvfb runs no compositor";
    Platform::ScopedManualClock clock;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor behind = scheme == ColorScheme::dark ? QColor(60, 64, 80) : QColor(214, 222, 236);
        QWidget window;
        window.setGeometry(100, 100, 600, 400);
        Theme::setScheme(&window, scheme);
        paintBehind(window, behind);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TestSupport::windowSystemWait));
        auto *content = new QLabel(QStringLiteral("Today\nTomorrow\nNext week"));
        content->setContentsMargins(14, 10, 14, 10);
        QPalette palette = content->palette();
        palette.setColor(QPalette::WindowText, Theme::primary(scheme));
        content->setPalette(palette);
        // Passive: it shows without taking the keyboard, so nothing waits on activation.
        PopoverPanelController popover(content, &window, &window, QRectF(200, 60, 80, 24), PopoverEdge::bottom, 11,
                                       false, [] {});
        for (int i = 0; i < 40; ++i)
            clock->advance(16ms);
        KeyablePanel *panel = popover.panel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, TestSupport::windowSystemWait));
        EXPECT_FALSE(panel->testAttribute(Qt::WA_TranslucentBackground));
        const QRect frame = popover.panelFrame(popover.card()->cardSize()).toAlignedRect();
        ASSERT_TRUE(waitUntil([&] { return panel->windowHandle()->geometry() == frame; }));
        const QRect card = frame.adjusted(46, 46, -46, -46);
        const QColor fill = PopoverCard::fillColor(scheme);
        // What the window system shows, once the card has been drawn.
        QImage shown;
        ASSERT_TRUE(waitUntil([&] {
            shown = screenPixels(frame);
            return near(shown.pixelColor(46 + 4, 46 + card.height() / 2), fill);
        })) << "card not drawn";
        shown.save(pictureName("popover_screen", scheme));
        // Around the card the window shows through, never black: in the shadow margin and in
        // the corners the rounding cuts off.
        int black = 0;
        int unlike = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (card.translated(-frame.topLeft()).adjusted(2, 2, -2, -2).contains(x, y))
                    continue;
                const QColor pixel = shown.pixelColor(x, y);
                black += pixel.red() + pixel.green() + pixel.blue() < 30;
                const bool inCard = card.translated(-frame.topLeft()).contains(x, y);
                unlike += !inCard && !near(pixel, behind);
            }
        }
        EXPECT_EQ(black, 0) << int(scheme);
        EXPECT_EQ(unlike, 0) << int(scheme);
        EXPECT_TRUE(near(shown.pixelColor(46, 46), behind)) << "the card's corner is rounded";
        EXPECT_TRUE(near(shown.pixelColor(46 + card.width() / 2, 46 + 1), fill, 40)) << "its edge is not";
        popover.dismiss();
        for (int i = 0; i < 20; ++i)
            clock->advance(16ms);
    }
}

TEST(RealWindowPanels, WithoutACompositorASheetDimsItsWindowWithNoBlackFrame)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    ASSERT_FALSE(WindowCompositing::isActive()) << "Xvfb runs no compositor";
    Platform::ScopedManualClock clock;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor behind = scheme == ColorScheme::dark ? QColor(60, 64, 80) : QColor(214, 222, 236);
        QWidget window;
        window.setGeometry(100, 100, 700, 500);
        Theme::setScheme(&window, scheme);
        paintBehind(window, behind);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TestSupport::windowSystemWait));
        auto *content = new QLineEdit;
        content->setFixedSize(300, 40);
        ModalPanel *sheet = ModalPanel::present(content, &window, &window, [] {});
        for (int i = 0; i < 40; ++i)
            clock->advance(16ms);
        const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
        // The sheet is drawn inside its window: the dimmed window shows around the card.
        const QColor dimmed = Theme::composite(sheet->backdropColor(), behind);
        QImage shown;
        ASSERT_TRUE(waitUntil([&] {
            shown = screenPixels(frame);
            return near(shown.pixelColor(4, 4), dimmed);
        })) << "sheet not drawn";
        shown.save(pictureName("sheet_screen", scheme));
        const QRect card = sheet->cardRect().toAlignedRect();
        for (const QPoint corner : {card.topLeft() - QPoint(30, 30), card.bottomRight() + QPoint(30, 30),
                                    QPoint(4, shown.height() - 4)}) {
            const QColor pixel = shown.pixelColor(corner);
            EXPECT_GT(pixel.red() + pixel.green() + pixel.blue(), 30) << int(scheme);
        }
        sheet->dismiss(true);
        for (int i = 0; i < 20; ++i)
            clock->advance(16ms);
    }
}
