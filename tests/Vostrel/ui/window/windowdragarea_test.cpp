// A strip's empty background moves and zooms its window; controls on it keep their clicks.
#include "Vostrel/ui/window/windowdragarea.h"

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

struct StripWindow
{
    StripWindow()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        strip = new QWidget(&window);
        strip->setFixedHeight(52);
        auto *row = new QHBoxLayout(strip);
        button = new QPushButton(QStringLiteral("New"), strip);
        row->addWidget(button);
        row->addStretch();
        column->addWidget(strip);
        column->addStretch();
        window.resize(400, 300);
        window.move(100, 100);
        area = WindowDragArea::install(strip);
        area->setSystemMove([this](QWindow *handle) {
            systemMoves << handle;
            return systemMoveWorks;
        });
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }

    QPoint empty() const { return QPoint(strip->width() - 40, strip->height() / 2); }

    void drag(QPoint from, QPoint by)
    {
        // The pointer's screen position, fixed at the press: the strip moves under it.
        const QPoint screenOrigin = strip->mapToGlobal(QPoint(0, 0));
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 4;
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + by * step / steps;
            QMouseEvent move(QEvent::MouseMove, at, screenOrigin + at, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
        }
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, from + by);
    }

    QWidget window;
    QWidget *strip;
    QPushButton *button;
    WindowDragArea *area;
    QList<QWindow *> systemMoves;
    bool systemMoveWorks = true;
    int clicks = 0;
};

} // namespace

TEST(WindowDragArea, DraggingTheEmptyStripHandsTheMoveToTheWindowSystemOnce)
{
    StripWindow w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.drag(w.empty(), QPoint(60, 25));
    ASSERT_EQ(w.systemMoves.size(), 1);
    EXPECT_EQ(w.systemMoves[0], w.window.windowHandle());
    EXPECT_EQ(w.window.pos(), QPoint(100, 100)) << "the window system moves it, not we";

    // A press without movement is no drag.
    QTest::mouseClick(w.strip, Qt::LeftButton, Qt::NoModifier, w.empty());
    EXPECT_EQ(w.systemMoves.size(), 1);
}

TEST(WindowDragArea, WithoutASystemMoveTheWindowFollowsThePointer)
{
    StripWindow w;
    w.systemMoveWorks = false;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    const QPoint start = w.window.pos();
    w.drag(w.empty(), QPoint(60, 24));
    EXPECT_EQ(w.window.pos(), start + QPoint(60, 24));
}

TEST(WindowDragArea, ControlsKeepTheirClicksAndMoveNothing)
{
    StripWindow w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QTest::mouseClick(w.button, Qt::LeftButton, Qt::NoModifier, w.button->rect().center());
    EXPECT_EQ(w.clicks, 1);
    QTest::mouseDClick(w.button, Qt::LeftButton, Qt::NoModifier, w.button->rect().center());
    EXPECT_FALSE(w.window.isMaximized()) << "a double-click on a control does not zoom";
    EXPECT_TRUE(w.systemMoves.isEmpty());
}

TEST(WindowDragArea, ADoubleClickOnTheEmptyStripZoomsAndRestores)
{
    StripWindow w;
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QTest::mouseDClick(w.strip, Qt::LeftButton, Qt::NoModifier, w.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.isMaximized(); }, 5000));
    // A maximised window is not dragged.
    w.drag(w.empty(), QPoint(80, 30));
    EXPECT_TRUE(w.systemMoves.isEmpty());
    QTest::mouseDClick(w.strip, Qt::LeftButton, Qt::NoModifier, w.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window.isMaximized(); }, 5000));
    // The right button neither zooms nor drags. Its events are sent directly: a right-button
    // double click through the test library leaves pressed-button state that later tests in the
    // same program trip over.
    const QPoint at = w.empty();
    const QPoint global = w.strip->mapToGlobal(at);
    for (const auto &[type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::RightButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
                                        std::pair{QEvent::MouseButtonDblClick, Qt::RightButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent event(type, at, global, Qt::RightButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w.strip, &event);
    }
    QApplication::processEvents();
    EXPECT_FALSE(w.window.isMaximized());
    EXPECT_TRUE(w.systemMoves.isEmpty());
}
