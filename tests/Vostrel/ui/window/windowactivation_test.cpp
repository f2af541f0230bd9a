// Window tests make their window the active one without waiting for the window system to agree:
// a busy machine answers late, and X without a window manager may not answer at all. A window
// that refuses the keyboard stands in for a window system that never answers (the offscreen
// platform still activates it once, when it is shown). Runs offscreen and, through
// realwindow.sh, under Xvfb.
#include "support/windowactivation.h"

#include <QtGui/QShortcut>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

TEST(RealWindowActivation, ATestWindowIsActiveWithoutTheWindowSystemsAnswer)
{
    QWidget window;
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window.setGeometry(100, 100, 300, 200);
    int shortcuts = 0;
    QShortcut shortcut(QKeySequence(Qt::ControlModifier | Qt::Key_N), &window);
    QObject::connect(&shortcut, &QShortcut::activated, &window, [&] { ++shortcuts; });

    ASSERT_TRUE(TestSupport::showActive(&window));
    EXPECT_EQ(QApplication::activeWindow(), &window);
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);

    // Another window takes over, then the first is made active again.
    QWidget other;
    other.setGeometry(500, 100, 200, 200);
    ASSERT_TRUE(TestSupport::showActive(&other));
    EXPECT_FALSE(window.isActiveWindow());
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);
    TestSupport::activate(&window);
    EXPECT_TRUE(window.isActiveWindow());
    QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 2);
}
