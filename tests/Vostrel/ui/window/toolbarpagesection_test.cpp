#include "Vostrel/app/application.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/records/note.h"
#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/window/toolbardatenavigation.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/userprofile.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/records/workspacemember.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/placeholdersheets.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/toolbardotsbutton.h"
#include "Vostrel/ui/window/toolbarlayoutmenu.h"
#include "Vostrel/ui/window/toolbarnewitembutton.h"
#include "Vostrel/ui/window/toolbarnoteslayoutcontrol.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "platform/settings.h"
#include "Vostrel/ui/window/toolbarpagesection.h"
#include "Vostrel/ui/window/toolbartabstrip.h"
#include "Vostrel/ui/window/toolbarnewtabbutton.h"
#include "support/windowactivation.h"
#include "support/expectsoon.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vostrel;
using Control = ToolbarPageSection::Control;

namespace {

std::function<bool(Feature)> allBut(QSet<Feature> off)
{
    return [off](Feature feature) { return !off.contains(feature); };
}

TEST(ToolbarPageSectionRulesTest, ControlsFollowTheFocusedPageAndTheFeatureSwitches)
{
    const auto today = NavigationPage::items(ItemCollection::scheduled(DateScope::today));
    struct Case
    {
        const char *name;
        std::optional<NavigationPage> page;
        QSet<Feature> off;
        QList<Control> expected;
    };
    const QList<Case> cases{
        {"no focused pane", std::nullopt, {}, {}},
        {"today", today, {}, {Control::layoutMenu}},
        {"today without tasks", today, {Feature::tasks}, {}},
        {"inbox", NavigationPage::items(ItemCollection::inbox()), {}, {Control::layoutMenu}},
        {"notes without tasks", NavigationPage::items(ItemCollection::notes()), {Feature::tasks}, {Control::notesLayout}},
        {"completed", NavigationPage::items(ItemCollection::completed()), {}, {}},
        {"calendar", NavigationPage::calendar(), {}, {Control::calendarDateNavigation, Control::separator, Control::meet, Control::calendars}},
        {"analytics", NavigationPage::analytics(), {}, {Control::analyticsDateNavigation, Control::separator, Control::lists, Control::separator, Control::analyticsExport}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolbarPageSection::controls(c.page, allBut(c.off)), c.expected) << c.name;

    EXPECT_FALSE(ToolbarPageSection::showsNewItemButton(
        allBut({Feature::tasks, Feature::notes, Feature::calendar, Feature::timeTracking})));
    EXPECT_TRUE(ToolbarPageSection::showsNewItemButton(allBut({Feature::tasks, Feature::notes, Feature::calendar})));
    EXPECT_FALSE(ToolbarPageSection::tabStripShowsSidebar(true, false));
}

TEST(ToolbarNewItemRowsTest, RowsFollowThePageTheFeaturesAndTheListDisplay)
{
    using Row = ToolbarNewItemButton::Row;
    const auto rowsOf = [](const ToolbarNewItemButton::Context &context) {
        QList<Row> rows;
        for (const auto &item : ToolbarNewItemButton::rows(context))
            rows.append(item.row);
        return rows;
    };
    ItemCollectionDisplay kanban;
    kanban.layout = UILayout::kanban;
    ItemCollectionDisplay grouped;
    grouped.grouping = TaskGrouping::status;
    const auto today = NavigationPage::items(ItemCollection::scheduled(DateScope::today));
    struct Case
    {
        const char *name;
        ToolbarNewItemButton::Context context;
        QList<Row> expected;
    };
    const QList<Case> cases{
        {"calendar", {NavigationPage::calendar(), allBut({}), false, {}}, {Row::event, Row::task, Row::note, Row::ramble}},
        {"calendar off", {NavigationPage::calendar(), allBut({Feature::calendar}), false, {}}, {Row::task, Row::note, Row::ramble}},
        {"analytics", {NavigationPage::analytics(), allBut({}), false, {}}, {Row::session, Row::task, Row::note, Row::ramble}},
        {"list as kanban", {today, allBut({}), true, kanban}, {Row::task, Row::note, Row::column, Row::ramble}},
        {"list as list", {today, allBut({}), true, ItemCollectionDisplay()}, {Row::task, Row::note, Row::section, Row::ramble}},
        {"grouped list", {today, allBut({}), true, grouped}, {Row::task, Row::note, Row::ramble}},
        {"not a list page", {today, allBut({}), false, ItemCollectionDisplay()}, {Row::task, Row::note, Row::ramble}},
        {"tasks and notes off", {today, allBut({Feature::tasks, Feature::notes}), true, ItemCollectionDisplay()}, {Row::ramble}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowsOf(c.context), c.expected) << c.name;
    const auto columnRow = ToolbarNewItemButton::rows({today, allBut({}), true, kanban}).at(2);
    EXPECT_EQ(columnRow.title, u"New Column");
    EXPECT_EQ(columnRow.image, u"ryx.columns.fill");
}

TEST(ToolbarLayoutMenuRulesTest, DefaultsResetsAndOfferedRows)
{
    ItemCollectionDisplay notesOnly;
    notesOnly.content = ListContent::notes;
    EXPECT_TRUE(ToolbarLayoutMenu::isAtDefault(notesOnly)); // the content choice alone is no change
    ItemCollectionDisplay changed = notesOnly;
    changed.hidesCompletedColumn = true;
    changed.filter.priority = Priority::low;
    EXPECT_FALSE(ToolbarLayoutMenu::isAtDefault(changed));
    const ItemCollectionDisplay reset = ToolbarLayoutMenu::resetDisplay(changed);
    EXPECT_EQ(reset.content, ListContent::notes);
    EXPECT_TRUE(ToolbarLayoutMenu::isAtDefault(reset));

    EXPECT_FALSE(ToolbarLayoutMenu::groupingOptions(1).contains(TaskGrouping::assignee));
    EXPECT_EQ(ToolbarLayoutMenu::groupingOptions(2).last(), TaskGrouping::assignee);
    EXPECT_EQ(ToolbarLayoutMenu::groupingOptions(2).first(), std::nullopt);

    const auto inbox = std::optional(ItemCollection::inbox());
    const auto today = std::optional(ItemCollection::scheduled(DateScope::today));
    EXPECT_FALSE(ToolbarLayoutMenu::showsLayoutControl(inbox));
    EXPECT_TRUE(ToolbarLayoutMenu::showsGroupBy(inbox));
    EXPECT_TRUE(ToolbarLayoutMenu::showsLayoutControl(today));
    EXPECT_FALSE(ToolbarLayoutMenu::showsGroupBy(today));
    ItemCollectionDisplay kanbanByStatus;
    kanbanByStatus.layout = UILayout::kanban;
    kanbanByStatus.grouping = TaskGrouping::status;
    EXPECT_FALSE(ToolbarLayoutMenu::showsCompletedToggle(kanbanByStatus, today));
    EXPECT_TRUE(ToolbarLayoutMenu::showsCompletedToggle(kanbanByStatus, ItemCollection::tasks()));
    EXPECT_EQ(ToolbarLayoutMenu::emptyGroupsTitle(kanbanByStatus), u"Show Empty Columns");
    kanbanByStatus.layout = UILayout::default_;
    EXPECT_FALSE(ToolbarLayoutMenu::showsCompletedToggle(kanbanByStatus, ItemCollection::tasks()));
    EXPECT_EQ(ToolbarLayoutMenu::emptyGroupsTitle(kanbanByStatus), u"Show Empty Sections");
    kanbanByStatus.grouping = TaskGrouping::date;
    EXPECT_FALSE(ToolbarLayoutMenu::showsEmptyGroupsToggle(kanbanByStatus));

    WorkspaceMember blank;
    blank.userId = QStringLiteral("u1");
    blank.firstName = QStringLiteral("  ");
    blank.email = QStringLiteral("ann@example.com");
    WorkspaceMember invite;
    invite.email = QStringLiteral("bo@example.com");
    const QList<WorkspaceMember> members{blank, invite};
    EXPECT_EQ(ToolbarLayoutMenu::assigneeFilterTitle(members, QStringLiteral("u1")), u"ann@example.com");
    EXPECT_EQ(ToolbarLayoutMenu::assigneeFilterTitle(members, QStringLiteral("bo@example.com")), u"bo@example.com");
    EXPECT_EQ(ToolbarLayoutMenu::assigneeFilterTitle(members, QStringLiteral("left")), u"All");
    EXPECT_EQ(ToolbarLayoutMenu::assigneeFilterTitle(members, std::nullopt), u"All");
}

class ToolbarPageSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        navigation = application.navigationManager();
        navigation->setShowSidebar(true);
        workspace = new Workspace;
        workspace->setId(QStringLiteral("w1"));
        workspace->setName(QStringLiteral("Studio"));
        WorkspaceMember ann;
        ann.userId = QStringLiteral("u1");
        ann.firstName = QStringLiteral("Ann");
        ann.email = QStringLiteral("ann@example.com");
        WorkspaceMember bo;
        bo.userId = QStringLiteral("u2");
        bo.email = QStringLiteral("bo@example.com");
        workspace->setMembers({ann, bo});
        application.workspaceManager()->setWorkspaces({workspace});
        application.workspaceManager()->setActiveWorkspace(workspace);
        DataManager *data = application.dataManager();
        for (int k = 0; k < 5; ++k) {
            List::Init init;
            init.id = QStringLiteral("list-%1").arg(k);
            init.title = QStringLiteral("List %1").arg(k);
            init.rank = QStringLiteral("r%1").arg(4 - k);
            init.color = k == 4 ? ColorAsset::brightCoral : ColorAsset::brightBlue;
            auto list = std::make_unique<List>(init);
            list->setAutoSaveEnabled(false);
            list->setShowInAnalytics(k != 0);
            lists.append(data->addList(std::move(list)));
        }
        Q_EMIT data->allListsChanged();
        window = std::make_unique<MainNavigationWindow>(application);
        // The sheets the toolbar asks for stay asked for only while a view shows them.
        placeholderSheets(window->modalPresenters());
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        application.prepareForQuit();
    }

    ToolbarPageSection *section() const { return window->navigationView()->toolbar()->pageSection(); }

    void show(const NavigationPage &page)
    {
        navigation->setCurrentPage(page);
        QApplication::processEvents();
    }

    QAction *find(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text || action->text().startsWith(text + u'\t'))
                return action;
        }
        return nullptr;
    }

    QTemporaryDir folder;
    Application application;
    NavigationManager *navigation = nullptr;
    Workspace *workspace = nullptr;
    QList<List *> lists;
    std::unique_ptr<MainNavigationWindow> window;
};

