#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/services/changelogmanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/values/sectionmodalmode.h"
#include "Vostrel/values/taskmodalmode.h"
#include "Vostrel/ui/presentation/customsheet.h"
#include "Vostrel/ui/presentation/modalpanel.h"
#include "Vostrel/ui/presentation/modalpresenters.h"
#include "Vostrel/ui/presentation/presentedsheetrouter.h"
#include "Vostrel/ui/presentation/propertypickerstate.h"
#include "platform/settings.h"
#include "support/windowactivation.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;
using Modal = ModalPresenters::Modal;

namespace {

QWidget *form(const QString &name)
{
    auto *content = new QWidget;
    content->setObjectName(name);
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(name));
    auto *field = new QLineEdit;
    field->setObjectName(name + QStringLiteral("Field"));
    layout->addWidget(field);
    content->setFixedSize(320, 140);
    return content;
}

class ModalPresentersTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window.setObjectName(QString::fromLatin1(CustomSheet::mainWindowName));
        window.setGeometry(100, 100, 800, 600);
        ASSERT_TRUE(TestSupport::showActive(&window));
        settings = std::make_unique<Platform::Settings>(folder.filePath(QStringLiteral("settings.json")));
        tasks = new TaskManager(*settings, &window);
        workspaces = new WorkspaceManager(&window);
        navigation = new NavigationManager(*settings, &window);
        changelog = new ChangelogManager(*settings, QStringLiteral("1.3.0"), &window);
        agents = new AgentsManager(&window);
        analytics = new AnalyticsManager(*settings, &window);
        picker = new PropertyPickerState(&window);
        modals = new ModalPresenters(&window, {tasks, workspaces, navigation, changelog, agents, analytics, picker});
    }
    void settle(int frames = 50)
    {
        for (int i = 0; i < frames; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The sheet the modal shows, unless none or it is on its way out.
    ModalPanel *shown(Modal modal) const
    {
        CustomSheet *presenter = modals->presenter(modal);
        ModalPanel *sheet = presenter ? presenter->sheet() : nullptr;
        return sheet && !sheet->isDismissing() ? sheet : nullptr;
    }
    int openPanels() const
    {
        int open = 0;
        for (const ModalPanel *panel : window.findChildren<ModalPanel *>())
            open += !panel->isClosed() && !panel->isDismissing();
        return open;
    }

    // One row per presenter: how a view asks for it and whether it is still asked for.
    struct Case
    {
        Modal modal;
        const char *name;
        std::function<void(ModalPresentersTableTest &)> request;
        std::function<bool(ModalPresentersTableTest &)> isRequested;
        std::function<void(ModalPresentersTableTest &)> clear;
    };
    static QList<Case> cases()
    {
        using T = ModalPresentersTableTest;
        return {
            {Modal::list, "list", [](T &t) { t.tasks->setListModalMode(ListModalMode::create()); },
             [](T &t) { return t.tasks->listModalMode().has_value(); },
             [](T &t) { t.tasks->setListModalMode(std::nullopt); }},
            {Modal::section, "section", [](T &t) { t.tasks->setSectionModalMode(SectionModalMode::create(nullptr)); },
             [](T &t) { return t.tasks->sectionModalMode().has_value(); },
             [](T &t) { t.tasks->setSectionModalMode(std::nullopt); }},
            {Modal::workspace, "workspace", [](T &t) { t.workspaces->setWorkspaceModalMode(WorkspaceModalMode::create); },
             [](T &t) { return t.workspaces->workspaceModalMode().has_value(); },
             [](T &t) { t.workspaces->setWorkspaceModalMode(std::nullopt); }},
            {Modal::changelog, "changelog", [](T &t) { t.changelog->setShowsModal(true); },
             [](T &t) { return t.changelog->showsModal(); }, [](T &t) { t.changelog->setShowsModal(false); }},
            {Modal::agent, "agent", [](T &t) { t.agents->setAgentModalMode(AgentModalMode::create()); },
             [](T &t) { return t.agents->agentModalMode().has_value(); },
             [](T &t) { t.agents->setAgentModalMode(std::nullopt); }},
            {Modal::group, "group", [](T &t) { t.agents->setGroupModalMode(GroupModalMode::create()); },
             [](T &t) { return t.agents->groupModalMode().has_value(); },
             [](T &t) { t.agents->setGroupModalMode(std::nullopt); }},
            {Modal::agentChanges, "agentChanges",
             [](T &t) { t.agents->setChangesModalSource(AgentChangeSource{QUuid::createUuid(), nullptr}); },
             [](T &t) { return t.agents->changesModalSource().has_value(); },
             [](T &t) { t.agents->setChangesModalSource(std::nullopt); }},
            {Modal::agentExchange, "agentExchange", [](T &t) { t.agents->setExchange(AgentExchange{}); },
             [](T &t) { return t.agents->exchange().has_value(); }, [](T &t) { t.agents->setExchange(std::nullopt); }},
            {Modal::agentCall, "agentCall", [](T &t) { t.agents->setAgentCall(AgentCall{}); },
             [](T &t) { return t.agents->agentCall().has_value(); }, [](T &t) { t.agents->setAgentCall(std::nullopt); }},
            {Modal::task, "task", [](T &t) { t.tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}}); },
             [](T &t) { return t.tasks->taskModalMode().has_value(); },
             [](T &t) { t.tasks->setTaskModalMode(std::nullopt); }},
            {Modal::focusSegment, "focusSegment",
             [](T &t) { t.analytics->setFocusSegmentModalMode(FocusSegmentModalMode::create()); },
             [](T &t) { return t.analytics->focusSegmentModalMode().has_value(); },
             [](T &t) { t.analytics->setFocusSegmentModalMode(std::nullopt); }},
            {Modal::agentTable, "agentTable", [](T &t) { t.agents->setExpandedTable(AgentConversationViewTable{}); },
             [](T &t) { return t.agents->expandedTable().has_value(); },
             [](T &t) { t.agents->setExpandedTable(std::nullopt); }},
            {Modal::propertyPicker, "propertyPicker",
             [](T &t) { t.picker->open(PropertyPicker::date, PropertyPickerTarget::newSession()); },
             [](T &t) { return t.picker->presentation().has_value(); },
             [](T &t) { t.picker->setPresentation(std::nullopt); }},
        };
    }

    Platform::ScopedManualClock clock;
    QTemporaryDir folder;
    QWidget window;
    std::unique_ptr<Platform::Settings> settings;
    TaskManager *tasks = nullptr;
    WorkspaceManager *workspaces = nullptr;
    NavigationManager *navigation = nullptr;
    ChangelogManager *changelog = nullptr;
    AgentsManager *agents = nullptr;
    AnalyticsManager *analytics = nullptr;
    PropertyPickerState *picker = nullptr;
    ModalPresenters *modals = nullptr;
};

