#include "Vostrel/ui/window/dismissbackground.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// Counts the wheel events that reach it.
class Behind : public QWidget
{
public:
    using QWidget::QWidget;
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }
};

class DismissBackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        behind = new Behind(&window);
        behind->setGeometry(window.rect());
        content = new QLineEdit(&window);
        content->setGeometry(150, 130, 100, 30);
        background = new DismissBackground([this] { ++first; }, content);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    Behind *behind = nullptr;
    DismissBackground *background = nullptr;
    QLineEdit *content = nullptr;
    int first = 0;
};

TEST_F(DismissBackgroundTest, OnlyALeftPressOnTheBackgroundDismissesAndEndsEditing)
{
    EXPECT_EQ(background->geometry(), QRect(50, 30, 300, 230));
    QWindow *handle = window.windowHandle();
    content->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(content->hasFocus());

    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(200, 145)); // on the content
    EXPECT_EQ(first, 0);
    QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(60, 60)); // a right press
    EXPECT_EQ(first, 0);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(20, 20)); // outside the background
    EXPECT_EQ(first, 0);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(60, 60)); // on the background
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(content->hasFocus());

    int latest = 0;
    background->setOnDismiss([&latest] { ++latest; });
    background->setOnDismiss([&latest] { latest += 10; });
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(latest, 10);

    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(latest, 10);
}

TEST_F(DismissBackgroundTest, ScrollingPassesThroughToWhatLiesBehind)
{
    const QPoint at(60, 60);
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.childAt(at), &wheel);
    EXPECT_EQ(window.childAt(at), behind);
    EXPECT_EQ(behind->wheels, 1);
}

} // namespace
