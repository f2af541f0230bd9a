#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/app/application.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/customsheet.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/modalpresenters.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/values/taskmodalmode.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/placeholdersheets.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/toolbardotsbutton.h"
#include "Vostrel/ui/window/toolbarpagesection.h"
#include "platform/clock.h"
#include "support/windowactivation.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QEnterEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

class ModalHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        navigation = application.navigationManager();
        navigation->setShowSidebar(true);
        DataManager *data = application.dataManager();
        List::Init init;
        init.id = QStringLiteral("list-0");
        init.title = QStringLiteral("Garden");
        init.rank = init.id;
        auto list = std::make_unique<List>(init);
        list->setAutoSaveEnabled(false);
        garden = data->addList(std::move(list));
        Q_EMIT data->allListsChanged();
        window = std::make_unique<MainNavigationWindow>(application);
        window->resize(1280, 800);
        ASSERT_TRUE(TestSupport::showActive(window.get()));
        // The space bar waits for the store's first load, which a signed-out start finishes
        // once the session check answers.
        ASSERT_TRUE(QTest::qWaitFor([data] { return data->hasCompletedFirstLoad(); }, 10000));
        QApplication::processEvents();
    }

    void TearDown() override
    {
        window.reset();
        application.prepareForQuit();
    }

    void settle(int frames = 50)
    {
        for (int i = 0; i < frames; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The sheets open over the window, by their views' names.
    QStringList openSheets() const
    {
        QStringList names;
        for (const ModalPanel *panel : window->findChildren<ModalPanel *>()) {
            if (!panel->isClosed() && !panel->isDismissing() && panel->content())
                names.append(panel->content()->objectName());
        }
        return names;
    }

    // Runs the action of `name` in a menu the view opens.
    static void choose(QWidget *owner, const QString &menuName, const QString &name)
    {
        QMenu *menu = nullptr;
        for (QMenu *candidate : owner->findChildren<QMenu *>(menuName)) {
            if (candidate->isVisible())
                menu = candidate;
        }
        ASSERT_TRUE(menu) << menuName.toStdString();
        auto *action = menu->findChild<QAction *>(name);
        ASSERT_TRUE(action) << name.toStdString();
        action->trigger();
        menu->close();
    }

    // A command a person gives in the window, the sheet it asks for, and whether the value
    // behind that sheet is still set.
    struct Command
    {
        const char *name;
        std::function<void(ModalHostTest &)> run;
        QString sheet;
        std::function<bool(ModalHostTest &)> isRequested;
    };
    static QString modal(ModalPresenters::Modal m) { return QStringLiteral("modal-%1").arg(int(m)); }
    static QList<Command> commands()
    {
        using T = ModalHostTest;
        using M = ModalPresenters::Modal;
        const auto presented = [](T &t) { return t.navigation->presentedSheet().has_value(); };
        const auto account = [](const QString &row) {
            return [row](T &t) {
                Sidebar *sidebar = t.window->navigationView()->sidebar();
                QTest::mouseClick(sidebar->accountButton(), Qt::LeftButton);
                choose(sidebar, QStringLiteral("accountMenu"), row);
            };
        };
        return {
            {"new list", [](T &t) { t.outline()->addToSection(SidebarSection::lists, QPoint(10, 10)); }, modal(M::list),
             [](T &t) { return t.application.taskManager()->listModalMode().has_value(); }},
            {"new agent",
             [](T &t) {
                 t.outline()->addToSection(SidebarSection::agents, t.outline()->mapToGlobal(QPoint(10, 10)));
                 choose(t.outline(), QStringLiteral("newAgentMenu"), QStringLiteral("newAgent"));
             },
             modal(M::agent), [](T &t) { return t.application.agentsManager()->agentModalMode().has_value(); }},
            {"connect agent",
             [](T &t) {
                 t.outline()->addToSection(SidebarSection::agents, t.outline()->mapToGlobal(QPoint(10, 10)));
                 choose(t.outline(), QStringLiteral("newAgentMenu"), QStringLiteral("connectAgent"));
             },
             QStringLiteral("settings"), presented},
            {"groups plus", [](T &t) { t.outline()->addToSection(SidebarSection::groups, QPoint(10, 10)); },
             modal(M::group), [](T &t) { return t.application.agentsManager()->groupModalMode().has_value(); }},
            {"lists button",
             [](T &t) {
                 t.navigation->setCurrentPage(NavigationPage::analytics());
                 QApplication::processEvents();
                 QTest::mouseClick(t.window->navigationView()->toolbar()->pageSection()->listsButton(), Qt::LeftButton);
             },
             QStringLiteral("analyticsFilter"), presented},
            {"calendars button",
             [](T &t) {
                 t.navigation->setCurrentPage(NavigationPage::calendar());
                 QApplication::processEvents();
                 QTest::mouseClick(t.window->navigationView()->toolbar()->pageSection()->calendarsButton(),
                                   Qt::LeftButton);
             },
             QStringLiteral("calendarSettings"), presented},
            {"new task",
             [](T &t) {
                 t.navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(t.garden)));
                 QApplication::processEvents();
                 // Window shortcuts need the window active again after the menus.
                 TestSupport::activate(t.window.get());
                 QTest::keyClick(t.window->windowHandle(), Qt::Key_N, Qt::ControlModifier);
             },
             modal(M::task), [](T &t) { return t.application.taskManager()->taskModalMode().has_value(); }},
            {"account settings", account(QStringLiteral("Settings")), QStringLiteral("settings"), presented},
            {"account shortcuts", account(QStringLiteral("Shortcuts")), QStringLiteral("shortcuts"), presented},
            {"account feedback", account(QStringLiteral("Feedback")), QStringLiteral("feedback"), presented},
            {"account what's new", account(QStringLiteral("What's New")), modal(M::changelog),
             [](T &t) { return t.application.changelogManager()->showsModal(); }},
        };
    }

    SidebarOutlineView *outline() const { return window->navigationView()->sidebar()->outline(); }

    Platform::ScopedManualClock clock;
    QTemporaryDir folder;
    Application application;
    NavigationManager *navigation = nullptr;
    List *garden = nullptr;
    std::unique_ptr<MainNavigationWindow> window;
};

