#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/navigationsplitcontainer.h"
#include "Vostrel/ui/window/pagesplitcontainer.h"
#include "Vostrel/ui/window/pageview.h"
#include "Vostrel/ui/window/toolbar.h"
#include "Vostrel/ui/window/toolbartabstrip.h"
#include "Vostrel/navigation/itemcollection.h"
#include "Vostrel/navigation/navigationpage.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        navigation = application.navigationManager();
        navigation->setShowSidebar(true);
        navigation->setSidebarWidth(250);
        DataManager *data = application.dataManager();
        const QStringList titles{QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("Garden"),
                                 QStringLiteral("Reading list")};
        List *parent = nullptr;
        for (int k = 0; k < titles.size(); ++k) {
            List::Init init;
            init.id = QStringLiteral("list-%1").arg(k);
            init.title = titles.at(k);
            init.rank = init.id;
            init.parentList = k == 3 ? parent : nullptr;
            auto list = std::make_unique<List>(init);
            list->setAutoSaveEnabled(false);
            List *added = data->addList(std::move(list));
            if (k == 0)
                parent = added;
        }
        Q_EMIT data->allListsChanged();
        window = std::make_unique<MainNavigationWindow>(application);
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    void TearDown() override
    {
        window.reset();
        application.prepareForQuit();
    }

    void save(const QString &name)
    {
        const QString dir = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
        const QImage image = window->grab().toImage();
        EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio());
        image.save(dir + u'/' + name);
    }

    QTemporaryDir folder;
    Application application;
    NavigationManager *navigation = nullptr;
    std::unique_ptr<MainNavigationWindow> window;
};

TEST_F(MainWindowTest, OpensOnAPageWithTheSidebarAndLooksRightInBothThemes)
{
    MainNavigationView *view = window->navigationView();
    ASSERT_TRUE(view->pageView());
    ASSERT_TRUE(view->pageView()->page());
    EXPECT_FALSE(view->split()->isSidebarCollapsed());
    EXPECT_EQ(view->split()->sizes().value(0), 250);
    EXPECT_EQ(view->toolbar()->height(), Toolbar::stripHeight);
    EXPECT_TRUE(view->sidebar()->model()->indexOfNode(QStringLiteral("page.list-0")).isValid());
    for (const auto &[scheme, name] : {std::pair{ColorScheme::light, "mainwindow-light.png"},
                                       std::pair{ColorScheme::dark, "mainwindow-dark.png"}}) {
        Theme::setScheme(window.get(), scheme);
        window->update();
        QApplication::processEvents();
        save(QString::fromLatin1(name));
    }
}

