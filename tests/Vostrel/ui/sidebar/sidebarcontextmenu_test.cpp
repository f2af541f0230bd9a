#include "Vostrel/navigation/navigationfixture.h"
#include "sidebarmenutesting.h"

#include "Vostrel/agents/agentmodalmode.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/focus/focusmanager.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/focus/focussession.h"
#include "Vostrel/navigation/collectiondisplay.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/propertypickertarget.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/ui/presentation/propertypickerstate.h"
#include "Vostrel/ui/sidebar/agentcontextmenu.h"
#include "Vostrel/ui/sidebar/listcontextmenu.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/values/sectionmodalmode.h"
#include "Vostrel/values/taskmodalmode.h"

#include <QtGui/QCursor>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using namespace Vostrel;

namespace {

// The sidebar's outline in a window of its own, over managers with agents, focus and an
// account, right-clicked through its window as a pointer would.
class SidebarContextMenuTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        data.setFocusManager(&focus);
        focus.setDataManager(&data);
        agents.setDataManager(&data);
        agents.setUserManager(&users);
        data.setAgentsManager(&agents);
        data.setUserManager(&users);
        model = std::make_unique<SidebarOutlineModel>();
        model->setManagers(&data, navigation.get(), tasks.get(), &features, nullptr);
    }

    void TearDown() override
    {
        for (QMenu *menu : openMenus())
            menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.reset();
        model.reset();
        data.setAgentsManager(nullptr);
        data.setFocusManager(nullptr);
        data.setUserManager(nullptr);
        NavigationTest::TearDown();
    }

    void showOutline()
    {
        model->reload();
        view = std::make_unique<SidebarOutlineView>(model.get());
        view->resize(250, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QList<QMenu *> openMenus() const
    {
        QList<QMenu *> menus;
        if (!view)
            return menus;
        for (QMenu *menu : view->findChildren<QMenu *>(QStringLiteral("sidebarRowMenu"), Qt::FindDirectChildrenOnly)) {
            if (menu->isVisible())
                menus.append(menu);
        }
        return menus;
    }

    // The menu a secondary click at `at` (viewport coordinates) opens.
    QMenu *rightClick(const QPoint &at)
    {
        for (QMenu *menu : openMenus())
            menu->close();
        // The pointer comes to the place first, as a person's does.
        QTest::mouseMove(view->windowHandle(), view->viewport()->mapTo(view.get(), at));
        QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, view->viewport()->mapTo(view.get(), at));
        const QList<QMenu *> menus = openMenus();
        return menus.isEmpty() ? nullptr : menus.last();
    }

    QMenu *rightClickRow(const QString &nodeId)
    {
        const QModelIndex index = model->indexOfNode(nodeId);
        if (!index.isValid())
            return nullptr;
        return rightClick(view->visualRect(index).center());
    }

    Agent *addAgent(const QString &id, bool sessionHere, std::optional<QString> createdBy = std::nullopt,
                    int minutesAgo = 10)
    {
        auto agent = std::make_unique<Agent>(id, createdBy);
        agent->setAutoSaveEnabled(false);
        agent->setCreatedAt(Platform::Date::now().addingSeconds(-60.0 * minutesAgo));
        agent->session()->setDeviceId(sessionHere ? std::optional<QString>(agents.deviceIdentifier())
                                                  : std::optional<QString>(QStringLiteral("another-device")));
        return data.addAgent(std::move(agent));
    }

    FocusManager focus;
    AgentsManager agents;
    UserManager users;
    std::unique_ptr<SidebarOutlineModel> model;
    std::unique_ptr<SidebarOutlineView> view;
};