TEST_F(ToolbarPageSectionTest, LayoutMenuWritesEachChoiceAtOnceAndResetReturnsToTheDefault)
{
    List *list = lists.at(2);
    show(NavigationPage::items(ItemCollection::list(list)));
    ToolbarLayoutMenu *menuButton = section()->layoutMenu();
    ASSERT_TRUE(menuButton);
    EXPECT_EQ(section()->shownControls(), QList<Control>{Control::layoutMenu});
    ASSERT_TRUE(section()->newItemButton());
    TaskManager *tasks = application.taskManager();
    const QColor quiet = menuButton->glyphColor();

    std::unique_ptr<QMenu> menu(menuButton->buildMenu(nullptr));
    ASSERT_TRUE(find(menu.get(), QStringLiteral("Kanban")));
    EXPECT_FALSE(find(menu.get(), QStringLiteral("Reset")));
    QAction *groupBy = find(menu.get(), QStringLiteral("Group By"));
    ASSERT_TRUE(groupBy && groupBy->menu());
    EXPECT_EQ(groupBy->text(), QStringLiteral("Group By\tNone"));
    QAction *byStatus = find(groupBy->menu(), QStringLiteral("Status"));
    ASSERT_TRUE(byStatus);
    ASSERT_TRUE(find(groupBy->menu(), QStringLiteral("Assignee"))); // two members
    byStatus->trigger();
    find(menu.get(), QStringLiteral("Kanban"))->trigger();
    const ItemCollectionDisplay written = tasks->collectionDisplay(ItemCollection::list(list));
    EXPECT_EQ(written.grouping, TaskGrouping::status);
    EXPECT_EQ(written.layout, UILayout::kanban);
    EXPECT_EQ(menuButton->glyphColor(), Theme::accent(menuButton));
    EXPECT_NE(menuButton->glyphColor(), quiet);

    menu.reset(menuButton->buildMenu(nullptr));
    QAction *completed = find(menu.get(), QStringLiteral("Show Completed"));
    QAction *empty = find(menu.get(), QStringLiteral("Show Empty Columns"));
    ASSERT_TRUE(completed && empty);
    EXPECT_TRUE(completed->isChecked());
    completed->trigger();
    EXPECT_TRUE(tasks->collectionDisplay(ItemCollection::list(list)).hidesCompletedColumn);
    QAction *reset = find(menu.get(), QStringLiteral("Reset"));
    ASSERT_TRUE(reset);
    reset->trigger();
    EXPECT_TRUE(ToolbarLayoutMenu::isAtDefault(tasks->collectionDisplay(ItemCollection::list(list))));
    EXPECT_EQ(menuButton->glyphColor(), quiet);
    // Reset leaves the menu open: it comes back at once, without its Reset row.
    EXPECT_SOON(menuButton->isMenuOpen());
    auto *reopened = window->findChild<QMenu *>(QStringLiteral("layoutMenuPopover"));
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(find(reopened, QStringLiteral("Reset")));
    reopened->close();
}

