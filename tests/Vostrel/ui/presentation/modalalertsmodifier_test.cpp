#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/agents/mcpmanager.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/event.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/attachment.h"
#include "Vostrel/records/attachmentowner.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/task.h"
#include "Vostrel/services/filesmanager.h"
#include "Vostrel/store/recordops_fixture.h"
#include "Vostrel/values/appearancesettings.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/modalalert.h"
#include "Vostrel/ui/presentation/modalalertsmodifier.h"
#include "platform/applicationpaths.h"
#include "platform/backend/backendclient.h"
#include "platform/calendarstore.h"
#include "platform/uuid.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

#include <algorithm>

using namespace Vostrel;
using Alert = ModalAlertsModifier::Alert;

namespace {

const Platform::Date kStart = Platform::Date::fromSecondsSinceEpoch(1'800'000'000);

// The alerts over a real window, with every manager wired to a data manager on a temporary
// store and a calendar store in memory.
class ModalAlertsTest : public RecordOpsFixture
{
protected:
    void SetUp() override
    {
        RecordOpsFixture::SetUp();
        auto opened = Platform::CalendarStore::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(opened);
        calendarStore = std::move(*opened);
        Platform::StoredCalendar home{QString(), QStringLiteral("Home"), QStringLiteral("blue"), true};
        ASSERT_TRUE(calendarStore->saveCalendar(home));
        homeCalendar = home.identifier;
        manager->setCalendarStore(calendarStore.get());
        tasks = std::make_unique<TaskManager>(Platform::Settings::standard());
        tasks->setDataManager(manager.get());
        calendar = std::make_unique<CalendarManager>(Platform::Settings::standard());
        calendar->setDataManager(manager.get());
        agents = std::make_unique<AgentsManager>();
        agents->setDataManager(manager.get());
        manager->setAgentsManager(agents.get());
        mcp = std::make_unique<MCPManager>();
        files = std::make_unique<FilesManager>(nullptr);
        window = std::make_unique<QWidget>();
        window->resize(640, 420);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        alerts = new ModalAlertsModifier(window.get(), tasks.get(), calendar.get(), agents.get(), manager.get(),
                                         mcp.get(), files.get());
    }

    void TearDown() override
    {
        window.reset();
        manager->setCalendarStore(nullptr);
        manager->setAgentsManager(nullptr);
        RecordOpsFixture::TearDown();
    }

    QMessageBox *box()
    {
        QApplication::processEvents();
        return alerts->openBox();
    }

    // The buttons in the order the alert lists them.
    static QStringList buttonTitles(QMessageBox *shown)
    {
        QList<QAbstractButton *> buttons = shown->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
            return a->property("alertButton").toInt() < b->property("alertButton").toInt();
        });
        QStringList titles;
        for (QAbstractButton *button : buttons)
            titles.append(button->text());
        return titles;
    }

