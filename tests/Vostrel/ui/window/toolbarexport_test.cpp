#include "NoteEditor/editor/noteeditorcontroller.h"
#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentsmanager.h"
#include "Vostrel/app/application.h"
#include "Vostrel/calendar/calendarmanager.h"
#include "Vostrel/calendar/eventcalendar.h"
#include "Vostrel/focus/analyticsmanager.h"
#include "Vostrel/focus/focusitem.h"
#include "Vostrel/focus/focussegment.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/services/notepageexporter.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/toolbaragentdetailsbutton.h"
#include "Vostrel/ui/window/toolbardotsbutton.h"
#include "Vostrel/ui/window/toolbarexportbutton.h"
#include "Vostrel/ui/window/toolbarpagesection.h"
#include "platform/settings.h"
#include "support/windowactivation.h"
#include "support/expectsoon.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

using namespace Vostrel;
using Control = ToolbarPageSection::Control;

namespace {

class ToolbarExportTest : public ::testing::Test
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
        application.workspaceManager()->setWorkspaces({workspace});
        application.workspaceManager()->setActiveWorkspace(workspace);
        window = std::make_unique<MainNavigationWindow>(application);
        window->resize(1280, 800);
        ASSERT_TRUE(TestSupport::showActive(window.get()));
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

    void click(QWidget *widget)
    {
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
        QApplication::processEvents();
    }

    QMenu *openExportMenu()
    {
        ToolbarExportButton *button = section()->exportButton();
        if (!button)
            return nullptr;
        click(button);
        return button->popover();
    }

    static void grabMenu(QMenu *menu, const QString &name)
    {
        const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
        EXPECT_TRUE(menu->grab().save(dir + u'/' + name + u".png"));
    }

    void grab(const QString &name)
    {
        for (const auto &[scheme, suffix] : {std::pair{ColorScheme::light, "light"}, std::pair{ColorScheme::dark, "dark"}}) {
            Theme::setScheme(window.get(), scheme);
            window->update();
            QApplication::processEvents();
            const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
            EXPECT_TRUE(window->grab(QRect(0, 0, window->width(), 60))
                            .save(dir + u'/' + name + u'-' + QString::fromLatin1(suffix) + u".png"));
        }
        Theme::clearScheme(window.get());
    }

    QTemporaryDir folder;
    QTemporaryDir saves;
    Application application;
    NavigationManager *navigation = nullptr;
    Workspace *workspace = nullptr;
    std::unique_ptr<MainNavigationWindow> window;
};

TEST_F(ToolbarExportTest, AgentDetailsButtonTogglesTheStoredFlagAndShowsItsCapsuleWhileOn)
{
    AgentsManager *agents = application.dataManager()->agentsManager();
    ASSERT_TRUE(agents);
    ASSERT_FALSE(agents->showsAgentDetails());
    Agent *agent = application.dataManager()->addAgent(std::make_unique<Agent>(QStringLiteral("a1")));
    show(NavigationPage::agent(agent));
    EXPECT_EQ(section()->shownControls(), QList<Control>{Control::agentDetails});
    ToolbarAgentDetailsButton *button = section()->agentDetailsButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->helpText(), u"Agent Details");
    EXPECT_TRUE(button->shortcutLabel().isEmpty());
    EXPECT_FALSE(button->isHighlighted());

    click(button);
    EXPECT_TRUE(agents->showsAgentDetails());
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(Platform::Settings::standard().value(QStringLiteral("showsAgentDetails")), QJsonValue(true));
    // A manager made later (the next start) reads the stored choice.
    EXPECT_TRUE(AgentsManager().showsAgentDetails());

    click(button);
    EXPECT_FALSE(agents->showsAgentDetails());
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(Platform::Settings::standard().value(QStringLiteral("showsAgentDetails")), QJsonValue(false));
    EXPECT_FALSE(AgentsManager().showsAgentDetails());

    // A change made elsewhere (the agent page's own control) shows on the button.
    agents->setShowsAgentDetails(true);
    EXPECT_TRUE(button->isHighlighted());
    grab(QStringLiteral("toolbar-agent"));
    agents->setShowsAgentDetails(false);
}