TEST_F(ToolbarPageSectionTest, AnalyticsShowsTheCountedListsAndEveryPageKeepsItsControlsInANarrowWindow)
{
    show(NavigationPage::analytics());
    ToolbarDotsButton *listsButton = section()->listsButton();
    ASSERT_TRUE(listsButton);
    EXPECT_EQ(listsButton->text(), u"4 Lists");
    // The three lowest ranks: list-4 (red), list-3 and list-2.
    ASSERT_EQ(listsButton->colors().size(), 3);
    EXPECT_EQ(listsButton->colors().first(), color(ColorAsset::brightCoral, Theme::scheme(listsButton)));
    lists.at(4)->setShowInAnalytics(false);
    Q_EMIT application.dataManager()->allListsChanged();
    EXPECT_EQ(listsButton->text(), u"3 Lists");
    EXPECT_EQ(listsButton->colors().first(), color(ColorAsset::brightBlue, Theme::scheme(listsButton)));
    navigation->setPresentedSheet(PresentedSheet::shortcuts());
    QTest::mouseClick(listsButton, Qt::LeftButton);
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::analyticsFilter());

    window->resize(window->minimumWidth(), 700);
    QApplication::processEvents();
    EXPECT_GE(section()->width(), section()->sizeHint().width());

    show(NavigationPage::items(ItemCollection::completed()));
    EXPECT_TRUE(section()->shownControls().isEmpty());
    EXPECT_FALSE(section()->listsButton());
    ASSERT_TRUE(section()->newItemButton());
}

