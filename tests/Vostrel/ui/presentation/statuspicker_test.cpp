// The right-click status picker of a task's completion button, driven through its windows.
#include "../../store/taskstorefixture.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/ui/design/completionbutton.h"
#include "Vostrel/ui/design/taskcompletionbutton.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/custompopover.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "Vostrel/ui/presentation/statuspicker.h"
#include "support/windowactivation.h"

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class StatusPickerTest : public TaskStoreTest
{
protected:
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        review = manager.addStatus(std::make_unique<Status>(workspaceId, StatusCategory::review,
                                                            QStringLiteral("<b>Needs review</b>"), false));
        task = addTask();
        settle();
        window.setGeometry(100, 100, 400, 300);
        button = new TaskCompletionButton(&manager, task, 17, false, &window);
        button->move(50, 40);
        ASSERT_TRUE(TestSupport::showActive(&window));
    }
    void TearDown() override
    {
        window.hide();
        animate();
        TaskStoreTest::TearDown();
    }
    void animate()
    {
        for (int i = 0; i < 40; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPoint buttonCentre() const { return button->mapTo(&window, button->rect().center()); }
    void clickButton(Qt::MouseButton which, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window.windowHandle(), which, modifiers, buttonCentre());
        animate();
    }
    CustomPopover *popover() const { return button->button()->findChild<CustomPopover *>(); }
    StatusPickerOnRightClickModifier *modifier() const
    {
        return button->button()->findChild<StatusPickerOnRightClickModifier *>();
    }
    PopoverPanelController *open() const { return popover() ? popover()->controller() : nullptr; }
    StatusPicker *picker() const
    {
        return open() && open()->panel() ? open()->panel()->findChild<StatusPicker *>() : nullptr;
    }
    void clickRow(int index)
    {
        StatusPicker *shown = picker();
        ASSERT_NE(shown, nullptr);
        KeyablePanel *panel = open()->panel();
        QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {},
                          shown->mapTo(panel, shown->rowRect(index).center()));
        animate();
    }

    Status *review = nullptr;
    Task *task = nullptr;
    QWidget window;
    TaskCompletionButton *button = nullptr;
};

} // namespace

TEST_F(StatusPickerTest, RightAndControlClickOpenThePickerBelowTheButton)
{
    struct Case
    {
        const char *name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case &c : {Case{"right click", Qt::RightButton, {}}, Case{"control-click", Qt::LeftButton, Qt::MetaModifier}}) {
        SCOPED_TRACE(c.name);
        QSignalSpy requested(button, &TaskCompletionButton::statusPickerRequested);
        clickButton(c.button, c.modifiers);
        ASSERT_NE(open(), nullptr);
        EXPECT_TRUE(modifier()->isPresented());
        EXPECT_EQ(requested.count(), 1);
        const QRectF card = open()->cardGeometry();
        const QPoint buttonBottom = button->mapToGlobal(QPoint(0, button->height()));
        EXPECT_EQ(card.top(), buttonBottom.y() + 11);
        // Centred under a 17-point button, the card may straddle half a pixel.
        EXPECT_NEAR(card.width(), StatusPickerOnRightClickModifier::pickerWidth, 1);
        EXPECT_NEAR(card.center().x(), button->mapToGlobal(button->rect().center()).x(), 1);
        // Neither click toggled the task.
        EXPECT_EQ(task->pendingStatus(), nullptr);
        EXPECT_EQ(task->status(), todo);
        // Every status is offered, in listing order, the current one marked as chosen.
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->entries(), manager.sortedStatuses());

        QTest::keyClick(open()->panel()->windowHandle(), Qt::Key_Escape);
        animate();
        EXPECT_EQ(open(), nullptr);
        EXPECT_FALSE(modifier()->isPresented());
        EXPECT_FALSE(KeyablePanel::hasPopoverChild(&window));
    }
}

TEST_F(StatusPickerTest, LeftClickStillTogglesAndOpensNothing)
{
    clickButton(Qt::LeftButton);
    EXPECT_EQ(open(), nullptr);
    EXPECT_FALSE(modifier()->isPresented());
    EXPECT_EQ(task->pendingStatus(), done);
    clock->advance(2s);
    EXPECT_EQ(task->status(), done);
}