TEST_F(ModalHostTest, TheWindowHostsEverySheetWithTheApplicationsManagers)
{
    ModalPresenters *modals = window->modalPresenters();
    ASSERT_TRUE(modals);
    EXPECT_EQ(ModalPresenters::of(window->navigationView()), modals);
    for (const ModalPresenters::Modal m : ModalPresenters::allModals())
        EXPECT_TRUE(modals->presenter(m)) << int(m);
    ASSERT_TRUE(modals->router());

    modals->setContent(ModalPresenters::Modal::task, [] {
        auto *view = new QLabel(QStringLiteral("New task"));
        view->setObjectName(QStringLiteral("taskView"));
        view->setFixedSize(360, 160);
        return view;
    });
    TaskManager *tasks = application.taskManager();
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
    settle();
    EXPECT_EQ(openSheets(), QStringList{QStringLiteral("taskView")});
    ModalPanel *sheet = window->findChild<ModalPanel *>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->geometry(), window->rect());
    // The sheet's content reads the window's managers.
    EXPECT_EQ(Environment::manager(sheet->content(), "TaskManager"), tasks);
    EXPECT_EQ(Environment::manager(sheet->content(), "ChangelogManager"), application.changelogManager());
    for (const auto &[scheme, name] : {std::pair{ColorScheme::light, "modalhost-task-light.png"},
                                       std::pair{ColorScheme::dark, "modalhost-task-dark.png"}}) {
        Theme::setScheme(window.get(), scheme);
        // The stand-in view's text follows the scheme the way a real sheet's does.
        QPalette palette = sheet->content()->palette();
        palette.setColor(QPalette::WindowText, Theme::primary(scheme));
        sheet->content()->setPalette(palette);
        settle(2);
        const QImage image = window->grab().toImage();
        // The backdrop dims the window around the card; the card's middle is not the backdrop.
        const QColor corner = image.pixelColor(4, image.height() - 4);
        const QColor card = image.pixelColor(sheet->cardRect().toRect().topLeft() * window->devicePixelRatio()
                                             + QPoint(20, 8));
        EXPECT_NE(corner, card) << name;
        image.save(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()) + u'/' + QString::fromLatin1(name));
    }
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(tasks->taskModalMode());
    EXPECT_TRUE(openSheets().isEmpty());

    // Clearing the value from code closes it too.
    navigation->setPresentedSheet(std::nullopt);
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
    settle();
    ASSERT_EQ(openSheets().size(), 1);
    tasks->setTaskModalMode(std::nullopt);
    settle();
    EXPECT_TRUE(openSheets().isEmpty());
}

// As the application ships, no command's view exists yet: each request is cleared at once and
// nothing opens, so nothing waits on a sheet that never shows.
TEST_F(ModalHostTest, CommandsWhoseViewsComeLaterOpenNothingAndLeaveNoRequest)
{
    for (const Command &command : commands()) {
        SCOPED_TRACE(command.name);
        command.run(*this);
        settle();
        EXPECT_FALSE(command.isRequested(*this));
        EXPECT_TRUE(openSheets().isEmpty());
    }
}