TEST_F(ToolbarExportTest, AnalyticsExportMenuOpensWithNoRowAndKeysPickAFormat)
{
    List::Init init;
    init.id = QStringLiteral("l1");
    init.title = QStringLiteral("Deep, Work");
    auto owned = std::make_unique<List>(init);
    owned->setAutoSaveEnabled(false);
    List *list = application.dataManager()->addList(std::move(owned));
    AnalyticsManager *analytics = application.analyticsManager();
    analytics->setSelectedFrequency(Frequency::daily);
    const Platform::Date start = analytics->selectedDate().addingSeconds(-120);
    auto segment = std::make_unique<FocusSegment>(start, QStringLiteral("seg-1"));
    segment->setCompletedAt(start.addingSeconds(90));
    segment->setFocusedItem(FocusItem::list(list));
    application.dataManager()->addSegment(std::move(segment));
    // A segment that began in the previous period is not in the report.
    auto older = std::make_unique<FocusSegment>(start.addingSeconds(-3 * 86400), QStringLiteral("seg-0"));
    older->setCompletedAt(start.addingSeconds(-3 * 86400 + 600));
    application.dataManager()->addSegment(std::move(older));

    QList<std::pair<QString, AnalyticsExport::Format>> asked;
    analytics->setSaveLocationChooser([&](const QString &name, AnalyticsExport::Format format) -> std::optional<QString> {
        asked.append({name, format});
        return saves.filePath(name);
    });
    show(NavigationPage::analytics());
    ASSERT_TRUE(section()->exportButton());
    EXPECT_EQ(section()->exportButton()->helpText(), u"Export");
    EXPECT_EQ(section()->shownControls().last(), Control::analyticsExport);

    QMenu *menu = openExportMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(section()->exportButton()->isPopoverPresented());
    EXPECT_TRUE(section()->exportButton()->isHighlighted());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), u"Export as PDF");
    EXPECT_EQ(menu->actions().at(1)->text(), u"Export as CSV");
    EXPECT_EQ(menu->width(), 185);
    EXPECT_EQ(menu->activeAction(), nullptr);
    grab(QStringLiteral("toolbar-analytics-export"));
    grabMenu(menu, QStringLiteral("toolbar-analytics-export-menu"));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), menu->actions().at(0));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(section()->exportButton()->isPopoverPresented());
    EXPECT_FALSE(section()->exportButton()->isHighlighted());

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).second, AnalyticsExport::Format::csv);
    const QString stem = QStringLiteral("Vostrel Focus - ") + AnalyticsExport::periodLabel(Frequency::daily, analytics->selectedDate());
    EXPECT_EQ(asked.at(0).first, stem + u".csv");
    QFile csv(saves.filePath(asked.at(0).first));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(1), "Total,1m,90");
    EXPECT_EQ(lines.at(4), "\"Deep, Work\",1m,90");
    EXPECT_TRUE(lines.at(7).endsWith(",\"Deep, Work\",1m,90"));

    menu = openExportMenu();
    ASSERT_TRUE(menu);
    menu->actions().at(0)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(1).first, stem + u".pdf");
    QFile pdf(saves.filePath(asked.at(1).first));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST_F(ToolbarExportTest, AFailedAnalyticsSaveIsReportedNotShownAsDone)
{
    const QString unwritable = saves.filePath(QStringLiteral("missing-folder/report.csv"));
    application.analyticsManager()->setSaveLocationChooser(
        [&](const QString &, AnalyticsExport::Format) { return std::optional(unwritable); });
    show(NavigationPage::analytics());
    QSignalSpy failed(section(), &ToolbarPageSection::exportFailed);
    QMenu *menu = openExportMenu();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(u"report.csv"));
    const auto &toast = application.toastManager()->toast();
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(*toast, ToastType::failure(QStringLiteral("Export Failed"), failed.at(0).at(0).toString()));
    EXPECT_FALSE(QFile::exists(unwritable));

    // Cancelling the dialog is no failure.
    application.toastManager()->setToast(std::nullopt);
    application.analyticsManager()->setSaveLocationChooser(
        [](const QString &, AnalyticsExport::Format) { return std::optional<QString>(); });
    menu = openExportMenu();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(failed.size(), 1);
    EXPECT_FALSE(application.toastManager()->toast().has_value());
}