TEST_F(ToolbarPageSectionTest, TheNotesPageSwitchesBetweenListAndGalleryFromTheToolbar)
{
    TaskManager *tasks = application.taskManager();
    show(NavigationPage::items(ItemCollection::notes()));
    EXPECT_EQ(section()->shownControls(), QList<Control>{Control::notesLayout});
    ToolbarNotesLayoutControl *control = section()->notesLayoutControl();
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->isVisible());
    ASSERT_EQ(control->options().size(), 2);
    EXPECT_EQ(control->size(), QSize(66, 30)); // two 30-point cells inside a 3-point inset
    EXPECT_EQ(control->selectedId(), ToolbarNotesLayoutControl::idOf(UILayout::default_));
    const QStringList names{u"List"_qs, u"Gallery"_qs};
    const QStringList symbols{u"ryx.list.fill"_qs, u"ryx.square.grid.fill"_qs};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(control->segment(i)->accessibleName(), names.at(i));
        ASSERT_TRUE(HelpTooltip::content(control->segment(i)));
        EXPECT_EQ(HelpTooltip::content(control->segment(i))->text, names.at(i));
        ASSERT_TRUE(control->options().at(i).icon);
        EXPECT_EQ(control->options().at(i).icon->text(), symbols.at(i));
    }
    // The unchosen segment is drawn at half strength.
    EXPECT_LT(control->glyphColor(1).alphaF(), control->glyphColor(0).alphaF());

    // A click stores the notes collection's layout at once, and the choice is kept on disk.
    QTest::mouseClick(control->segment(1), Qt::LeftButton);
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::notes()).layout, UILayout::gallery);
    EXPECT_EQ(control->selectedId(), ToolbarNotesLayoutControl::idOf(UILayout::gallery));
    const QJsonObject stored = Platform::Settings::standard().value(ItemCollectionDisplay::settingsKey).toObject();
    EXPECT_EQ(stored[workspace->id()][ItemCollection::notes().id()][u"layout"].toString(), u"gallery");

    // The first segment's key brings the list back; a change made elsewhere moves the selection.
    TestSupport::activate(window.get());
    QTest::keyClick(window.get(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(tasks->collectionDisplay(ItemCollection::notes()).layout, UILayout::default_);
    ItemCollectionDisplay gallery = tasks->collectionDisplay(ItemCollection::notes());
    gallery.layout = UILayout::gallery;
    tasks->setCollectionDisplay(gallery, ItemCollection::notes());
    EXPECT_EQ(control->selectedId(), ToolbarNotesLayoutControl::idOf(UILayout::gallery));

    // The notes page keeps its control with the tasks feature off.
    UserProfile profile;
    UserPreferences preferences = profile.preferences();
    preferences.disabledFeatures = {Feature::tasks};
    profile.setPreferences(preferences);
    application.dataManager()->featureManager()->setProfile(&profile);
    QApplication::processEvents();
    EXPECT_TRUE(section()->notesLayoutControl());
    application.dataManager()->featureManager()->setProfile(nullptr);
}

// At the window's minimum width the widest page controls still leave the selected tab in
// sight, whole up to 96 points, and nothing is pushed past the window's edge.
TEST_F(ToolbarPageSectionTest, AtTheMinimumWidthTheSelectedTabAndTheStripStayInSight)
{
    application.calendarManager()->setMeetingProvider(MeetingProvider::zoom);
    List *longest = lists.at(3);
    longest->setTitle(QStringLiteral("A list whose title is far too long for any tab"));
    for (const char *id : {"inbox", "all", "notes", "analytics"})
        navigation->openInNewTab(*NavigationPage::builtInPage(QString::fromLatin1(id)),
                                 NavigationManager::NewTabPlacement::end);
    Toolbar *toolbar = window->navigationView()->toolbar();
    ToolbarTabStrip *strip = toolbar->tabStrip();
    const QList<NavigationPage> pages{NavigationPage::calendar(), NavigationPage::analytics(),
                                      NavigationPage::items(ItemCollection::list(longest)),
                                      NavigationPage::items(ItemCollection::notes()),
                                      NavigationPage::items(ItemCollection::scheduled(DateScope::today))};
    for (const NavigationPage &page : pages) {
        const std::string name = page.title().toStdString();
        navigation->selectTab(navigation->tabs().last());
        show(page);
        window->resize(window->minimumWidth(), 800);
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        ASSERT_EQ(toolbar->width(), window->minimumWidth()) << name;

        EXPECT_TRUE(strip->isVisible()) << name;
        EXPECT_GE(strip->width(), strip->minimumSizeHint().width()) << name;
        const QRectF selected = strip->tabRects().last();
        const QRectF shown = selected.intersected(QRectF(strip->rect()));
        EXPECT_GE(selected.left(), 0) << name;
        EXPECT_GE(shown.width(), std::min(selected.width(), ToolbarTabStrip::minimumShownTabWidth) - 0.5) << name;

        // The new-tab button follows the strip; the page controls keep their width and end inside
        // the window.
        const QRect newTab = toolbar->newTabButton()->geometry();
        EXPECT_GE(newTab.left(), strip->geometry().right()) << name;
        const QRect controls = section()->geometry();
        EXPECT_GE(controls.left(), newTab.right()) << name;
        EXPECT_LE(controls.right(), toolbar->width() - 1) << name;
        EXPECT_GE(controls.width(), section()->sizeHint().width()) << name;
        if (page.kind() == NavigationPage::Kind::calendar || page.kind() == NavigationPage::Kind::analytics) {
            const std::string form = section()->isCompact() ? "compact" : "full";
            EXPECT_EQ(form, "compact") << name << ": its full controls do not fit beside the tab";
        }
        window->resize(1280, 800);
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        EXPECT_FALSE(section()->isCompact()) << name;
    }
}

TEST_F(ToolbarPageSectionTest, NewMenuOffersTheTaskModalAndTheListsSection)
{
    show(NavigationPage::items(ItemCollection::list(lists.at(1))));
    ToolbarNewItemButton *button = section()->newItemButton();
    ASSERT_TRUE(button);
    std::unique_ptr<QMenu> menu(button->buildMenu(nullptr));
    QAction *task = find(menu.get(), QStringLiteral("New Task"));
    ASSERT_TRUE(task);
    ASSERT_TRUE(find(menu.get(), QStringLiteral("New Section")));
    task->trigger();
    TaskManager *tasks = application.taskManager();
    ASSERT_TRUE(tasks->taskModalMode());
    const auto *create = std::get_if<TaskModalMode::Create>(&tasks->taskModalMode()->value);
    ASSERT_TRUE(create);
    EXPECT_FALSE(create->defaultList);

    for (const auto &[scheme, name] : {std::pair{ColorScheme::light, "toolbar-list-light.png"},
                                       std::pair{ColorScheme::dark, "toolbar-list-dark.png"}}) {
        Theme::setScheme(window.get(), scheme);
        window->update();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
        EXPECT_TRUE(window->grab().save(dir + u'/' + QString::fromLatin1(name)));
    }
}

TEST_F(ToolbarPageSectionTest, SpaceBarCreatesATaskOnlyWhenNothingElseWantsIt)
{
    TaskManager *tasks = application.taskManager();
    TestSupport::activate(window.get());
    QWindow *handle = window->windowHandle();
    show(NavigationPage::items(ItemCollection::notes()));
    QTest::keyClick(handle, Qt::Key_Space);
    EXPECT_FALSE(tasks->taskModalMode()) << "never on a notes page";
    EXPECT_FALSE(QApplication::activePopupWidget()) << "and no toolbar button takes the key";

    show(NavigationPage::items(ItemCollection::list(lists.at(1))));
    navigation->setPresentedSheet(PresentedSheet::shortcuts());
    QTest::keyClick(handle, Qt::Key_Space);
    EXPECT_FALSE(tasks->taskModalMode()) << "not while a sheet is open";
    navigation->setPresentedSheet(std::nullopt);

    QTest::keyClick(handle, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(tasks->taskModalMode()) << "not with a modifier";

    auto *field = new QLineEdit(window->navigationView());
    field->show();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(handle, Qt::Key_Space);
    EXPECT_FALSE(tasks->taskModalMode()) << "a text field keeps its space";
    EXPECT_EQ(field->text(), u" ");
    delete field;

    window->navigationView()->sidebar()->outline()->setFocus();
    QTest::keyClick(handle, Qt::Key_Space);
    ASSERT_TRUE(tasks->taskModalMode());
    EXPECT_TRUE(std::holds_alternative<TaskModalMode::Create>(tasks->taskModalMode()->value));
}

TEST_F(ToolbarPageSectionTest, MeetButtonOpensThePreferredProviderByClickKeyAndMenu)
{
    CalendarManager *calendar = application.calendarManager();
    QList<QUrl> opened;
    bool opens = true;
    calendar->setURLOpener([&](const QUrl &url) {
        opened.append(url);
        return opens;
    });
    calendar->setMeetingProvider(MeetingProvider::zoom);
    show(NavigationPage::calendar());
    EXPECT_EQ(section()->shownControls(),
              (QList<Control>{Control::calendarDateNavigation, Control::separator, Control::meet, Control::calendars}));
    QAbstractButton *meet = section()->meetButton();
    ASSERT_TRUE(meet);
    EXPECT_EQ(meet->accessibleName(), u"New Zoom");
    QTest::mouseClick(meet, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), calendar->newMeetingLink(MeetingProvider::zoom));

    TestSupport::activate(window.get());
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), calendar->newMeetingLink(MeetingProvider::zoom));

    // The menu lists every provider whatever is preferred, and choosing one keeps the preference.
    std::unique_ptr<QMenu> menu(section()->buildMeetMenu(nullptr));
    for (const char *name : {"Google Meet", "Zoom", "Microsoft Teams", "FaceTime"})
        EXPECT_TRUE(find(menu.get(), QString::fromLatin1(name))) << name;
    find(menu.get(), QStringLiteral("FaceTime"))->trigger();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.last().toString(), u"facetime://");
    EXPECT_EQ(calendar->meetingProvider(), MeetingProvider::zoom);

    // Nothing to open it with: the failure is told, not swallowed.
    opens = false;
    QSignalSpy failed(section(), &ToolbarPageSection::meetingFailed);
    QTest::mouseClick(section()->meetButton(), Qt::LeftButton);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.first().first().toString().isEmpty());

    // No preferred provider: no button and no key, the other controls stay.
    calendar->setMeetingProvider(MeetingProvider::none);
    QApplication::processEvents();
    EXPECT_FALSE(section()->meetButton());
    EXPECT_EQ(section()->shownControls(),
              (QList<Control>{Control::calendarDateNavigation, Control::separator, Control::calendars}));
    const qsizetype before = opened.size();
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened.size(), before);
    calendar->setMeetingProvider(MeetingProvider::googleMeet);
}