TEST_F(SidebarContextMenuTest, EmptySpaceAndRowsWithoutAPageOfferToCustomizeTheSidebar)
{
    showOutline();
    // The lists' hint while there is no list.
    EXPECT_EQ(sidebarMenuRows(rightClickRow(QStringLiteral("emptyState.lists"))), QStringList{u"Customize Sidebar"_qs});

    addList(QStringLiteral("l1"), QStringLiteral("Work"));
    model->reload();
    QApplication::processEvents();
    const QModelIndex last = model->index(model->rowCount() - 1, 0);
    const QRect lastRow = view->visualRect(last);
    ASSERT_LT(lastRow.bottom() + 40, view->viewport()->height()) << "room below the rows";
    const QModelIndex header = model->indexOfNode(QStringLiteral("header.lists"));
    ASSERT_TRUE(header.isValid());
    const QList<std::pair<const char *, QPoint>> places{
        {"empty space below the rows", QPoint(100, lastRow.bottom() + 30)},
        {"a section header", view->visualRect(header).center()},
    };
    for (const auto &[place, at] : places) {
        QMenu *menu = rightClick(at);
        ASSERT_TRUE(menu) << place;
        EXPECT_EQ(sidebarMenuRows(menu), QStringList{u"Customize Sidebar"_qs}) << place;
        EXPECT_TRUE(sidebarMenuShowsIcon(menu, u"Customize Sidebar"_qs)) << place;
    }
    navigation->setPresentedSheet(std::nullopt);
    ASSERT_TRUE(sidebarTrigger(rightClick(QPoint(100, lastRow.bottom() + 30)), u"Customize Sidebar"_qs));
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::settings(SettingsPage::sidebar));
}

