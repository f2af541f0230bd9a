// The completion button bound to a task, over a data manager's store.
#include "../../store/taskstorefixture.h"

#include "Vostrel/records/recurrence.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/taskcompletionbutton.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class TaskCompletionButtonTest : public TaskStoreTest
{
};

} // namespace

TEST_F(TaskCompletionButtonTest, ClickTogglesDoneAndFollowsThePendingStatus)
{
    Task *task = addTask();
    settle();
    TaskCompletionButton button(&manager, task, 17, true);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    ASSERT_NE(button.button(), nullptr);
    EXPECT_EQ(button.button()->statusCategory(), StatusCategory::notStarted);

    QTest::mouseClick(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(task->pendingStatus(), done);
    EXPECT_EQ(button.button()->statusCategory(), StatusCategory::done); // the pending status shows
    EXPECT_EQ(button.selection(), done);
    clock->advance(2s);
    EXPECT_EQ(task->status(), done);
    EXPECT_EQ(button.button()->statusCategory(), StatusCategory::done);

    // Clicking a done task opens it again.
    QTest::mouseClick(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    clock->advance(2s);
    EXPECT_EQ(task->statusCategory(), StatusCategory::notStarted);
    EXPECT_EQ(button.button()->statusCategory(), StatusCategory::notStarted);

    // A status picked in the picker is set; none changes nothing.
    button.chooseStatus(active);
    clock->advance(2s);
    EXPECT_EQ(task->status(), active);
    EXPECT_EQ(button.button()->statusCategory(), StatusCategory::active);
    button.chooseStatus(nullptr);
    EXPECT_EQ(task->status(), active);

    // A right click asks for the picker and does not toggle.
    QSignalSpy picker(&button, &TaskCompletionButton::statusPickerRequested);
    QTest::mouseClick(button.windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(picker.count(), 1);
    clock->advance(2s);
    EXPECT_EQ(task->status(), active);
}

TEST_F(TaskCompletionButtonTest, ARecurringTaskAheadShowsTheRepeatSymbolAndIgnoresClicks)
{
    Task *task = addTask();
    task->setRecurrence(Recurrence(Recurrence::Frequency::daily));
    task->setDate(Platform::Date::now().addingSeconds(3 * 24 * 3600));
    settle();
    TaskCompletionButton button(&manager, task, 17, false);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    EXPECT_TRUE(button.showsRepeatSymbol());
    EXPECT_EQ(button.size(), QSize(17, 17));
    QSignalSpy picker(&button, &TaskCompletionButton::statusPickerRequested);
    QTest::mouseClick(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QTest::mouseClick(button.windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
    clock->advance(2s);
    EXPECT_EQ(task->pendingStatus(), nullptr);
    EXPECT_EQ(task->statusCategory(), StatusCategory::notStarted);
    EXPECT_EQ(picker.count(), 0);
    // Once its day has come it is a button again.
    task->setDate(Platform::Date::now());
    EXPECT_FALSE(button.showsRepeatSymbol());
}