TEST_F(ToolbarPageSectionTest, CalendarControlsStepTheLayoutsPeriodAndCountTheShownCalendars)
{
    CalendarManager *calendar = application.calendarManager();
    calendar->setLayout(CalendarLayout::timeGrid(7));
    calendar->setSelectedDate(Platform::Date::now());
    show(NavigationPage::calendar());
    ToolbarDateNavigation *dates = section()->dateNavigation();
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->periodButton()->text(), CalendarLayout::timeGrid(7).title());
    EXPECT_FALSE(dates->todayButton()->isEnabled());

    const qint64 start = CalendarManager::dayIndex(calendar->selectedDate());
    TestSupport::activate(window.get());
    QTest::keyClick(window->windowHandle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(CalendarManager::dayIndex(calendar->selectedDate()), start + 7);
    EXPECT_TRUE(section()->dateNavigation()->todayButton()->isEnabled());
    calendar->setLayout(CalendarLayout::timeGrid(1));
    QApplication::processEvents();
    EXPECT_EQ(section()->dateNavigation()->periodButton()->text(), CalendarLayout::timeGrid(1).title());
    QTest::mouseClick(section()->dateNavigation()->previousButton(), Qt::LeftButton);
    EXPECT_EQ(CalendarManager::dayIndex(calendar->selectedDate()), start + 6);
    QTest::mouseClick(section()->dateNavigation()->todayButton(), Qt::LeftButton);
    EXPECT_EQ(CalendarManager::dayIndex(calendar->selectedDate()), start);
    EXPECT_FALSE(section()->dateNavigation()->todayButton()->isEnabled());

    ToolbarDotsButton *calendars = section()->calendarsButton();
    ASSERT_TRUE(calendars);
    QList<EventCalendar> all;
    for (const char *colour : {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff"}) {
        Platform::StoredCalendar stored;
        stored.identifier = QString::fromLatin1(colour);
        stored.title = QString::fromLatin1(colour);
        stored.colorName = QString::fromLatin1(colour);
        all.append(EventCalendar(stored));
    }
    DataManager *data = application.dataManager();
    data->setAllCalendars(all);
    const struct
    {
        QList<int> visible;
        const char *label;
        QList<QColor> dots;
    } cases[] = {
        {{}, "0 Calendars", {}},
        {{3}, "1 Calendar", {QColor(0xff, 0xff, 0)}},
        {{4, 3, 2, 1, 0}, "5 Calendars", {QColor(0xff, 0, 0), QColor(0, 0xff, 0), QColor(0, 0, 0xff)}},
    };
    for (const auto &c : cases) {
        QList<EventCalendar> visible;
        for (int index : c.visible)
            visible.append(all.at(index));
        data->setVisibleCalendars(visible);
        QApplication::processEvents();
        EXPECT_EQ(calendars->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(calendars->colors(), c.dots) << c.label;
    }
    navigation->setPresentedSheet(PresentedSheet::shortcuts());
    QTest::mouseClick(calendars, Qt::LeftButton);
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::calendarSettings());
    navigation->setPresentedSheet(std::nullopt);
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::calendarSettings());
    navigation->setPresentedSheet(std::nullopt);

    for (const auto &[scheme, name] : {std::pair{ColorScheme::light, "toolbar-calendar-light.png"},
                                       std::pair{ColorScheme::dark, "toolbar-calendar-dark.png"}}) {
        Theme::setScheme(window.get(), scheme);
        window->update();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
        EXPECT_TRUE(window->grab().save(dir + u'/' + QString::fromLatin1(name)));
    }
}

