#include "Vostrel/ui/presentation/modalalert.h"
#include "Vostrel/ui/presentation/modalalertcatalogue.h"

#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Vostrel;
using Catalogue = ModalAlertCatalogue;

TEST(ModalAlertCatalogue, BuildsTitlesMessagesAndButtonsFromTheirValues)
{
    struct Case
    {
        AlertContent content;
        QString title;
        std::optional<QString> message;
        QStringList buttons;
    };
    const Case cases[] = {
        {Catalogue::clientConsent(QStringLiteral("Raycast"), {}, {}), QStringLiteral("Allow Raycast to use Vostrel?"),
         QStringLiteral("It can see and change your tasks and lists."), {QStringLiteral("Allow"), QStringLiteral("Deny")}},
        {Catalogue::deleteAgent(QStringLiteral("New Agent"), {}), QStringLiteral("Delete \"New Agent\"?"),
         QStringLiteral("This deletes the agent and its conversation."), {QStringLiteral("Delete"), QStringLiteral("Cancel")}},
        // An empty group title leaves two quotes side by side.
        {Catalogue::deleteGroup(QString(), {}), QStringLiteral("Delete \"\"?"),
         QStringLiteral("This deletes the group and its messages. The agents stay."),
         {QStringLiteral("Delete"), QStringLiteral("Cancel")}},
        {Catalogue::delegateTask(QStringLiteral("New Task"), QStringLiteral("Ada"), {}),
         QStringLiteral("Delegate \"New Task\" to Ada?"), QStringLiteral("It moves to In Progress and Ada starts working on it."),
         {QStringLiteral("Delegate"), QStringLiteral("Cancel")}},
        {Catalogue::harnessNotSetUp(Catalogue::Harness::vostrel), QStringLiteral("Vostrel isn't set up"),
         QStringLiteral("Set up Vostrel in Settings, or choose another provider there."), {QStringLiteral("OK")}},
        {Catalogue::fileRefused(QStringLiteral("movie.mov"), Catalogue::attachmentLimitMessage()),
         QStringLiteral("\"movie.mov\" can't be attached"), QStringLiteral("Attachments are single files up to 50 MB."),
         {QStringLiteral("OK")}},
        {Catalogue::changeRepeatingEvent({Catalogue::Span::futureEvents}, {}, {}, {}),
         QStringLiteral("You're changing a repeating event."), std::nullopt,
         {QStringLiteral("This and Following Events"), QStringLiteral("Cancel")}},
        {Catalogue::changeRepeatingEvent({Catalogue::Span::futureEvents, Catalogue::Span::thisEvent}, {}, {}, {}),
         QStringLiteral("You're changing a repeating event."), std::nullopt,
         {QStringLiteral("Only This Event"), QStringLiteral("This and Following Events"), QStringLiteral("Cancel")}},
        {Catalogue::deleteEventWithAttendees(true, {}, {}), QStringLiteral("Are you sure you want to decline this event?"),
         QStringLiteral("If you decline this event, the organizer will be notified. You can't undo this action."),
         {QStringLiteral("Decline"), QStringLiteral("Cancel")}},
        {Catalogue::deleteCalendarTasks(0, {}, {}, {}), QStringLiteral("You're deleting a task."),
         QStringLiteral("Do you want to unschedule this task, or permanently delete it?"),
         {QStringLiteral("Unschedule Task"), QStringLiteral("Delete Task"), QStringLiteral("Cancel")}},
        {Catalogue::deleteCalendarTasks(3, {}, {}, {}), QStringLiteral("You're deleting 3 tasks."),
         QStringLiteral("Do you want to unschedule these tasks, or permanently delete them?"),
         {QStringLiteral("Unschedule Tasks"), QStringLiteral("Delete Tasks"), QStringLiteral("Cancel")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.content.title, c.title);
        EXPECT_EQ(c.content.message, c.message) << c.title.toStdString();
        EXPECT_EQ(c.content.buttonTitles(), c.buttons) << c.title.toStdString();
    }
    EXPECT_EQ(Catalogue::deleteList(QStringLiteral("x"), {}).buttons.first().role, AlertContent::Role::destructive);
    EXPECT_EQ(Catalogue::archiveList(QStringLiteral("x"), {}).buttons.first().role, AlertContent::Role::none);
}

class ModalAlertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 600, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        alert = new ModalAlert(&window, PresentationBinding([this] { return listName; }, [this] { listName.reset(); }),
                               [this]() -> std::optional<AlertContent> {
                                   if (!listName)
                                       return std::nullopt;
                                   const QString shown = *listName;
                                   return Catalogue::deleteList(shown, [this, shown] { deleted.append(shown); });
                               });
    }
    void raise(const QString &name)
    {
        listName = name;
        alert->sync();
    }
    void press(const QString &title)
    {
        QMessageBox *box = alert->box();
        ASSERT_TRUE(box);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == title) {
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, button->mapTo(box, button->rect().center()));
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }

    QWidget window;
    ModalAlert *alert = nullptr;
    std::optional<QString> listName;
    QStringList deleted;
};

TEST_F(ModalAlertTest, ConfirmingRunsTheOperationOnceAndClearsTheValue)
{
    raise(QStringLiteral("Groceries"));
    ASSERT_TRUE(alert->box());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert->box()));
    press(QStringLiteral("Delete"));
    QApplication::processEvents();
    EXPECT_EQ(deleted, QStringList{QStringLiteral("Groceries")});
    EXPECT_FALSE(listName);
    EXPECT_FALSE(alert->box());
}

TEST_F(ModalAlertTest, CancelLeavesTheListAndClearsTheValue)
{
    raise(QStringLiteral("Groceries"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert->box()));
    press(QStringLiteral("Cancel"));
    QApplication::processEvents();
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_FALSE(listName);
}

TEST_F(ModalAlertTest, ClearingTheValueClosesTheAlertWithoutRunningAnything)
{
    raise(QStringLiteral("Groceries"));
    QPointer<QMessageBox> box = alert->box();
    listName.reset();
    alert->sync();
    QApplication::processEvents();
    EXPECT_FALSE(alert->box());
    EXPECT_TRUE(!box || !box->isVisible());
    EXPECT_TRUE(deleted.isEmpty());
}

TEST_F(ModalAlertTest, NamesThatLookLikeMarkupAreShownAsWritten)
{
    raise(QStringLiteral("<b>Work</b> & <i>home</i>"));
    QMessageBox *box = alert->box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    const auto labels = box->findChildren<QLabel *>();
    bool found = false;
    for (const QLabel *label : labels) {
        if (label->text().contains(QStringLiteral("<b>Work</b>"))) {
            found = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(found);
}
