// The sidebar's menus in the main window, placed by a real window system. These run under Xvfb
// (tests/support/realwindow.sh); under the offscreen platform they skip.
#include "sidebarmenutesting.h"

#include "Vostrel/app/application.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/ui/sidebar/sidebar.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"
#include "Vostrel/ui/window/mainnavigationview.h"
#include "Vostrel/ui/window/mainnavigationwindow.h"
#include "support/expectsoon.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

// The popup menu the window system shows now; null when none.
QMenu *shownPopup()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

TEST(RealWindowSidebar, RightClicksOpenEachPlacesMenuBesideThePointer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real window system (run through realwindow.sh under Xvfb)";
    QTemporaryDir folder;
    Application application;
    ASSERT_TRUE(application.start(folder.filePath(QStringLiteral("store.sqlite"))).has_value());
    application.navigationManager()->setShowSidebar(true);
    List::Init init;
    init.id = QStringLiteral("list-1");
    init.title = QStringLiteral("Garden");
    init.rank = init.id;
    auto list = std::make_unique<List>(init);
    list->setAutoSaveEnabled(false);
    List *garden = application.dataManager()->addList(std::move(list));
    Q_EMIT application.dataManager()->allListsChanged();
    MainNavigationWindow window(application);
    window.resize(1100, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    SidebarOutlineView *outline = window.navigationView()->sidebar()->outline();
    SidebarOutlineModel *model = outline->outlineModel();
    EXPECT_SOON(model->indexOfPage(NavigationPage::items(ItemCollection::list(garden))).isValid());
    const auto rightClick = [&](const QPoint &inViewport) {
        const QPoint inWindow = outline->viewport()->mapTo(&window, inViewport);
        QCursor::setPos(window.mapToGlobal(inWindow));
        QTest::mouseMove(window.windowHandle(), inWindow);
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, inWindow);
    };

    // A list row: its tabs, then its own menu, next to the pointer.
    const QRect row = outline->visualRect(model->indexOfPage(NavigationPage::items(ItemCollection::list(garden))));
    rightClick(row.center());
    EXPECT_SOON(shownPopup() != nullptr);
    QMenu *menu = shownPopup();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(sidebarMenuRows(menu), (QStringList{u"Open in New Tab"_qs, u"Open in Split View"_qs, u"[Garden]"_qs,
                                                  u"Edit"_qs, u"New ▸"_qs, u"Focus for ▸"_qs, u"Archive"_qs,
                                                  u"Delete"_qs}));
    const QPoint pointer = outline->viewport()->mapToGlobal(row.center());
    EXPECT_LE((menu->windowHandle()->geometry().topLeft() - pointer).manhattanLength(), 4);
    menu->close();
    EXPECT_SOON(shownPopup() == nullptr);

    // Empty space below the rows.
    const QModelIndex last = model->index(model->rowCount() - 1, 0);
    rightClick(QPoint(60, outline->visualRect(last).bottom() + 40));
    EXPECT_SOON(shownPopup() != nullptr);
    ASSERT_TRUE(shownPopup());
    EXPECT_EQ(sidebarMenuRows(shownPopup()), QStringList{u"Customize Sidebar"_qs});
    shownPopup()->close();
    EXPECT_SOON(shownPopup() == nullptr);
}

} // namespace