TEST_F(ToolbarPageSectionTest, AnalyticsPeriodStepsByTheFrequency)
{
    AnalyticsManager *analytics = application.analyticsManager();
    analytics->setSelectedFrequency(Frequency::weekly);
    show(NavigationPage::analytics());
    ToolbarDateNavigation *dates = section()->dateNavigation();
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->periodButton()->text(), tabTitle(Frequency::weekly));
    EXPECT_FALSE(dates->todayButton()->isEnabled());
    const Platform::Date now = analytics->selectedDate();
    QTest::mouseClick(dates->previousButton(), Qt::LeftButton);
    EXPECT_EQ(analytics->selectedDate(), steppedDate(Frequency::weekly, now, -1));
    EXPECT_FALSE(analytics->isShowingCurrentPeriod());
    EXPECT_TRUE(section()->dateNavigation()->todayButton()->isEnabled());
    analytics->setSelectedFrequency(Frequency::monthly);
    QApplication::processEvents();
    EXPECT_EQ(section()->dateNavigation()->periodButton()->text(), tabTitle(Frequency::monthly));
    EXPECT_TRUE(analytics->isShowingCurrentPeriod());
    analytics->setSelectedFrequency(Frequency::daily);
}

TEST_F(ToolbarPageSectionTest, NewMenuCreatesEventsSessionsAndNotesWhereTheyBelong)
{
    show(NavigationPage::calendar());
    std::unique_ptr<QMenu> menu(section()->newItemButton()->buildMenu(nullptr));
    QAction *event = find(menu.get(), QStringLiteral("New Event"));
    ASSERT_TRUE(event);
    EXPECT_FALSE(find(menu.get(), QStringLiteral("New Session")));
    application.calendarManager()->setEditedItem(std::nullopt);
    event->trigger();
    ASSERT_TRUE(application.dataManager()->calendarStore());
    EXPECT_TRUE(application.calendarManager()->editedItem().has_value());

    show(NavigationPage::analytics());
    menu.reset(section()->newItemButton()->buildMenu(nullptr));
    QAction *session = find(menu.get(), QStringLiteral("New Session"));
    ASSERT_TRUE(session);
    application.analyticsManager()->setFocusSegmentModalMode(std::nullopt);
    session->trigger();
    EXPECT_EQ(application.analyticsManager()->focusSegmentModalMode(), FocusSegmentModalMode::create());

    show(NavigationPage::items(ItemCollection::list(lists.at(3))));
    menu.reset(section()->newItemButton()->buildMenu(nullptr));
    QAction *note = find(menu.get(), QStringLiteral("New Note"));
    ASSERT_TRUE(note);
    note->trigger();
    QApplication::processEvents();
    const auto pane = navigation->focusedPane();
    ASSERT_TRUE(pane);
    ASSERT_EQ(pane->page.kind(), NavigationPage::Kind::note);
}

} // namespace
