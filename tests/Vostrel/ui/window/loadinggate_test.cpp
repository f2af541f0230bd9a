#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationpage.h"
#include "Vostrel/records/list.h"
#include "Vostrel/services/toastmanager.h"
#include "Vostrel/services/usermanager.h"
#include "Vostrel/services/workspacemanager.h"
#include "Vostrel/records/workspace.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "Vostrel/ui/window/toolbar.h"
#include "platform/database.h"

#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// The window over a store in a temporary folder, built before any load has answered.
class LoadingGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto started = application.start(folder.filePath(QStringLiteral("store.sqlite")));
        ASSERT_TRUE(started.has_value()) << started.error().message.toStdString();
        data = application.dataManager();
        navigation = application.navigationManager();
    }

    void TearDown() override
    {
        window.reset();
        application.prepareForQuit();
    }

    void sql(const QString &statement, const QVariantList &values = {})
    {
        Platform::Database *database = application.database();
        ASSERT_TRUE(database);
        auto done = database->writeTransactionSync([&](Platform::Transaction &transaction) {
            return transaction.execute(statement, values);
        });
        ASSERT_TRUE(done.has_value()) << done.error().message.toStdString();
    }

    // A workspace of user u1 holding the list "Errands".
    void storeWorkspace()
    {
        sql(QStringLiteral("INSERT INTO workspaces (id, name, color, created_by, is_personal) "
                           "VALUES ('w1', 'Home', 'primary', 'u1', 1)"));
        sql(QStringLiteral("INSERT INTO lists (id, workspace_id, created_at, title, color, rank, show_in_analytics) "
                           "VALUES ('l1', 'w1', '2026-01-01T10:00:00.000Z', 'Errands', 'primary', 'm', 1)"));
    }

    void openWindow()
    {
        window = std::make_unique<MainNavigationWindow>(application);
        window->resize(1200, 800);
        window->show();
    }

    MainNavigationView *view() const { return window->navigationView(); }

    // How many colours the content area shows: one while only the background is drawn.
    int coloursShown() const
    {
        const QImage shot = view()->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        return int(colours.size());
    }

    void signIn() { application.userManager()->setAuthUser(AuthUser{QStringLiteral("u1"), std::nullopt}); }

    QTemporaryDir folder;
    Application application;
    DataManager *data = nullptr;
    NavigationManager *navigation = nullptr;
    std::unique_ptr<MainNavigationWindow> window;
};

} // namespace

TEST_F(LoadingGateTest, SignedOutTheWindowOpensOnceTheSessionCheckAnswers)
{
    openWindow();
    // Nothing has answered yet: only the background shows, and space makes nothing.
    EXPECT_FALSE(data->hasCompletedFirstLoad());
    EXPECT_FALSE(view()->isContentShown());
    EXPECT_EQ(coloursShown(), 1);
    EXPECT_FALSE(view()->takesClicks());
    EXPECT_FALSE(window->isSpaceShortcutEnabled());

    // No stored session: there is nothing to load, and the window must not stay empty.
    ASSERT_TRUE(QTest::qWaitFor([this] { return data->hasCompletedFirstLoad(); }, 10000));
    EXPECT_TRUE(data->isWorkspaceCacheLoaded());
    EXPECT_TRUE(view()->isContentShown());
    EXPECT_GT(coloursShown(), 2); // the sidebar, toolbar and page card
    EXPECT_TRUE(view()->takesClicks());
    EXPECT_FALSE(view()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(window->isSpaceShortcutEnabled());
}

TEST_F(LoadingGateTest, SignedInTheWindowWaitsForTheWorkspaceAndThenShowsItsRecords)
{
    storeWorkspace();
    openWindow();
    signIn();
    EXPECT_FALSE(view()->isContentShown());
    EXPECT_EQ(coloursShown(), 1);

    // The session check answering "signed out" later must not open the gate in the middle of
    // the signed-in user's load.
    bool listLoadedWhenShown = false;
    bool clicksWhenShown = false;
    QObject::connect(data, &DataManager::hasCompletedFirstLoadChanged, window.get(), [&] {
        listLoadedWhenShown = data->list(QStringLiteral("l1")) != nullptr;
        clicksWhenShown = view()->takesClicks();
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return data->hasCompletedFirstLoad(); }, 10000));
    EXPECT_TRUE(listLoadedWhenShown);
    EXPECT_TRUE(clicksWhenShown);
    ASSERT_TRUE(application.workspaceManager()->activeWorkspace());
    EXPECT_EQ(application.workspaceManager()->activeWorkspace()->id(), QStringLiteral("w1"));
    EXPECT_GT(coloursShown(), 2);
    // A full load reports no failure (a toast about the missing keyring may show on this machine).
    const auto toast = application.toastManager()->toast();
    EXPECT_TRUE(!toast || toast->title() != QStringLiteral("Some of your data could not be loaded"));

    // Switching workspace reloads: no clicks while the records are away, the content stays.
    QApplication::processEvents();
    SidebarOutlineView *outline = view()->sidebar()->outline();
    const QModelIndex row = view()->sidebar()->model()->indexOfNode(QStringLiteral("page.l1"));
    ASSERT_TRUE(row.isValid());
    const QPoint onRow = outline->viewport()->mapTo(window.get(), outline->visualRect(row).center());
    const NavigationPage errands = NavigationPage::items(ItemCollection::list(data->list(QStringLiteral("l1"))));
    data->setIsWorkspaceCacheLoaded(false);
    EXPECT_TRUE(view()->isContentShown());
    EXPECT_FALSE(view()->takesClicks());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onRow);
    ASSERT_TRUE(navigation->focusedPane());
    EXPECT_NE(navigation->focusedPane()->page, errands);
    data->setIsWorkspaceCacheLoaded(true);
    EXPECT_TRUE(view()->takesClicks());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onRow);
    ASSERT_TRUE(navigation->focusedPane());
    EXPECT_EQ(navigation->focusedPane()->page, errands);
}

TEST_F(LoadingGateTest, SignedInWithoutAnyWorkspaceTheWindowStillOpens)
{
    openWindow();
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([this] { return data->hasCompletedFirstLoad(); }, 10000));
    EXPECT_FALSE(application.workspaceManager()->activeWorkspace());
    EXPECT_TRUE(view()->isContentShown());
    EXPECT_TRUE(view()->takesClicks());
}

TEST_F(LoadingGateTest, AStoreThatFailsToLoadSaysSoAndStillOpens)
{
    storeWorkspace();
    // The tasks can no longer be read: the workspace loads only in part.
    sql(QStringLiteral("DROP TABLE tasks"));
    openWindow();
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([this] { return data->hasCompletedFirstLoad(); }, 10000));
    EXPECT_TRUE(view()->isContentShown());
    EXPECT_TRUE(view()->takesClicks());
    // What could be read is there; the failure is told, not swallowed.
    EXPECT_TRUE(data->list(QStringLiteral("l1")));
    ASSERT_TRUE(application.toastManager()->toast().has_value());
    EXPECT_EQ(application.toastManager()->toast()->title(), QStringLiteral("Some of your data could not be loaded"));
}