TEST_F(ModalPresentersTableTest, EveryPresenterExistsInTheTablesOrder)
{
    const QList<Case> all = cases();
    ASSERT_EQ(all.size(), ModalPresenters::allModals().size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all.at(i).modal, ModalPresenters::allModals().at(i)) << all.at(i).name;
        EXPECT_TRUE(modals->presenter(all.at(i).modal)) << all.at(i).name;
    }
    EXPECT_TRUE(modals->router());
    EXPECT_EQ(ModalPresenters::of(&window), modals);
}

TEST_F(ModalPresentersTableTest, ValueOpensItsViewAndEveryWayOfClosingClearsIt)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        modals->setContent(c.modal, [name] { return form(name); });

        // Escape closes the sheet and the value goes back to none.
        c.request(*this);
        ModalPanel *sheet = shown(c.modal);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->content()->objectName(), name);
        EXPECT_EQ(openPanels(), 1);
        settle();
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(c.isRequested(*this));
        EXPECT_FALSE(modals->presenter(c.modal)->sheet());

        // The content's own dismissal does the same.
        c.request(*this);
        sheet = shown(c.modal);
        ASSERT_TRUE(sheet);
        settle();
        Environment::action(sheet->content()->findChild<QLineEdit *>(), Environment::dismissSheet)();
        settle();
        EXPECT_FALSE(c.isRequested(*this));
        EXPECT_FALSE(modals->presenter(c.modal)->sheet());

        // Code clearing the value closes the sheet.
        c.request(*this);
        ASSERT_TRUE(shown(c.modal));
        settle();
        c.clear(*this);
        settle();
        EXPECT_FALSE(modals->presenter(c.modal)->sheet());
        EXPECT_EQ(openPanels(), 0);
    }
}