TEST_F(SidebarContextMenuTest, APageRowOpensInANewTabAtTheEndOrBesideTheCurrentPage)
{
    showOutline();
    navigation->selectSidebarPage(page("all"));
    navigation->openInNewTab(page("notes"), NavigationManager::NewTabPlacement::end);
    navigation->selectTab(navigation->tabs().first());
    QMenu *menu = rightClickRow(QStringLiteral("page.analytics"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(sidebarMenuRows(menu), (QStringList{u"Open in New Tab"_qs, u"Open in Split View"_qs}));
    ASSERT_TRUE(sidebarTrigger(menu, u"Open in New Tab"_qs));
    // After the last tab, not after the selected one.
    EXPECT_EQ(shownIds(), (QStringList{u"all"_qs, u"notes"_qs, u"analytics"_qs}));

    navigation->selectTab(navigation->tabs().first());
    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.calendar")), u"Open in Split View"_qs));
    EXPECT_EQ(shownIds(), (QStringList{u"all|calendar"_qs, u"notes"_qs, u"analytics"_qs}));
}

TEST_F(SidebarContextMenuTest, AListRowHasEditNewAndFocusRowsThatAskTheManagers)
{
    List *list = addList(QStringLiteral("l1"), QStringLiteral("Work"));
    showOutline();
    std::optional<std::pair<PropertyPicker, PropertyPickerTarget::Kind>> picked;
    std::optional<QString> pickedItemId;
    Environment::setValue(view.get(), Environment::openPropertyPickerModal,
                          QVariant::fromValue(PropertyPickerState::Opener(
                              [&](std::optional<PropertyPicker> picker, const PropertyPickerTarget &target) {
                                  picked = {*picker, target.kind()};
                                  pickedItemId = target.item() ? std::optional(target.item()->id()) : std::nullopt;
                              })));
    const QString row = QStringLiteral("page.") + NavigationPage::items(ItemCollection::list(list)).id();
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    QMenu *menu = rightClickRow(row);
    ASSERT_TRUE(menu);
    EXPECT_EQ(view->selectionModel()->selectedIndexes(), selected) << "a secondary click selects no row";
    EXPECT_EQ(sidebarMenuRows(menu), (QStringList{u"Open in New Tab"_qs, u"Open in Split View"_qs, u"[Work]"_qs,
                                                  u"Edit"_qs, u"New ▸"_qs, u"Focus for ▸"_qs, u"Archive"_qs,
                                                  u"Delete"_qs}));
    // The sidebar offers no new section: that belongs to the list's own page.
    EXPECT_EQ(sidebarMenuRows(sidebarSubmenu(menu, u"New"_qs)), (QStringList{u"New Sublist"_qs, u"New Task"_qs}));
    EXPECT_EQ(sidebarMenuRows(sidebarSubmenu(menu, u"Focus for"_qs)),
              (QStringList{u"Stopwatch"_qs, u"---"_qs, u"15 minutes"_qs, u"30 minutes"_qs, u"45 minutes"_qs,
                           u"1 hour"_qs, u"---"_qs, u"Custom..."_qs}));
    for (const QString &title : {u"Edit"_qs, u"New"_qs, u"Focus for"_qs, u"Archive"_qs, u"Delete"_qs,
                                 u"New Sublist"_qs, u"New Task"_qs})
        EXPECT_TRUE(sidebarMenuShowsIcon(menu, title)) << title.toStdString();
    ASSERT_TRUE(sidebarMenuAction(menu, u"Delete"_qs));
    EXPECT_TRUE(SidebarMenuItem::isDestructive(sidebarMenuAction(menu, u"Delete"_qs)));

    // The pointer's moves went to the menu; once it closes, the row under the pointer is the
    // hovered one.
    const QRect notes = view->visualRect(model->indexOfNode(QStringLiteral("page.notes")));
    QCursor::setPos(view->viewport()->mapToGlobal(notes.center()));
    menu->close();
    EXPECT_EQ(view->hoveredNodeId(), u"page.notes");

    menu = rightClickRow(row);
    ASSERT_TRUE(sidebarTrigger(menu, u"Edit"_qs));
    EXPECT_EQ(tasks->listModalMode(), ListModalMode::edit(list));
    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"New Sublist"_qs));
    EXPECT_EQ(tasks->listModalMode(), ListModalMode::create(list));
    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"New Task"_qs));
    ASSERT_TRUE(tasks->taskModalMode());
    const auto *create = std::get_if<TaskModalMode::Create>(&tasks->taskModalMode()->value);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->defaultList, list);
    EXPECT_FALSE(create->defaultDate);
    EXPECT_FALSE(create->priority);
    EXPECT_TRUE(tasks->selectedTasks().isEmpty());

    // A length starts a timed session on the list, the stopwatch an open-ended one.
    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"30 minutes"_qs));
    ASSERT_TRUE(focus.currentSession());
    EXPECT_EQ(focus.currentSession()->focusedItem(), FocusItem::list(list));
    EXPECT_EQ(focus.currentSession()->timerSeconds(), 1800);
    focus.clearSession();
    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"Stopwatch"_qs));
    ASSERT_TRUE(focus.currentSession());
    EXPECT_EQ(focus.currentSession()->focusedItem(), FocusItem::list(list));
    EXPECT_FALSE(focus.currentSession()->timerSeconds());
    focus.clearSession();
    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"Custom..."_qs));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->first, PropertyPicker::duration);
    EXPECT_EQ(picked->second, PropertyPickerTarget::Kind::focusItem);
    EXPECT_EQ(pickedItemId, list->id());
    EXPECT_FALSE(focus.currentSession()) << "the picker asks for the length; the menu starts nothing";

    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"Archive"_qs));
    EXPECT_EQ(tasks->listToArchive(), list);
    ASSERT_TRUE(sidebarTrigger(rightClickRow(row), u"Delete"_qs));
    EXPECT_EQ(tasks->listToDelete(), list);
}

TEST_F(SidebarContextMenuTest, AnAgentRowHasEditCallAndResetRows)
{
    Agent *main = addAgent(QStringLiteral("a1"), true, std::nullopt, 20);
    Agent *helper = addAgent(QStringLiteral("a2"), true, std::nullopt, 10);
    main->setName(QStringLiteral("Ada"));
    showOutline();
    QMenu *menu = rightClickRow(QStringLiteral("page.agent.a1"));
    ASSERT_TRUE(menu);
    // The main agent is never archived or deleted from here.
    EXPECT_EQ(sidebarMenuRows(menu), (QStringList{u"Open in New Tab"_qs, u"Open in Split View"_qs, u"[Ada]"_qs,
                                                  u"Edit"_qs, u"Call"_qs, u"Reset"_qs}));
    EXPECT_EQ(sidebarMenuRows(rightClickRow(QStringLiteral("page.agent.a2"))),
              (QStringList{u"Open in New Tab"_qs, u"Open in Split View"_qs, u"[New Agent]"_qs, u"Edit"_qs,
                           u"Call"_qs, u"Reset"_qs, u"Archive"_qs, u"Delete"_qs}));

    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.agent.a1")), u"Edit"_qs));
    EXPECT_EQ(agents.agentModalMode(), AgentModalMode::edit(main));
    QSignalSpy calls(&agents, &AgentsManager::voiceCallRequested);
    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.agent.a1")), u"Call"_qs));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).at(0).toString(), u"a1");
    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.agent.a2")), u"Reset"_qs));
    EXPECT_EQ(agents.agentToReset(), helper);
    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.agent.a2")), u"Archive"_qs));
    EXPECT_EQ(agents.agentToArchive(), helper);
    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.agent.a2")), u"Delete"_qs));
    EXPECT_EQ(agents.agentToDelete(), helper);

    // While any call runs, no other call can start.
    QObject session;
    agents.setVoiceSession(&session);
    EXPECT_EQ(sidebarMenuRows(rightClickRow(QStringLiteral("page.agent.a2"))).at(4), u"Call (off)");
}

