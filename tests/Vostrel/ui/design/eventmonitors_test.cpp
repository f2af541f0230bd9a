// Key and mouse monitors and the date-navigation keys, with input sent through the window as a
// user's arrives.
#include "Vostrel/ui/presentation/clickinsidemonitor.h"
#include "Vostrel/ui/presentation/datenavigationkeyboardshortcuts.h"
#include "Vostrel/ui/presentation/keydownmonitor.h"
#include "Vostrel/ui/presentation/rightclickcatcher.h"
#include "Vostrel/ui/presentation/spacepressmonitor.h"
#include "support/windowactivation.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// A shown, active top-level window with a focusable plain widget.
struct Window
{
    QWidget top;
    QWidget *area = new QWidget(&top);
    Window()
    {
        top.resize(300, 200);
        area->setGeometry(50, 50, 100, 60);
        area->setFocusPolicy(Qt::StrongFocus);
        EXPECT_TRUE(TestSupport::showActive(&top));
        area->setFocus();
    }
    QWindow *handle() { return top.windowHandle(); }
};

// A widget that counts the keys (modifier keys aside) and clicks that reach it.
class Counter : public QWidget
{
public:
    using QWidget::QWidget;
    int keys = 0;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The test tool presses each modifier as a key of its own first.
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            ++keys;
    }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

void sendRepeat(QWindow *window, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(window, &press);
}

} // namespace

TEST(KeyDownMonitor, ExactModifiersInItsOwnWindowOnly)
{
    Window window;
    auto *counter = new Counter(&window.top);
    counter->setFocusPolicy(Qt::StrongFocus);
    counter->show();
    counter->setFocus();
    int calls = 0;
    KeyDownMonitor monitor(window.area, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, [&] { ++calls; });

    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(calls, 1); // once per press, keypad flag aside
    EXPECT_EQ(counter->keys, 0); // swallowed
    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(window.handle(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->keys, 3);

    // The same press in another window is not ours and goes on there.
    Window other;
    auto *elsewhere = new Counter(&other.top);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->show();
    elsewhere->setFocus();
    QTest::keyClick(other.handle(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(elsewhere->keys, 1);

    // A new action is the one called; once uninstalled nothing is.
    int replaced = 0;
    monitor.setAction([&] { ++replaced; });
    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(replaced, 1);
    monitor.uninstall();
    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(calls, 1);
}

TEST(KeyDownMonitor, ClaimsItsKeyFromAShortcut)
{
    Window window;
    int shortcuts = 0;
    QShortcut shortcut(QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_Right), &window.top);
    QObject::connect(&shortcut, &QShortcut::activated, &window.top, [&] { ++shortcuts; });
    int calls = 0;
    KeyDownMonitor monitor(window.area, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, [&] { ++calls; });
    QTest::keyClick(window.handle(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shortcuts, 0);
}

TEST(ClickInsideMonitor, WatchesClicksInsideAndLetsThemThrough)
{
    Window window;
    auto *button = new QPushButton(QStringLiteral("Go"), window.area);
    button->setGeometry(0, 0, 100, 60);
    button->show();
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&] { ++clicked; });
    int calls = 0;
    ClickInsideMonitor monitor(window.area, true, [&] { ++calls; });
    EXPECT_TRUE(monitor.isInstalled());

    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicked, 1); // the button still got it
    QTest::mouseClick(window.handle(), Qt::RightButton, Qt::NoModifier, QPoint(149, 109));
    EXPECT_EQ(calls, 2); // the last pixel inside
    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(49, 80));
    EXPECT_EQ(calls, 2); // just outside

    monitor.update(false, [&] { ++calls; });
    EXPECT_FALSE(monitor.isInstalled());
    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(calls, 2);
    monitor.update(true, [&] { calls += 10; });
    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(calls, 12);
}

TEST(SpacePressMonitor, PlainSpaceOutsideTextOnly)
{
    Window window;
    int calls = 0;
    SpacePressMonitor monitor(window.area, true, [&] { ++calls; });
    QTest::keyClick(window.handle(), Qt::Key_Space);
    EXPECT_EQ(calls, 1);
    QTest::keyClick(window.handle(), Qt::Key_Space, Qt::ShiftModifier);
    sendRepeat(window.handle(), Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(calls, 1);
    monitor.setEnabled(false);
    QTest::keyClick(window.handle(), Qt::Key_Space);
    EXPECT_EQ(calls, 1);
    monitor.setEnabled(true);

    // In a field or a text view the space is typed.
    auto *field = new QLineEdit(&window.top);
    field->setGeometry(0, 0, 100, 24);
    field->show();
    field->setFocus();
    QTest::keyClick(window.handle(), Qt::Key_Space);
    EXPECT_EQ(field->text(), QStringLiteral(" "));
    auto *text = new QTextEdit(&window.top);
    text->setGeometry(0, 120, 200, 60);
    text->show();
    text->setFocus();
    QTest::keyClick(window.handle(), Qt::Key_Space);
    EXPECT_EQ(text->toPlainText(), QStringLiteral(" "));
    EXPECT_EQ(calls, 1);
    window.area->setFocus();
    monitor.uninstall();
    QTest::keyClick(window.handle(), Qt::Key_Space);
    EXPECT_EQ(calls, 1);
}

TEST(RightClickCatcher, TakesSecondaryClicksOnly)
{
    Window window;
    auto *below = new Counter(window.area);
    below->setGeometry(0, 0, 100, 60);
    below->show();
    int calls = 0;
    RightClickCatcher catcher(window.area, [&] { ++calls; });
    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 70));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(below->presses, 1);
    QTest::mouseClick(window.handle(), Qt::RightButton, Qt::NoModifier, QPoint(70, 70));
    EXPECT_EQ(calls, 1);
    QTest::mouseClick(window.handle(), Qt::LeftButton, Qt::MetaModifier, QPoint(70, 70));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(below->presses, 1); // neither reached the view below
    QTest::mouseClick(window.handle(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(calls, 2); // outside the area
}

TEST(DateNavigationKeyboardShortcuts, CtrlArrowsStepOnceOutsideText)
{
    Window window;
    int previous = 0;
    int next = 0;
    DateNavigationKeyboardShortcuts keys(window.area, [&] { ++previous; }, [&] { ++next; });
    QTest::keyClick(window.handle(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(previous, 1);
    // Held down: the repeats are swallowed without stepping.
    sendRepeat(window.handle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(next, 1);
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier), Qt::KeyboardModifiers(Qt::MetaModifier)})
        QTest::keyClick(window.handle(), Qt::Key_Right, modifiers);
    EXPECT_EQ(next, 1);

    // With the insertion point in a field the keys move through the text.
    auto *field = new QLineEdit(QStringLiteral("one two"), &window.top);
    field->show();
    field->setFocus();
    field->setCursorPosition(0);
    QTest::keyClick(window.handle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_GT(field->cursorPosition(), 0);
    EXPECT_EQ(next, 1);
    window.area->setFocus();

    // Another window being active leaves the keys alone.
    Window other;
    QTest::keyClick(window.handle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(next, 1);

    keys.setActions([&] { previous += 10; }, [&] { next += 10; });
    TestSupport::activate(&window.top);
    QTest::keyClick(window.handle(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(previous, 11);
}