TEST_F(ModalPresentersTableTest, AValueWithoutAViewIsClearedAndOpensNothing)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        c.request(*this);
        EXPECT_FALSE(c.isRequested(*this));
        EXPECT_EQ(window.findChildren<ModalPanel *>().size(), 0);
    }
}

TEST_F(ModalPresentersTableTest, ChangelogFlagGoesBackToFalseAndMarksTheVersionSeen)
{
    modals->setContent(Modal::changelog, [] { return form(QStringLiteral("changelog")); });
    EXPECT_FALSE(changelog->lastSeenVersion());
    QSignalSpy changed(changelog, &ChangelogManager::showsModalChanged);
    changelog->setShowsModal(true);
    ASSERT_TRUE(shown(Modal::changelog));
    EXPECT_EQ(changelog->lastSeenVersion(), QStringLiteral("1.3.0"));
    EXPECT_EQ(settings->value(QString::fromUtf16(ChangelogManager::lastSeenVersionKey)).toString(), u"1.3.0");
    settle();
    // Asking again while it is asked for keeps it open, once.
    changelog->setShowsModal(true);
    settle();
    EXPECT_TRUE(changelog->showsModal());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(openPanels(), 1);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(changelog->showsModal());
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(openPanels(), 0);

    // A new manager reads the version seen back; none removes the setting.
    ChangelogManager reread(*settings, QStringLiteral("1.4.0"));
    EXPECT_EQ(reread.lastSeenVersion(), QStringLiteral("1.3.0"));
    reread.setLastSeenVersion(std::nullopt);
    EXPECT_FALSE(settings->contains(QString::fromUtf16(ChangelogManager::lastSeenVersionKey)));
}

TEST_F(ModalPresentersTableTest, ContentOpensThePropertyPickerThroughItsEnvironment)
{
    int built = 0;
    QList<PropertyPicker> pickers;
    modals->setContent(Modal::propertyPicker, [&] {
        ++built;
        pickers.append(picker->presentation()->picker);
        return form(QStringLiteral("picker"));
    });
    modals->setContent(Modal::task, [] { return form(QStringLiteral("task")); });
    // From inside another sheet: the hosted content has the window's entries.
    tasks->setTaskModalMode(TaskModalMode{TaskModalMode::Create{}});
    settle();
    QWidget *inTask = shown(Modal::task)->content();
    EXPECT_EQ(PropertyPickerState::of(inTask), picker);
    PropertyPickerState::openPropertyPickerModal(inTask, std::nullopt, PropertyPickerTarget::newSession());
    EXPECT_FALSE(picker->presentation()) << "no picker, no request";
    PropertyPickerState::openPropertyPickerModal(inTask, PropertyPicker::date, PropertyPickerTarget::newSession());
    ASSERT_TRUE(picker->presentation());
    EXPECT_TRUE(shown(Modal::propertyPicker));
    settle();
    // The same picker asked for again is a new request: the sheet opens anew for it.
    PropertyPickerState::openPropertyPickerModal(inTask, PropertyPicker::date, PropertyPickerTarget::newSession());
    settle(80);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pickers, (QList<PropertyPicker>{PropertyPicker::date, PropertyPicker::date}));
    EXPECT_TRUE(shown(Modal::propertyPicker));

    // Outside any window nothing opens and nothing fails.
    QWidget stray;
    EXPECT_FALSE(PropertyPickerState::of(&stray));
    PropertyPickerState::openPropertyPickerModal(&stray, PropertyPicker::list, PropertyPickerTarget::newSession());
    EXPECT_EQ(built, 2);
}