TEST_F(ToolbarExportTest, NoteExportReachesTheOpenNoteAndWritesPdfAndWord)
{
    application.notesManager()->createNote(nullptr);
    QApplication::processEvents();
    const auto pane = navigation->focusedPane();
    ASSERT_TRUE(pane);
    ASSERT_EQ(pane->page.kind(), NavigationPage::Kind::note);
    EXPECT_EQ(section()->shownControls(), QList<Control>{Control::noteExport});
    NotePageExporter *exporter = section()->notePageExporter();
    ASSERT_TRUE(exporter);
    EXPECT_TRUE(application.notesManager()->editorController().hasEditor());
    QStringList asked;
    exporter->setSaveLocationChooser([&](const QString &name, NoteEditor::NoteExportFormat) -> std::optional<QString> {
        asked << name;
        return saves.filePath(QStringLiteral("%1-%2").arg(asked.size()).arg(name));
    });

    QMenu *menu = openExportMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), u"Export as PDF");
    EXPECT_EQ(menu->actions().at(1)->text(), u"Export as Word");
    EXPECT_EQ(menu->activeAction(), nullptr);
    grab(QStringLiteral("toolbar-note-export"));
    grabMenu(menu, QStringLiteral("toolbar-note-export-menu"));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).endsWith(u".docx"));
    QFile word(saves.filePath(QStringLiteral("1-") + asked.at(0)));
    ASSERT_TRUE(word.open(QIODevice::ReadOnly));
    EXPECT_EQ(word.read(2), QByteArray("PK")); // a Word package is a ZIP archive

    menu = openExportMenu();
    ASSERT_TRUE(menu);
    menu->actions().at(0)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), 2);
    QFile pdf(saves.filePath(QStringLiteral("2-") + asked.at(1)));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));

    // Leaving the note page detaches its export: the controller then does nothing.
    show(NavigationPage::analytics());
    QApplication::processEvents();
    EXPECT_FALSE(application.notesManager()->editorController().hasEditor());
    application.notesManager()->editorController().exportDocument(NoteEditor::NoteExportFormat::pdf);
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(ToolbarExportTest, CalendarsButtonOrdersDotsBySourceAndSpinsWhileRefreshing)
{
    show(NavigationPage::calendar());
    ToolbarDotsButton *button = section()->calendarsButton();
    ASSERT_TRUE(button);
    const auto calendar = [](const char *id, const char *colour, const char *source) {
        Platform::StoredCalendar stored;
        stored.identifier = QString::fromLatin1(id);
        stored.title = QString::fromLatin1(id);
        stored.colorName = QString::fromLatin1(colour);
        return EventCalendar(stored, QString::fromLatin1(source));
    };
    // Listed in an order the sources do not follow.
    const QList<EventCalendar> all{
        calendar("other", "#111111", "Other"),  calendar("alpha", "#222222", "Alpha"),
        calendar("zulu", "#333333", "Zulu"),    calendar("cloud", "#444444", "iCloud"),
        calendar("alpha2", "#555555", "Alpha"),
    };
    DataManager *data = application.dataManager();
    data->setAllCalendars(all);
    const struct
    {
        QStringList visible;
        QList<QColor> dots;
        const char *label;
    } cases[] = {
        {{"other", "alpha", "zulu", "cloud", "alpha2"}, {QColor("#444444"), QColor("#333333"), QColor("#222222")}, "5 Calendars"},
        {{"other", "alpha2", "alpha"}, {QColor("#222222"), QColor("#555555"), QColor("#111111")}, "3 Calendars"},
        {{"other", "zulu"}, {QColor("#333333"), QColor("#111111")}, "2 Calendars"},
        {{"other"}, {QColor("#111111")}, "1 Calendar"},
    };
    for (const auto &c : cases) {
        QList<EventCalendar> visible;
        for (const EventCalendar &one : all) {
            if (c.visible.contains(one.id()))
                visible.append(one);
        }
        data->setVisibleCalendars(visible);
        QApplication::processEvents();
        EXPECT_EQ(button->colors(), c.dots) << c.label;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.label));
    }
    EXPECT_EQ(EventCalendar(Platform::StoredCalendar()).sourceDisplayTitle(), EventCalendar::localSourceTitle);

    CalendarManager *calendars = application.calendarManager();
    const int idleWidth = button->sizeHint().width();
    EXPECT_FALSE(button->isBusy());
    EXPECT_TRUE(button->spinnerRect().isEmpty());
    calendars->setIsRefreshing(true);
    QApplication::processEvents();
    EXPECT_TRUE(button->isBusy());
    EXPECT_EQ(button->sizeHint().width(), idleWidth + 6 + 10);
    const double fullLeft = button->spinnerRect().left();
    EXPECT_GT(fullLeft, 10 + 12 + 6 + button->fontMetrics().horizontalAdvance(button->text()) - 1);
    grab(QStringLiteral("toolbar-calendars-refreshing"));
    // Compact: the spinner follows the one dot at 6 points.
    button->setCompact(true);
    EXPECT_DOUBLE_EQ(button->spinnerRect().left(), 10 + 12 + 6);
    EXPECT_EQ(button->sizeHint().width(), 10 + 12 + 6 + 10 + 10);
    button->setCompact(false);
    calendars->setIsRefreshing(false);
    QApplication::processEvents();
    EXPECT_FALSE(button->isBusy());
    EXPECT_EQ(button->sizeHint().width(), idleWidth);

    // A refresh runs on the next turn; one asked for meanwhile is dropped.
    QSignalSpy changes(calendars, &CalendarManager::isRefreshingChanged);
    calendars->refreshCalendars();
    calendars->refreshCalendars();
    EXPECT_TRUE(calendars->isRefreshing());
    EXPECT_TRUE(button->isBusy());
    EXPECT_SOON(!calendars->isRefreshing());
    EXPECT_EQ(changes.size(), 2);
    EXPECT_FALSE(button->isBusy());
}

} // namespace
