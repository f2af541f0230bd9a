// Menus and tooltips of the application's style in a real window system, driven as a user
// drives them (real pointer and keys through xdotool). Xvfb runs no compositor, so menus and
// tooltips are opaque windows cut to their rounded shape. Run under Xvfb by realwindow.sh; under
// the offscreen platform they skip.
#include "Vostrel/ui/design/appstyle.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/scopedappstyle.h"
#include "Vostrel/ui/design/tooltiplook.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/ui/presentation/helptooltipwindow.h"
#include "Vostrel/values/theme.h"
#include "support/expectsoon.h"
#include "support/screenprobe.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

bool realWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Real input through the X server, as a user's pointer and keys arrive.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool movePointer(const QPoint &global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// A text button that shows a highlight while the pointer is over it and opens its menu below
// itself, as the sidebar's workspace and account buttons do.
class MenuButton : public QWidget
{
public:
    MenuButton(QMenu *menu, QWidget *parent) : QWidget(parent), m_menu(menu) { setAttribute(Qt::WA_Hover); }
    int hoverLeaves = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::HoverLeave)
            ++hoverLeaves;
        return QWidget::event(event);
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_menu->popup(mapToGlobal(QPoint(0, height() + 4))); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), QColor(0, 0, 0, 20));
    }

private:
    QMenu *m_menu;
};

} // namespace

TEST(RealWindowMenus, AMenuClosedAwayFromItsButtonLeavesTheButtonUnhovered)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup-deps installs it)";
    ScopedAppStyle style;
    QWidget window;
    window.setGeometry(100, 100, 500, 320);
    QMenu menu(&window);
    QAction *first = menu.addAction(QStringLiteral("Personal"));
    menu.addAction(QStringLiteral("Work"));
    auto *button = new MenuButton(&menu, &window);
    button->setGeometry(20, 20, 160, 28);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_TRUE(movePointer(button->mapToGlobal(button->rect().center())));
    EXPECT_SOON(button->underMouse());
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_SOON(menu.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_TRUE(movePointer(menu.mapToGlobal(menu.actionGeometry(first).center())));
    EXPECT_SOON(menu.activeAction() == first);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_SOON(!menu.isVisible());
    // The menu closed over another part of the window; the pointer then moves on.
    ASSERT_TRUE(movePointer(window.mapToGlobal(QPoint(400, 260))));
    // The button no longer counts as hovered, its hover has ended, and it draws no highlight.
    EXPECT_SOON(!button->underMouse());
    EXPECT_SOON(button->hoverLeaves >= 1);
    QTest::qWait(100);
    const QImage shown = screenPixels(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    EXPECT_EQ(shown.pixelColor(10, 10), screenPixels(QRect(window.mapToGlobal(QPoint(300, 20)), QSize(1, 1))).pixelColor(0, 0))
        << "no highlight left on the button";

    // Opened again, no row is highlighted until the pointer moves over one.
    ASSERT_TRUE(movePointer(button->mapToGlobal(button->rect().center())));
    EXPECT_SOON(button->underMouse());
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_SOON(menu.isVisible());
    QTest::qWait(100);
    EXPECT_EQ(menu.activeAction(), nullptr);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_SOON(!menu.isVisible());
}

TEST(RealWindowMenus, MenusDrawAsRoundedCardsWithoutACompositorInBothSchemes)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    ASSERT_FALSE(WindowCompositing::isActive()) << "Xvfb runs no compositor";
    ScopedAppStyle style;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor behind = scheme == ColorScheme::dark ? QColor(60, 64, 80) : QColor(214, 222, 236);
        QWidget window;
        window.setGeometry(100, 100, 600, 400);
        Theme::setScheme(&window, scheme);
        paintBehind(window, behind);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QMenu menu(&window);
        menu.addSection(QStringLiteral("Arrange"));
        menu.addMenu(QStringLiteral("Group By\tNone"));
        menu.addMenu(QStringLiteral("Sort By\tManual"));
        menu.addSeparator();
        QAction *newTask = menu.addAction(QStringLiteral("New Task"));
        newTask->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
        QAction *personal = menu.addAction(QStringLiteral("Personal"));
        personal->setCheckable(true);
        personal->setChecked(true);
        menu.addAction(QStringLiteral("No other workspaces"))->setEnabled(false);
        menu.popup(window.mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        EXPECT_FALSE(menu.testAttribute(Qt::WA_TranslucentBackground));
        const QRect frame(menu.mapToGlobal(QPoint(0, 0)), menu.size());
        const QColor card = Theme::named(u"SourceBackground", scheme);
        QImage shown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shown = screenPixels(frame.adjusted(-8, -8, 8, 8));
            return near(shown.pixelColor(8 + frame.width() / 2, 8 + 3), card);
        }, 5000)) << "menu not drawn";
        shown.save(pictureName("menu_screen", scheme));
        // The window shows through the cut corners; nothing is black.
        EXPECT_TRUE(near(shown.pixelColor(8, 8), behind)) << int(scheme);
        EXPECT_TRUE(near(shown.pixelColor(8 + frame.width() - 1, 8 + frame.height() - 1), behind)) << int(scheme);
        int black = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                black += pixel.red() + pixel.green() + pixel.blue() < 30;
            }
        }
        if (scheme == ColorScheme::light) {
            EXPECT_EQ(black, 0);
        }
        menu.hide();
    }
}