TEST_F(ModalPresentersTableTest, RouterKeepsTheOpenViewForAnotherWorkspaceAndEscapeLeavesNone)
{
    int built = 0;
    QString importedInto;
    modals->router()->setRoute(PresentedSheet::Kind::importData, [&](const PresentedSheet &sheet) {
        ++built;
        importedInto = sheet.workspaceId();
        return form(QStringLiteral("import"));
    });
    navigation->setPresentedSheet(PresentedSheet::importData(QStringLiteral("w1")));
    settle();
    navigation->setPresentedSheet(PresentedSheet::importData(QStringLiteral("w2")));
    settle();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(importedInto, u"w1");
    EXPECT_EQ(openPanels(), 1);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(navigation->presentedSheet());
    EXPECT_EQ(openPanels(), 0);
}

TEST_F(ModalPresentersTableTest, PresentersAreIndependentAndEachClosesOnlyItsOwn)
{
    modals->setContent(Modal::agent, [] { return form(QStringLiteral("agent")); });
    modals->setContent(Modal::agentTable, [] { return form(QStringLiteral("table")); });
    agents->setAgentModalMode(AgentModalMode::create());
    settle();
    agents->setExpandedTable(AgentConversationViewTable{});
    settle();
    EXPECT_EQ(openPanels(), 2);
    // Escape goes to the sheet on top, the later one.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(agents->expandedTable());
    EXPECT_TRUE(agents->agentModalMode());
    EXPECT_TRUE(shown(Modal::agent));
}

TEST(ModalPresentersWithoutManagers, MissingManagersGiveNoPresenterAndNoRouter)
{
    QWidget window;
    ModalPresenters modals(&window, {});
    for (const Modal modal : ModalPresenters::allModals())
        EXPECT_FALSE(modals.presenter(modal)) << int(modal);
    EXPECT_FALSE(modals.router());
    EXPECT_FALSE(PropertyPickerState::of(&window));
}

TEST(AgentModalModes, IdentityFollowsTheAgentsIdAndEqualValuesAnnounceNothing)
{
    EXPECT_EQ(AgentModalMode::create().id(), u"create");
    EXPECT_EQ(GroupModalMode::create().id(), u"create");
    EXPECT_EQ(AgentModalMode::edit(nullptr).id(), u"edit-");
    EXPECT_FALSE(AgentModalMode::create() == AgentModalMode::edit(nullptr));

    AgentsManager agents;
    QSignalSpy agentChanged(&agents, &AgentsManager::agentModalModeChanged);
    QSignalSpy tableChanged(&agents, &AgentsManager::expandedTableChanged);
    agents.setAgentModalMode(AgentModalMode::create());
    agents.setAgentModalMode(AgentModalMode::create());
    EXPECT_EQ(agentChanged.size(), 1);
    agents.setAgentModalMode(std::nullopt);
    agents.setAgentModalMode(std::nullopt);
    EXPECT_EQ(agentChanged.size(), 2);
    const AgentConversationViewTable table;
    agents.setExpandedTable(table);
    agents.setExpandedTable(table);
    agents.setExpandedTable(AgentConversationViewTable{});
    EXPECT_EQ(tableChanged.size(), 2);

    // Two objects of one agent are one mode; the newer object is kept without a change.
    Agent one(QStringLiteral("agent-1")), same(QStringLiteral("agent-1")), other(QStringLiteral("agent-2"));
    EXPECT_EQ(AgentModalMode::edit(&one).id(), u"edit-agent-1");
    EXPECT_EQ(AgentModalMode::edit(&one), AgentModalMode::edit(&same));
    EXPECT_FALSE(AgentModalMode::edit(&one) == AgentModalMode::edit(&other));
    agentChanged.clear();
    agents.setAgentModalMode(AgentModalMode::edit(&one));
    agents.setAgentModalMode(AgentModalMode::edit(&same));
    EXPECT_EQ(agentChanged.size(), 1);
    EXPECT_EQ(agents.agentModalMode()->agent(), &same);
    agents.setAgentModalMode(AgentModalMode::edit(&other));
    EXPECT_EQ(agentChanged.size(), 2);
}

} // namespace