TEST_F(ModalHostTest, EveryCommandOpensItsSheetInTheWindowOnceItsViewIsThere)
{
    placeholderSheets(window->modalPresenters());
    for (const Command &command : commands()) {
        SCOPED_TRACE(command.name);
        command.run(*this);
        settle();
        EXPECT_TRUE(command.isRequested(*this));
        EXPECT_EQ(openSheets(), QStringList{command.sheet});
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(command.isRequested(*this));
        EXPECT_TRUE(openSheets().isEmpty());
    }
}

TEST_F(ModalHostTest, TheSpaceBarMakesNoTaskWhileAnySheetIsOpen)
{
    placeholderSheets(window->modalPresenters());
    navigation->setCurrentPage(NavigationPage::items(ItemCollection::list(garden)));
    AgentsManager *agents = application.agentsManager();
    TaskManager *tasks = application.taskManager();
    agents->setAgentModalMode(AgentModalMode::create());
    settle();
    ASSERT_EQ(openSheets().size(), 1);
    EXPECT_FALSE(window->isSpaceShortcutEnabled());
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(tasks->taskModalMode());
    agents->setAgentModalMode(std::nullopt);
    settle();
    outline()->setFocus();
    EXPECT_TRUE(window->isSpaceShortcutEnabled());
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(tasks->taskModalMode());
}

TEST_F(ModalHostTest, WhatsNewWhileAskedForStaysAskedFor)
{
    placeholderSheets(window->modalPresenters());
    ChangelogManager *changelog = application.changelogManager();
    changelog->setShowsModal(true);
    settle();
    Sidebar *sidebar = window->navigationView()->sidebar();
    QTest::mouseClick(sidebar->accountButton(), Qt::LeftButton);
    choose(sidebar, QStringLiteral("accountMenu"), QStringLiteral("What's New"));
    settle();
    EXPECT_TRUE(changelog->showsModal());
    EXPECT_EQ(changelog->lastSeenVersion(), changelog->currentVersion());
    EXPECT_EQ(openSheets().size(), 1);
}

TEST_F(ModalHostTest, NewGroupIsOfferedForTwoAgentsUntilAGroupExists)
{
    DataManager *data = application.dataManager();
    const auto rows = [this] {
        outline()->addToSection(SidebarSection::agents, outline()->mapToGlobal(QPoint(10, 10)));
        QStringList names;
        for (QMenu *menu : outline()->findChildren<QMenu *>(QStringLiteral("newAgentMenu"))) {
            if (!menu->isVisible())
                continue;
            for (QAction *action : menu->actions())
                names.append(action->objectName());
            menu->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return names;
    };
    const auto addAgent = [data](const QString &id) {
        auto agent = std::make_unique<Agent>(id);
        agent->setAutoSaveEnabled(false);
        return data->addAgent(std::move(agent));
    };
    addAgent(QStringLiteral("agent-1"));
    EXPECT_EQ(rows(), (QStringList{u"newAgent"_qs, u"connectAgent"_qs}));
    Agent *archived = addAgent(QStringLiteral("agent-2"));
    archived->setArchivedAt(Platform::Clock::current().now());
    EXPECT_EQ(rows(), (QStringList{u"newAgent"_qs, u"connectAgent"_qs})) << "archived agents do not count";
    addAgent(QStringLiteral("agent-3"));
    EXPECT_EQ(rows(), (QStringList{u"newAgent"_qs, u"connectAgent"_qs, u"newGroup"_qs}));
    auto group = std::make_unique<AgentConversation>(QStringLiteral("group-1"), AgentConversationKind::group);
    group->setAutoSaveEnabled(false);
    data->addGroup(std::move(group));
    EXPECT_EQ(rows(), (QStringList{u"newAgent"_qs, u"connectAgent"_qs}));

    // The groups header's "+" creates a group, with the pointer over the sidebar.
    placeholderSheets(window->modalPresenters());
    outline()->outlineModel()->reload();
    QApplication::processEvents();
    const QModelIndex header = outline()->outlineModel()->indexOfNode(QStringLiteral("header.groups"));
    ASSERT_TRUE(header.isValid());
    const auto plus = outline()->headerAddRect(header);
    ASSERT_TRUE(plus);
    EXPECT_EQ(SidebarOutlineView::addTooltip(SidebarSection::groups), u"New Group");
    // The pointer comes over the sidebar (sent, as a real window system may not move it).
    const QPointF at = plus->center();
    QEnterEvent enter(at, at, outline()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(outline(), &enter);
    QTest::mouseMove(outline()->viewport(), at.toPoint());
    ASSERT_TRUE(outline()->isPointerInside());
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, plus->center().toPoint());
    settle();
    EXPECT_EQ(application.agentsManager()->groupModalMode(), GroupModalMode::create());
    EXPECT_EQ(openSheets(), QStringList{modal(ModalPresenters::Modal::group)});
}

} // namespace