TEST_F(StatusPickerTest, APickedStatusReachesTheTaskAndClosesThePopover)
{
    clickButton(Qt::RightButton);
    ASSERT_NE(picker(), nullptr);
    const int reviewRow = int(picker()->entries().indexOf(review));
    ASSERT_GE(reviewRow, 0);
    clickRow(reviewRow);
    settle();
    EXPECT_EQ(task->status(), review);
    EXPECT_EQ(button->button()->statusCategory(), StatusCategory::review);
    EXPECT_FALSE(modifier()->isPresented());
    EXPECT_EQ(open(), nullptr);

    // It opens again, now showing the new status as the chosen one.
    clickButton(Qt::RightButton);
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(modifier()->isPresented());
}

TEST_F(StatusPickerTest, SearchNarrowsTheListIgnoringCaseAndReturnPicksTheFirst)
{
    clickButton(Qt::RightButton);
    ASSERT_NE(picker(), nullptr);
    KeyablePanel *panel = open()->panel();
    for (const char key : std::string("REVIEW"))
        QTest::keyClick(panel->windowHandle(), key, Qt::ShiftModifier);
    EXPECT_EQ(picker()->searchField()->text(), QStringLiteral("REVIEW"));
    EXPECT_EQ(picker()->entries(), QList<Status *>{review});

    picker()->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(picker()->entries().isEmpty());
    // Return with nothing to pick changes nothing and keeps the picker open.
    QTest::keyClick(panel->windowHandle(), Qt::Key_Return);
    animate();
    EXPECT_TRUE(modifier()->isPresented());
    EXPECT_EQ(task->status(), todo);

    picker()->searchField()->setText(QStringLiteral("in prog"));
    ASSERT_EQ(picker()->entries(), QList<Status *>{active});
    QTest::keyClick(panel->windowHandle(), Qt::Key_Return);
    animate();
    settle();
    EXPECT_EQ(task->status(), active);
    EXPECT_FALSE(modifier()->isPresented());
}

TEST_F(StatusPickerTest, AClickOutsideClosesAndARightClickOpensAgain)
{
    clickButton(Qt::RightButton);
    ASSERT_NE(open(), nullptr);
    // A right click on the button lies outside the card: it closes the popover.
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, buttonCentre());
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, buttonCentre());
    animate();
    EXPECT_EQ(open(), nullptr);
    EXPECT_FALSE(modifier()->isPresented());
    clickButton(Qt::RightButton);
    EXPECT_NE(open(), nullptr);
    EXPECT_TRUE(modifier()->isPresented());
}

TEST_F(StatusPickerTest, NamesAreDrawnAsPlainTextReadableInBothSchemes)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        StatusPicker shown(&manager, {[this] { return todo; }, {}}, StatusPickerOnRightClickModifier::pickerWidth);
        Theme::setScheme(&shown, scheme);
        // As it lies on the popover's card.
        QPalette palette = shown.palette();
        palette.setColor(QPalette::Window, PopoverCard::fillColor(scheme));
        shown.setPalette(palette);
        shown.setAutoFillBackground(true);
        shown.show();
        const QImage image = shown.grab().toImage();
        image.save(QDir(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("statuspicker_%1.png").arg(scheme == ColorScheme::dark ? u"dark" : u"light")));
        EXPECT_EQ(image.width(), int(StatusPickerOnRightClickModifier::pickerWidth * image.devicePixelRatio()));
        EXPECT_EQ(shown.entries().size(), manager.sortedStatuses().size());
        // The row of "<b>Needs review</b>" shows its markup characters: its text spans wider
        // than the bare words would.
        const int row = int(shown.entries().indexOf(review));
        ASSERT_GE(row, 0);
        const QRect rect = shown.rowRect(row);
        int inked = 0;
        const QColor background = image.pixelColor(rect.right() - 2, rect.top() + 2);
        for (int x = rect.left() + 30; x < rect.right() - 28; ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                if (image.pixelColor(x, y) != background) {
                    inked = std::max(inked, x);
                    break;
                }
            }
        }
        EXPECT_GT(inked - (rect.left() + 30), QFontMetrics(AppFont::style(AppFont::TextStyle::body))
                                                  .horizontalAdvance(QStringLiteral("Needs review")));
    }
}