    // Presses the button of the alert on screen, as a user does, and returns before any later
    // work of the event loop has run.
    void click(const QString &title)
    {
        QMessageBox *shown = alerts->openBox();
        ASSERT_TRUE(shown) << "no alert to press " << title.toStdString();
        for (QAbstractButton *button : shown->buttons()) {
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    // Presses the button of the alert on screen, as a user does.
    void press(const QString &title)
    {
        QMessageBox *shown = box();
        ASSERT_TRUE(shown) << "no alert to press " << title.toStdString();
        for (QAbstractButton *button : shown->buttons()) {
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString() << " in " << buttonTitles(shown).join(u'|').toStdString();
    }

    List *makeList(const QString &title)
    {
        DataManager::NewList values;
        values.id = Platform::newUuidString();
        values.title = title;
        return manager->createList(values);
    }

    Agent *makeAgent(const QString &name)
    {
        clock->advance(std::chrono::milliseconds(5));
        DataManager::NewAgent values;
        values.name = name;
        return manager->createAgent(values);
    }

    Task *makeTask(const QString &title, std::optional<Platform::Date> date = std::nullopt)
    {
        auto made = std::make_unique<Task>();
        made->setAutoSaveEnabled(false);
        made->setTitle(title);
        made->setRankInList(QStringLiteral("m") + title);
        made->setDate(date);
        made->setAutoSaveEnabled(true);
        return manager->addTask(std::move(made));
    }

    // A stored event of the home calendar, as the calendar page holds it.
    std::shared_ptr<Event> makeEvent(const QString &title, const QString &rule = {}, QStringList attendees = {},
                                     bool organizedByUser = true)
    {
        Platform::CalendarEvent stored;
        stored.calendarIdentifier = homeCalendar;
        stored.title = title;
        stored.startDate = kStart;
        stored.endDate = kStart.addingSeconds(3600);
        stored.recurrenceRule = rule;
        stored.attendees = std::move(attendees);
        stored.organizedByUser = organizedByUser;
        EXPECT_TRUE(calendarStore->saveEvent(stored, Platform::CalendarSpan::thisEvent));
        return manager->eventForIdentifier(stored.eventIdentifier);
    }

    bool storeHasEvent(const QString &identifier) const { return calendarStore->event(identifier).has_value(); }

    static MCPAuthorization consentRequest(const QString &clientName)
    {
        MCPAuthorization request;
        request.id = QStringLiteral("authorization-1");
        request.redirectUri = QUrl(QStringLiteral("https://client.example/callback"));
        request.client.name = clientName;
        return request;
    }

    std::unique_ptr<Platform::CalendarStore> calendarStore;
    QString homeCalendar;
    std::unique_ptr<TaskManager> tasks;
    std::unique_ptr<CalendarManager> calendar;
    std::unique_ptr<AgentsManager> agents;
    std::unique_ptr<MCPManager> mcp;
    std::unique_ptr<FilesManager> files;
    std::unique_ptr<QWidget> window;
    ModalAlertsModifier *alerts = nullptr; // owned by the window
};

TEST_F(ModalAlertsTest, EachStateShowsItsAlertOnTheWindowAndCancelClearsItAndTouchesNothing)
{
    List *list = makeList(QStringLiteral("Errands"));
    Agent *ada = makeAgent(QStringLiteral("Ada"));
    Agent *nameless = makeAgent(QString());
    AgentConversation *group = manager->createGroup(QString(), {ada});
    Task *untitled = makeTask(QString());
    Task *dated = makeTask(QStringLiteral("Water plants"), kStart);
    const std::shared_ptr<Event> repeating = makeEvent(QStringLiteral("Standup"), QStringLiteral("FREQ=DAILY"));
    const std::shared_ptr<Event> invitation =
        makeEvent(QStringLiteral("Review"), QString(), {QStringLiteral("ana@example.com")}, false);
    ASSERT_TRUE(list && ada && nameless && group && untitled && dated && repeating && invitation);
    flush();

    struct Case
    {
        Alert alert;
        std::function<void()> raise;
        QString title;
        std::optional<QString> message;
        QStringList buttons;
        QString cancel;
        std::function<bool()> cleared;
    };
    const QString deleteMessage = QStringLiteral(
        "This will permanently delete the list, all nested lists, and all tasks in them. This action cannot be undone.");
    const Case cases[] = {
        {Alert::clientConsent, [&] { mcp->setPendingAuthorization(consentRequest(QStringLiteral("Raycast"))); },
         QStringLiteral("Allow Raycast to use Vostrel?"), QStringLiteral("It can see and change your tasks and lists."),
         {QStringLiteral("Allow"), QStringLiteral("Deny")}, QStringLiteral("Deny"),
         [&] { return !mcp->pendingAuthorization(); }},
        {Alert::unresponsiveAgent, [&] { mcp->setUnresponsiveAgent(QStringLiteral("Cursor Agent")); },
         QStringLiteral("Cursor Agent isn't responding"), QStringLiteral("Check its connection in Settings."),
         {QStringLiteral("OK")}, QStringLiteral("OK"), [&] { return !mcp->unresponsiveAgent(); }},
        {Alert::deleteList, [&] { tasks->setListToDelete(list); }, QStringLiteral("Delete \"Errands\"?"), deleteMessage,
         {QStringLiteral("Delete"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !tasks->listToDelete(); }},
        {Alert::archiveList, [&] { tasks->setListToArchive(list); }, QStringLiteral("Archive \"Errands\"?"),
         QStringLiteral("This hides the list and any nested lists from the sidebar. You can restore it anytime from "
                        "the sidebar settings."),
         {QStringLiteral("Archive"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !tasks->listToArchive(); }},
        {Alert::deleteAgent, [&] { agents->setAgentToDelete(nameless); }, QStringLiteral("Delete \"New Agent\"?"),
         QStringLiteral("This deletes the agent and its conversation."),
         {QStringLiteral("Delete"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !agents->agentToDelete(); }},
        {Alert::deleteGroup, [&] { agents->setGroupToDelete(group); }, QStringLiteral("Delete \"\"?"),
         QStringLiteral("This deletes the group and its messages. The agents stay."),
         {QStringLiteral("Delete"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !agents->groupToDelete(); }},
        {Alert::resetAgent, [&] { agents->setAgentToReset(nameless); }, QStringLiteral("Reset \"New Agent\"?"),
         QStringLiteral("This deletes the agent's conversation and starts a new one."),
         {QStringLiteral("Reset"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !agents->agentToReset(); }},
        {Alert::archiveAgent, [&] { agents->setAgentToArchive(ada); }, QStringLiteral("Archive \"Ada\"?"),
         QStringLiteral("This hides the agent from the sidebar. You can restore it anytime from the sidebar settings."),
         {QStringLiteral("Archive"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !agents->agentToArchive(); }},
        {Alert::delegateTask, [&] { agents->setDelegationToConfirm(untitled, ada); },
         QStringLiteral("Delegate \"New Task\" to Ada?"),
         QStringLiteral("It moves to In Progress and Ada starts working on it."),
         {QStringLiteral("Delegate"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !agents->delegationToConfirm(); }},
        {Alert::harnessNotSetUp, [&] { agents->setHarnessAlert(AgentHarness::vostrel); },
         QStringLiteral("Vostrel isn't set up"),
         QStringLiteral("Set up Vostrel in Settings, or choose another provider there."), {QStringLiteral("OK")},
         QStringLiteral("OK"), [&] { return !agents->harnessAlert(); }},
        {Alert::fileRefused, [&] { files->setRejectedFileName(QStringLiteral("movie.mov")); },
         QStringLiteral("\"movie.mov\" can't be attached"), QStringLiteral("Attachments are single files up to 50 MB."),
         {QStringLiteral("OK")}, QStringLiteral("OK"), [&] { return !files->rejectedFileName(); }},
        {Alert::deleteRepeatingEvent, [&] { calendar->requestEventDeletion(repeating); },
         QStringLiteral("You're deleting an event."),
         QStringLiteral("Do you want to delete this and all future occurrences of this event, or only the selected "
                        "occurrence?"),
         {QStringLiteral("Delete Only This Event"), QStringLiteral("Delete All Future Events"), QStringLiteral("Cancel")},
         QStringLiteral("Cancel"),
         [&] { return !calendar->showRecurringDeleteAlert() && !calendar->eventPendingDeletion(); }},
        {Alert::changeRepeatingEvent,
         [&] {
             repeating->setTitle(QStringLiteral("Daily standup"));
             ASSERT_TRUE(manager->saveEvent(*repeating));
         },
         QStringLiteral("You're changing a repeating event."), std::nullopt,
         {QStringLiteral("Only This Event"), QStringLiteral("This and Following Events"), QStringLiteral("Cancel")},
         QStringLiteral("Cancel"), [&] { return !manager->eventSaveToConfirm() && repeating->title() == u"Standup"; }},
        {Alert::deleteEventWithAttendees, [&] { calendar->requestEventDeletion(invitation); },
         QStringLiteral("Are you sure you want to decline this event?"),
         QStringLiteral("If you decline this event, the organizer will be notified. You can't undo this action."),
         {QStringLiteral("Decline"), QStringLiteral("Cancel")}, QStringLiteral("Cancel"),
         [&] { return !calendar->showAttendeeDeleteAlert() && !calendar->eventPendingAttendeeDeletion(); }},
        {Alert::deleteCalendarTasks,
         [&] {
             calendar->setSelectedItems({CalendarItem::task(dated)});
             calendar->deleteSelection();
         },
         QStringLiteral("You're deleting a task."),
         QStringLiteral("Do you want to unschedule this task, or permanently delete it?"),
         {QStringLiteral("Unschedule Task"), QStringLiteral("Delete Task"), QStringLiteral("Cancel")},
         QStringLiteral("Cancel"),
         [&] {
             // Cancel keeps the selection.
             return !calendar->showTaskDeleteAlert() && calendar->tasksPendingDeletion().isEmpty()
                    && calendar->selectedItems().size() == 1;
         }},
    };
    for (const Case &c : cases) {
        const QString name = c.title;
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(box()) << "an alert was left open";
        c.raise();
        QMessageBox *shown = box();
        ASSERT_TRUE(shown);
        EXPECT_EQ(alerts->openAlert(), c.alert);
        EXPECT_EQ(shown->parentWidget(), window.get());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->text(), c.title);
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->informativeText().isEmpty(), !c.message.has_value());
        if (c.message) {
            EXPECT_EQ(shown->informativeText(), *c.message);
        }
        EXPECT_EQ(buttonTitles(shown), c.buttons);
        press(c.cancel);
        EXPECT_TRUE(c.cleared());
        EXPECT_FALSE(box());
    }
    flush();
    // Nothing was deleted, archived, assigned or removed.
    EXPECT_TRUE(manager->allLists().contains(list->id()));
    EXPECT_FALSE(list->archivedAt());
    EXPECT_TRUE(manager->allAgents().contains(ada->id()));
    EXPECT_TRUE(manager->allAgents().contains(nameless->id()));
    EXPECT_FALSE(ada->archivedAt());
    EXPECT_TRUE(manager->allGroups().contains(group->id()));
    EXPECT_FALSE(untitled->assignment().aiAssignee());
    EXPECT_FALSE(dated->deletedAt());
    EXPECT_EQ(dated->date(), kStart);
    EXPECT_TRUE(storeHasEvent(repeating->eventIdentifier()));
    EXPECT_EQ(calendarStore->event(repeating->eventIdentifier())->title, QStringLiteral("Standup"));
    EXPECT_TRUE(storeHasEvent(invitation->eventIdentifier()));
    EXPECT_EQ(count(QStringLiteral("lists"), QStringLiteral("id = ? AND deleted_at IS NULL"), {list->id()}), 1);
}

TEST_F(ModalAlertsTest, ConfirmingRunsTheOperationOnTheRecordsItWasShownWith)
{
    List *errands = makeList(QStringLiteral("Errands"));
    List *trips = makeList(QStringLiteral("Trips"));
    Agent *ada = makeAgent(QStringLiteral("Ada"));
    Agent *bo = makeAgent(QStringLiteral("Bo"));
    AgentConversation *group = manager->createGroup(QStringLiteral("Team"), {ada, bo});
    Task *task = makeTask(QStringLiteral("Write report"));
    ASSERT_TRUE(errands && trips && ada && bo && group && task);
    const QString groupId = group->id();
    const QString errandsId = errands->id();
    flush();
    QSignalSpy handedOn(agents.get(), &AgentsManager::delegatedTasksDue);

    struct Case
    {
        QString name;
        std::function<void()> raise;
        QString button;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {QStringLiteral("delete list"), [&] { tasks->setListToDelete(errands); }, QStringLiteral("Delete"),
         [&] { return !manager->allLists().contains(errandsId) && !tasks->listToDelete(); }},
        {QStringLiteral("archive list"), [&] { tasks->setListToArchive(trips); }, QStringLiteral("Archive"),
         [&] { return trips->archivedAt() && !tasks->listToArchive(); }},
        {QStringLiteral("archive agent"), [&] { agents->setAgentToArchive(bo); }, QStringLiteral("Archive"),
         [&] { return bo->archivedAt() == clock->now() && !agents->agentToArchive(); }},
        {QStringLiteral("delete group"), [&] { agents->setGroupToDelete(group); }, QStringLiteral("Delete"),
         [&] { return !manager->allGroups().contains(groupId) && !agents->groupToDelete(); }},
        {QStringLiteral("delegate"), [&] { agents->setDelegationToConfirm(task, ada); }, QStringLiteral("Delegate"),
         [&] {
             const auto assignee = task->assignment().aiAssignee();
             return assignee && assignee->isAgent() && assignee->value() == ada->id() && !agents->delegationToConfirm()
                    && handedOn.size() == 1 && handedOn.at(0).at(0).toString() == ada->id()
                    && handedOn.at(0).at(1).toStringList() == QStringList{task->id()};
         }},
        {QStringLiteral("delete agent"), [&] { agents->setAgentToDelete(ada); }, QStringLiteral("Delete"),
         [&] { return !manager->allAgents().contains(ada->id()) && ada->deletedAt() && !agents->agentToDelete(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.raise();
        press(c.button);
        EXPECT_TRUE(c.done());
        EXPECT_FALSE(box());
    }
    flush();
    EXPECT_EQ(count(QStringLiteral("lists"), QStringLiteral("id = ? AND deleted_at IS NOT NULL"), {errandsId}), 1);
}

TEST_F(ModalAlertsTest, ListAlertsWithoutADataManagerOnlyClose)
{
    List *errands = makeList(QStringLiteral("Errands"));
    flush();
    tasks->setDataManager(nullptr);
    tasks->setListToDelete(errands);
    press(QStringLiteral("Delete"));
    tasks->setListToArchive(errands);
    press(QStringLiteral("Archive"));
    EXPECT_FALSE(tasks->listToDelete());
    EXPECT_FALSE(tasks->listToArchive());
    EXPECT_TRUE(manager->allLists().contains(errands->id()));
    EXPECT_FALSE(errands->deletedAt());
    EXPECT_FALSE(errands->archivedAt());
}

TEST_F(ModalAlertsTest, ResetClosesAtOnceThenClearsTheConversationAndGreets)
{
    Agent *echo = makeAgent(QStringLiteral("Echo"));
    ASSERT_TRUE(echo);
    echo->conversation()->setPrompt(AgentPrompt{QStringLiteral("draft"), {}});
    echo->session()->setHarnessSessionId(QStringLiteral("harness-1"));
    flush();
    undo.removeAllActions();
    QSignalSpy greeted(agents.get(), &AgentsManager::hiddenTurnRequested);

    agents->setAgentToReset(echo);
    ASSERT_TRUE(box());
    click(QStringLiteral("Reset"));
    // The alert is gone before the reset has run.
    EXPECT_FALSE(alerts->openBox());
    EXPECT_FALSE(agents->agentToReset());
    EXPECT_TRUE(greeted.isEmpty());
    EXPECT_EQ(echo->conversation()->prompt().text, QStringLiteral("draft"));
    for (int round = 0; round < 200 && greeted.isEmpty(); ++round) {
        db->database().waitForIdle();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(greeted.size(), 1);
    EXPECT_EQ(greeted.at(0).at(0).toString(), echo->id());
    EXPECT_EQ(echo->conversation()->prompt(), AgentPrompt());
    EXPECT_FALSE(echo->session()->harnessSessionId());
    endTurn();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Reset Agent"));

    // Without the data manager the turn still stops and the agent still greets; nothing is cleared.
    echo->conversation()->setPrompt(AgentPrompt{QStringLiteral("second draft"), {}});
    agents->setDataManager(nullptr);
    agents->setAgentToReset(echo);
    press(QStringLiteral("Reset"));
    QCoreApplication::processEvents();
    EXPECT_EQ(greeted.size(), 2);
    EXPECT_EQ(echo->conversation()->prompt().text, QStringLiteral("second draft"));
}

TEST_F(ModalAlertsTest, AttendeeAlertLeadsToTheRepeatingEventAlertForTheSameEvent)
{
    const std::shared_ptr<Event> planning =
        makeEvent(QStringLiteral("Planning"), QStringLiteral("FREQ=WEEKLY"), {QStringLiteral("bo@example.com")});
    ASSERT_TRUE(planning);
    calendar->setSelectedItems({CalendarItem::event(planning)});
    calendar->setEditedItem(CalendarItem::event(planning));
    calendar->deleteSelection();
    QMessageBox *first = box();
    ASSERT_TRUE(first);
    EXPECT_EQ(alerts->openAlert(), Alert::deleteEventWithAttendees);
    // The user's own event with attendees is deleted, not declined.
    EXPECT_EQ(first->text(), QStringLiteral("Are you sure you want to delete this event?"));
    EXPECT_EQ(buttonTitles(first), (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
    press(QStringLiteral("Delete"));
    EXPECT_FALSE(calendar->editedItem());
    EXPECT_FALSE(calendar->showAttendeeDeleteAlert());
    ASSERT_TRUE(box());
    EXPECT_EQ(alerts->openAlert(), Alert::deleteRepeatingEvent);
    EXPECT_EQ(calendar->eventPendingDeletion(), planning);
    EXPECT_TRUE(storeHasEvent(planning->eventIdentifier()));
    press(QStringLiteral("Delete All Future Events"));
    EXPECT_FALSE(storeHasEvent(planning->eventIdentifier()));
    EXPECT_FALSE(calendar->eventPendingDeletion());
    EXPECT_FALSE(calendar->showRecurringDeleteAlert());
    EXPECT_TRUE(calendar->selectedItems().isEmpty());
    EXPECT_FALSE(box());
}

TEST_F(ModalAlertsTest, RepeatingEventChangeOffersTheSpansOfTheChangeAndCancelReverts)
{
    const std::shared_ptr<Event> standup = makeEvent(QStringLiteral("Standup"), QStringLiteral("FREQ=DAILY"));
    const std::shared_ptr<Event> retro = makeEvent(QStringLiteral("Retro"), QStringLiteral("FREQ=WEEKLY"));
    const std::shared_ptr<Event> single = makeEvent(QStringLiteral("Dentist"));
    ASSERT_TRUE(standup && retro && single);

    // An event that does not repeat is written at once.
    single->setTitle(QStringLiteral("Dentist at 3"));
    ASSERT_TRUE(manager->saveEvent(*single));
    EXPECT_FALSE(box());
    EXPECT_EQ(calendarStore->event(single->eventIdentifier())->title, QStringLiteral("Dentist at 3"));

    standup->setTitle(QStringLiteral("Daily standup"));
    ASSERT_TRUE(manager->saveEvent(*standup));
    EXPECT_EQ(calendarStore->event(standup->eventIdentifier())->title, QStringLiteral("Standup")); // not yet
    ASSERT_TRUE(box());
    EXPECT_EQ(alerts->openAlert(), Alert::changeRepeatingEvent);
    EXPECT_EQ(buttonTitles(box()), (QStringList{QStringLiteral("Only This Event"),
                                                QStringLiteral("This and Following Events"), QStringLiteral("Cancel")}));
    // While one change waits, another is dropped and refused.
    retro->setTitle(QStringLiteral("Retro moved"));
    const auto refused = manager->saveEvent(*retro);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, Platform::CalendarStoreError::Code::superseded);
    EXPECT_EQ(retro->title(), QStringLiteral("Retro"));
    EXPECT_EQ(manager->eventSaveToConfirm()->event, standup.get());
    press(QStringLiteral("Only This Event"));
    EXPECT_EQ(calendarStore->event(standup->eventIdentifier())->title, QStringLiteral("Daily standup"));
    EXPECT_FALSE(manager->eventSaveToConfirm());
    EXPECT_FALSE(box());

    // A new rule can only apply from here on.
    retro->setRecurrenceRule(QStringLiteral("FREQ=MONTHLY"));
    ASSERT_TRUE(manager->saveEvent(*retro));
    ASSERT_TRUE(box());
    EXPECT_EQ(buttonTitles(box()), (QStringList{QStringLiteral("This and Following Events"), QStringLiteral("Cancel")}));
    press(QStringLiteral("This and Following Events"));
    EXPECT_EQ(calendarStore->event(retro->eventIdentifier())->recurrenceRule, QStringLiteral("FREQ=MONTHLY"));

    // Cancel drops the edits, calendar included, and writes nothing.
    Platform::StoredCalendar work{QString(), QStringLiteral("Work"), QStringLiteral("green"), true};
    ASSERT_TRUE(calendarStore->saveCalendar(work));
    const std::optional<EventCalendar> home = retro->calendar();
    ASSERT_TRUE(home);
    EventCalendar moved(work);
    retro->setTitle(QStringLiteral("Retro (moved)"));
    retro->setCalendar(moved);
    QSignalSpy titleChanged(retro.get(), &Event::titleChanged);
    ASSERT_TRUE(manager->saveEvent(*retro));
    press(QStringLiteral("Cancel"));
    EXPECT_FALSE(manager->eventSaveToConfirm());
    EXPECT_EQ(retro->title(), QStringLiteral("Retro"));
    EXPECT_FALSE(retro->hasChanges());
    EXPECT_EQ(retro->calendar(), home);
    EXPECT_EQ(titleChanged.size(), 1);
    EXPECT_EQ(calendarStore->event(retro->eventIdentifier())->title, QStringLiteral("Retro"));
    EXPECT_EQ(calendarStore->event(retro->eventIdentifier())->calendarIdentifier, homeCalendar);
}

TEST_F(ModalAlertsTest, CalendarTaskAlertFollowsTheCountAndItsActionsEmptyTheSelection)
{
    Task *a = makeTask(QStringLiteral("A"), kStart);
    Task *b = makeTask(QStringLiteral("B"), kStart);
    Task *c = makeTask(QStringLiteral("C"), kStart);
    const std::shared_ptr<Event> lunch = makeEvent(QStringLiteral("Lunch"));
    flush();
    calendar->setSelectedItems({CalendarItem::task(a), CalendarItem::task(b), CalendarItem::task(c),
                                CalendarItem::event(lunch)});
    calendar->deleteSelection();
    // The event of a larger selection goes at once, without an alert of its own.
    EXPECT_FALSE(storeHasEvent(lunch->eventIdentifier()));
    QMessageBox *shown = box();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), QStringLiteral("You're deleting 3 tasks."));
    EXPECT_EQ(shown->informativeText(), QStringLiteral("Do you want to unschedule these tasks, or permanently delete them?"));
    EXPECT_EQ(buttonTitles(shown), (QStringList{QStringLiteral("Unschedule Tasks"), QStringLiteral("Delete Tasks"),
                                                QStringLiteral("Cancel")}));
    press(QStringLiteral("Delete Tasks"));
    for (Task *task : {a, b, c})
        EXPECT_TRUE(task->deletedAt());
    EXPECT_TRUE(calendar->selectedItems().isEmpty());
    EXPECT_TRUE(calendar->tasksPendingDeletion().isEmpty());
    EXPECT_FALSE(calendar->showTaskDeleteAlert());

    Task *d = makeTask(QStringLiteral("D"), kStart);
    calendar->setSelectedItems({CalendarItem::task(d)});
    calendar->deleteSelection();
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->text(), QStringLiteral("You're deleting a task."));
    press(QStringLiteral("Unschedule Task"));
    EXPECT_FALSE(d->date());
    EXPECT_FALSE(d->deletedAt());
    EXPECT_TRUE(calendar->selectedItems().isEmpty());

    // Escape is Cancel: the task stays pending no more, the selection stays.
    calendar->setSelectedItems({CalendarItem::task(d)});
    calendar->deleteSelection();
    ASSERT_TRUE(box());
    QTest::keyClick(box()->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(box());
    EXPECT_FALSE(calendar->showTaskDeleteAlert());
    EXPECT_TRUE(calendar->tasksPendingDeletion().isEmpty());
    EXPECT_EQ(calendar->selectedItems().size(), 1);
}

TEST_F(ModalAlertsTest, OneAlertAtATimeInCatalogueOrderAndNamesStayPlainText)
{
    List *markup = makeList(QStringLiteral("<b>Bold</b> & <i>co</i>"));
    flush();
    tasks->setListToDelete(markup);
    // Raised while another alert is up: it waits its turn.
    files->setRejectedFileName(QStringLiteral("<img src=x>.png"));
    QMessageBox *shown = box();
    ASSERT_TRUE(shown);
    EXPECT_EQ(alerts->openAlert(), Alert::deleteList);
    auto *label = shown->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("Delete \"<b>Bold</b> & <i>co</i>\"?"));
    press(QStringLiteral("Cancel"));
    // The refused file waited and shows next.
    ASSERT_TRUE(box());
    EXPECT_EQ(alerts->openAlert(), Alert::fileRefused);
    EXPECT_EQ(box()->text(), QStringLiteral("\"<img src=x>.png\" can't be attached"));
    // Clearing the state from code closes the alert without running anything.
    files->setRejectedFileName(std::nullopt);
    EXPECT_FALSE(box());
}

TEST_F(ModalAlertsTest, LooksRightInBothSchemes)
{
    Agent *ada = makeAgent(QStringLiteral("Ada"));
    flush();
    const QPalette before = QGuiApplication::palette();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QGuiApplication::setPalette(applicationPalette(scheme, QColor(QStringLiteral("#0a84ff"))));
        Theme::setScheme(window.get(), scheme);
        agents->setAgentToReset(ada);
        QMessageBox *shown = box();
        ASSERT_TRUE(shown);
        QTest::qWait(50);
        const QImage image = shown->grab().toImage();
        ASSERT_FALSE(image.isNull());
        image.save(QDir(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("modalalert_%1.png").arg(scheme == ColorScheme::dark ? u"dark" : u"light")));
        // The box follows the scheme: its background is dark in dark, light in light.
        const QColor background = image.pixelColor(2, 2);
        if (scheme == ColorScheme::dark)
            EXPECT_LT(background.lightness(), 128);
        else
            EXPECT_GT(background.lightness(), 128);
        press(QStringLiteral("Cancel"));
    }
    QGuiApplication::setPalette(before);
}

TEST(FilesManagerStaging, RefusesFoldersAndOversizeFilesByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Photos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString huge = dir.filePath(QStringLiteral("movie.mov"));
    const QString limit = dir.filePath(QStringLiteral("exact.bin"));
    for (const auto &[path, size] : {std::pair{huge, FilesManager::maxAttachmentSize + 1},
                                     std::pair{limit, FilesManager::maxAttachmentSize}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse: nothing is written
    }
    EXPECT_FALSE(FilesManager::canAttach(folder));
    EXPECT_FALSE(FilesManager::canAttach(huge));
    EXPECT_FALSE(FilesManager::canAttach(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(FilesManager::canAttach(limit));
    EXPECT_EQ(FilesManager::attachmentLimitMessage(), QStringLiteral("Attachments are single files up to 50 MB."));

    Platform::BackendClient client(QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("key"));
    client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("USER-1")});
    FilesManager files(&client);
    QSignalSpy refused(&files, &FilesManager::rejectedFileNameChanged);
    EXPECT_FALSE(files.stageFile(folder, AttachmentOwner::message));
    EXPECT_EQ(files.rejectedFileName(), QStringLiteral("Photos"));
    EXPECT_FALSE(files.stageFile(huge, AttachmentOwner::message));
    EXPECT_EQ(files.rejectedFileName(), QStringLiteral("movie.mov"));
    EXPECT_EQ(refused.size(), 2);
}

TEST(FilesManagerStaging, StagesAFileByItsDigestForTheSignedInUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = Platform::ApplicationPaths::overriddenDataFolder();
    Platform::ApplicationPaths::setDataFolderOverride(dir.filePath(QStringLiteral("data")));
    const QString path = dir.filePath(QStringLiteral("Notes.Final.M+D"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    Platform::BackendClient client(QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("key"));
    FilesManager files(&client);
    // Nobody signed in: refused by name.
    EXPECT_FALSE(files.stageFile(path, AttachmentOwner::message));
    EXPECT_EQ(files.rejectedFileName(), QStringLiteral("Notes.Final.M+D"));
    files.setRejectedFileName(std::nullopt);

    client.setSession(Platform::BackendSession{QStringLiteral("token"), QStringLiteral("USER-1")});
    const std::optional<Attachment> staged = files.stageFile(path, AttachmentOwner::task, QStringLiteral("ws-1"));
    ASSERT_TRUE(staged);
    // SHA-256 of "hello"; the extension keeps letters and digits only, lower-cased.
    const QString object =
        QStringLiteral("workspaces/ws-1/tasks/2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824.md");
    EXPECT_EQ(staged->name(), QStringLiteral("Notes.Final.M+D"));
    EXPECT_EQ(staged->url(), QUrl(QStringLiteral("storage://files/") + object));
    QFile pending(QDir(files.pendingUploadsFolder()).filePath(object));
    ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
    EXPECT_EQ(pending.readAll(), QByteArray("hello"));
    EXPECT_TRUE(QFile::exists(QDir(files.filesFolder()).filePath(object)));
    EXPECT_FALSE(files.rejectedFileName());
    Platform::ApplicationPaths::setDataFolderOverride(previous);
}

} // namespace