TEST(RealWindowMenus, ToolkitTooltipsLookLikeTheHelpTooltipsOnScreen)
{
    if (!realWindows())
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    ASSERT_FALSE(WindowCompositing::isActive()) << "Xvfb runs no compositor";
    ScopedAppStyle style;
    Platform::ScopedManualClock clock;
    // The help tooltip's window decides its shape when it is made: make it again here.
    delete HelpTooltipWindow::existing();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor behind = scheme == ColorScheme::dark ? QColor(60, 64, 80) : QColor(214, 222, 236);
        QWidget window;
        window.setGeometry(100, 100, 500, 260);
        Theme::setScheme(&window, scheme);
        paintBehind(window, behind);
        auto *help = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        help->setGeometry(40, 40, 28, 28);
        help->setHelp(QStringLiteral("Add task"));
        auto *plain = new QWidget(&window);
        plain->setGeometry(300, 40, 28, 28);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QCursor::setPos(help->mapToGlobal(QPoint(14, 14)));
        EXPECT_SOON_EQ(HelpTooltipWindow::shared().trackingView(), help);
        clock->advance(520ms);
        for (int i = 0; i < 30; ++i)
            clock->advance(16ms);
        HelpTooltipWindow &bubble = HelpTooltipWindow::shared();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
        const QRect helpFrame = bubble.finalGeometry();
        QImage helpShown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            helpShown = screenPixels(helpFrame.adjusted(-4, -4, 4, 4));
            return near(helpShown.pixelColor(4 + 3, 4 + helpFrame.height() / 2), TooltipLook::fillColor(scheme));
        }, 5000)) << "help tooltip not drawn";
        helpShown.save(pictureName("helptooltip_screen", scheme));
        QCursor::setPos(window.mapToGlobal(QPoint(200, 200)));
        for (int i = 0; i < 30; ++i)
            clock->advance(16ms);

        QToolTip::showText(plain->mapToGlobal(QPoint(0, plain->height() + 4)), QStringLiteral("Add task"), plain);
        QWidget *label = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible())
                label = top;
        }
        ASSERT_TRUE(label);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(label));
        const QRect tipFrame(label->mapToGlobal(QPoint(0, 0)), label->size());
        QImage tipShown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            tipShown = screenPixels(tipFrame.adjusted(-4, -4, 4, 4));
            return near(tipShown.pixelColor(4 + 3, 4 + tipFrame.height() / 2), TooltipLook::fillColor(scheme));
        }, 5000)) << "tooltip not drawn";
        tipShown.save(pictureName("tooltip_screen", scheme));

        // Alike: the same height, the same rounded corners cut from an opaque window, the same
        // text colour on the same fill, the text starting at the same padding.
        EXPECT_EQ(tipFrame.height(), helpFrame.height());
        for (const auto &[image, frame] : {std::pair{helpShown, helpFrame}, std::pair{tipShown, tipFrame}}) {
            EXPECT_TRUE(near(image.pixelColor(4, 4), behind)) << "corner, " << int(scheme);
            EXPECT_TRUE(near(image.pixelColor(4 + frame.width() / 2, 4 + 1), TooltipLook::fillColor(scheme), 40));
            int firstInk = -1;
            // From inside the edge, whose outer pixel blends with what lies behind.
            for (int x = 4 + 2; x < 4 + frame.width() && firstInk < 0; ++x) {
                for (int y = 4 + 6; y < 4 + frame.height() - 6; ++y) {
                    if (!near(image.pixelColor(x, y), TooltipLook::fillColor(scheme), 40)) {
                        firstInk = x - 4;
                        break;
                    }
                }
            }
            EXPECT_NEAR(firstInk, TooltipLook::sidePadding, 1.5) << int(scheme);
        }
        QToolTip::hideText();
        delete label;
        delete HelpTooltipWindow::existing();
    }
}