TEST_F(MainWindowTest, KeyboardOpensTabsSplitsAndHidesTheSidebar)
{
    QWindow *handle = window->windowHandle();
    const qsizetype tabs = navigation->tabs().size();
    QTest::keyClick(handle, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(navigation->tabs().size(), tabs + 1);

    QTest::keyClick(handle, Qt::Key_Backslash, Qt::ControlModifier);
    ASSERT_TRUE(navigation->isSplit());
    QApplication::processEvents();
    ASSERT_TRUE(window->navigationView()->pageSplit());
    EXPECT_EQ(window->minimumWidth(), 1065); // 250 + 815
    save(QStringLiteral("mainwindow-split.png"));

    QTest::keyClick(handle, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(navigation->isSplit());
    QApplication::processEvents();
    EXPECT_TRUE(window->navigationView()->pageView());
    EXPECT_EQ(window->minimumWidth(), 565);

    QTest::keyClick(handle, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(navigation->showSidebar());
    QTest::qWait(400); // the fold animates for 0.25 s
    EXPECT_TRUE(window->navigationView()->split()->isSidebarCollapsed());
    QTest::keyClick(handle, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(navigation->showSidebar());
}

TEST_F(MainWindowTest, SidebarWidthIsSavedWhenTheDividerDragEndsNotOnEveryMove)
{
    NavigationSplitContainer *split = window->navigationView()->split();
    QSplitterHandle *divider = split->handle(1);
    QSignalSpy widths(navigation, &NavigationManager::sidebarWidthChanged);
    const QPoint start = divider->rect().center();
    // Positions are fixed on the screen; the handle itself moves under them.
    const QPoint origin = divider->mapToGlobal(QPoint(0, 0));
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const QPoint global = origin + at;
        QMouseEvent event(type, divider->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(divider, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int dx = 10; dx <= 60; dx += 10)
        send(QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
    EXPECT_EQ(widths.count(), 0);
    EXPECT_EQ(split->sizes().value(0), 310);
    send(QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::NoButton);
    EXPECT_EQ(widths.count(), 1);
    EXPECT_EQ(navigation->sidebarWidth(), split->sizes().value(0));
}

TEST_F(MainWindowTest, APageDroppedOnTheTrailingHalfOpensBesideTheCurrentOne)
{
    PageView *page = window->navigationView()->pageView();
    ASSERT_TRUE(page && page->page());
    const NavigationPage shown = *page->page();
    const NavigationPage dropped = *NavigationPage::builtInPage(u"calendar") == shown
                                       ? *NavigationPage::builtInPage(u"all")
                                       : *NavigationPage::builtInPage(u"calendar");
    navigation->setDraggedNavigationPage(shown);
    EXPECT_FALSE(PageView::acceptsDraggedPage(*navigation, std::nullopt)); // not onto itself
    navigation->setDraggedNavigationPage(dropped);
    ASSERT_TRUE(PageView::performDrop(*navigation, std::nullopt, true));
    EXPECT_FALSE(navigation->draggedNavigationPage());
    NavigationTab *tab = navigation->selectedTab();
    ASSERT_EQ(tab->panes().size(), 2);
    EXPECT_EQ(tab->panes().at(0).page, shown);
    EXPECT_EQ(tab->panes().at(1).page, dropped);
    EXPECT_EQ(tab->focusedPaneId(), tab->panes().at(1).id);
    EXPECT_EQ(tab->splitFraction(), 0.5);
}

TEST_F(MainWindowTest, ArchivingAListFromTheSidebarAsksFirst)
{
    List *list = application.dataManager()->allLists().value(QStringLiteral("list-1"));
    ASSERT_TRUE(list);
    TaskManager *tasks = application.taskManager();
    for (const bool confirm : {false, true}) {
        tasks->setListToArchive(list);
        auto *alert = window->findChild<QMessageBox *>(QStringLiteral("archiveListAlert"));
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), QStringLiteral("Archive \"Work\"?"));
        QAbstractButton *button = nullptr;
        for (QAbstractButton *candidate : alert->buttons()) {
            if (candidate->text() == (confirm ? QStringLiteral("Archive") : QStringLiteral("Cancel")))
                button = candidate;
        }
        ASSERT_TRUE(button);
        button->click();
        QApplication::processEvents();
        EXPECT_EQ(tasks->listToArchive(), nullptr);
        EXPECT_EQ(list->archivedAt().has_value(), confirm);
    }
}

TEST_F(MainWindowTest, AListTabsMenuEndsWithTheListsOwnMenu)
{
    List *list = application.dataManager()->allLists().value(QStringLiteral("list-1"));
    ASSERT_TRUE(list);
    navigation->openInNewTab(NavigationPage::items(ItemCollection::list(list)), NavigationManager::NewTabPlacement::end);
    QApplication::processEvents();
    ToolbarTabStrip *strip = window->navigationView()->toolbar()->tabStrip();
    const int last = int(navigation->tabs().size()) - 1;
    ASSERT_GT(strip->tabRects().size(), last);
    const QRectF rect = strip->tabRects().at(last);
    std::unique_ptr<QMenu> menu(strip->buildTabMenu(rect.topLeft() + QPointF(12, 12), nullptr));
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.first(), QStringLiteral("Close Tab"));
    const qsizetype divider = titles.indexOf(QStringLiteral("|"));
    ASSERT_GT(divider, 0) << titles.join(u", ").toStdString();
    EXPECT_TRUE(titles.mid(divider).contains(QStringLiteral("Edit"))) << titles.join(u", ").toStdString();
    EXPECT_TRUE(titles.mid(divider).contains(QStringLiteral("Archive"))) << titles.join(u", ").toStdString();
}

} // namespace