TEST_F(SidebarContextMenuTest, AGroupRowHasEditAndDelete)
{
    auto owned = std::make_unique<AgentConversation>(QStringLiteral("g1"), AgentConversationKind::group);
    owned->setAutoSaveEnabled(false);
    owned->setTitle(QStringLiteral("Team & Co"));
    AgentConversation *group = data.addGroup(std::move(owned));
    showOutline();
    QMenu *menu = rightClickRow(QStringLiteral("page.group.g1"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(sidebarMenuRows(menu), (QStringList{u"Open in New Tab"_qs, u"Open in Split View"_qs,
                                                  u"[Team & Co]"_qs, u"Edit"_qs, u"Delete"_qs}));
    ASSERT_TRUE(sidebarTrigger(menu, u"Edit"_qs));
    EXPECT_EQ(agents.groupModalMode(), GroupModalMode::edit(group));
    ASSERT_TRUE(sidebarTrigger(rightClickRow(QStringLiteral("page.group.g1")), u"Delete"_qs));
    EXPECT_EQ(agents.groupToDelete(), group);
}

// The rules of the agent menu, one case per kind of agent.
TEST_F(SidebarContextMenuTest, AgentRowsFollowOwnershipTheMainAgentAndTheDevice)
{
    users.setAuthUser(AuthUser{QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11"), std::nullopt});
    const QString me = QStringLiteral("8d0c6a0e-3b9c-4a55-9a0e-2f4b6f1d9c11");
    Agent *main = addAgent(QStringLiteral("a1"), true, me, 30);
    Agent *nobodys = addAgent(QStringLiteral("a6"), true, std::nullopt, 1);
    struct Case
    {
        const char *what;
        Agent *agent;
        QStringList rows;
    } cases[] = {
        {"another member's agent on this computer", addAgent(QStringLiteral("a2"), true, QStringLiteral("someone"), 20),
         {u"Call"_qs, u"Reset"_qs}},
        {"another member's agent elsewhere", addAgent(QStringLiteral("a3"), false, QStringLiteral("someone"), 15),
         {u"Call"_qs}},
        {"the main agent", main, {u"Edit"_qs, u"Call"_qs, u"Reset"_qs}},
        {"an own agent elsewhere", addAgent(QStringLiteral("a4"), false, me, 10),
         {u"Edit"_qs, u"Call"_qs, u"Delete"_qs}},
        {"an own agent here", addAgent(QStringLiteral("a5"), true, me, 5),
         {u"Edit"_qs, u"Call"_qs, u"Reset"_qs, u"Archive"_qs, u"Delete"_qs}},
        {"an agent nobody created, with somebody signed in", nobodys, {u"Call"_qs, u"Reset"_qs}},
    };
    for (const Case &c : cases) {
        QMenu menu;
        AgentContextMenu::addTo(&menu, &agents, &users, c.agent);
        QStringList rows = sidebarMenuRows(&menu);
        ASSERT_FALSE(rows.isEmpty()) << c.what;
        rows.removeFirst(); // the section header
        EXPECT_EQ(rows, c.rows) << c.what;
    }
    // A session without a device counts as elsewhere.
    Agent *deviceless = addAgent(QStringLiteral("a7"), true, me, 0);
    deviceless->session()->setDeviceId(std::nullopt);
    QMenu menu;
    AgentContextMenu::addTo(&menu, &agents, &users, deviceless);
    EXPECT_EQ(sidebarMenuRows(&menu).mid(1), (QStringList{u"Edit"_qs, u"Call"_qs, u"Delete"_qs}));
    // Signed out, an agent without a creator is the user's own.
    users.setAuthUser(std::nullopt);
    QMenu signedOut;
    AgentContextMenu::addTo(&signedOut, &agents, &users, nobodys);
    EXPECT_TRUE(sidebarMenuRows(&signedOut).contains(u"Edit"_qs));
}

// The rules of the list menu, one case per host choice, feature switch, layout and session.
TEST_F(SidebarContextMenuTest, ListRowsFollowTheHostTheFeaturesTheLayoutAndTheSession)
{
    List *list = addList(QStringLiteral("l1"), QStringLiteral("Work"));
    const auto rowsOf = [&](bool showAllOptions, bool showsNewSection) {
        QMenu menu;
        ListContextMenu::addTo(&menu, {tasks.get(), &features, &focus, {}}, list, showAllOptions, showsNewSection);
        QStringList rows = sidebarMenuRows(&menu);
        if (QMenu *create = sidebarSubmenu(&menu, u"New"_qs))
            rows.append(u"New: "_qs + sidebarMenuRows(create).join(u", "));
        return rows;
    };
    EXPECT_EQ(rowsOf(false, false), (QStringList{u"[Work]"_qs, u"Edit"_qs, u"Focus for ▸"_qs}));
    EXPECT_EQ(rowsOf(true, true).last(), u"New: New Sublist, New Task, New Section");

    ItemCollectionDisplay kanban;
    kanban.layout = UILayout::kanban;
    tasks->setCollectionDisplay(kanban, ItemCollection::list(list));
    EXPECT_EQ(rowsOf(true, true).last(), u"New: New Sublist, New Task, New Column");
    ItemCollectionDisplay grouped;
    grouped.grouping = TaskGrouping::priority;
    tasks->setCollectionDisplay(grouped, ItemCollection::list(list));
    EXPECT_EQ(rowsOf(true, true).last(), u"New: New Sublist, New Task") << "groups are not sections";
    tasks->setCollectionDisplay(ItemCollectionDisplay(), ItemCollection::list(list));

    disable({Feature::tasks});
    EXPECT_EQ(rowsOf(true, true).last(), u"New: New Sublist");
    disable({Feature::timeTracking});
    EXPECT_EQ(rowsOf(false, false), (QStringList{u"[Work]"_qs, u"Edit"_qs}));
    disable({});

    // A running session without an item takes the list and goes on.
    focus.setCurrentSession(data.makeFocusSession(std::nullopt, std::nullopt));
    FocusSession *running = focus.currentSession();
    {
        QMenu menu;
        ListContextMenu::addTo(&menu, {tasks.get(), &features, &focus, {}}, list, true, false);
        ASSERT_TRUE(sidebarTrigger(&menu, u"30 minutes"_qs));
    }
    EXPECT_EQ(focus.currentSession(), running) << "the session goes on";
    ASSERT_TRUE(focus.currentSession()->focusedItem());
    EXPECT_EQ(*focus.currentSession()->focusedItem(), FocusItem::list(list));
    // While it focuses this list, the menu ends it instead.
    EXPECT_EQ(rowsOf(false, false), (QStringList{u"[Work]"_qs, u"Edit"_qs, u"Unfocus List"_qs}));
    {
        QMenu menu;
        ListContextMenu::addTo(&menu, {tasks.get(), &features, &focus, {}}, list, false, false);
        ASSERT_TRUE(sidebarTrigger(&menu, u"Unfocus List"_qs));
    }
    EXPECT_FALSE(focus.currentSession());

    list->setTitle(QString());
    EXPECT_EQ(rowsOf(false, false).first(), u"[New List]");
}

} // namespace
