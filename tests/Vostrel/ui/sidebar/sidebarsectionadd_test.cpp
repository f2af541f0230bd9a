#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/values/listmodalmode.h"
#include "Vostrel/ui/sidebar/sidebaroutlinemodel.h"
#include "Vostrel/ui/sidebar/sidebaroutlineview.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtGui/QHelpEvent>

using namespace Vostrel;

namespace {

class SidebarSectionAddTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        model = std::make_unique<SidebarOutlineModel>();
        model->setManagers(&data, navigation.get(), tasks.get(), &features, nullptr);
        model->reload();
        view = std::make_unique<SidebarOutlineView>(model.get());
        view->resize(250, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    std::unique_ptr<SidebarOutlineModel> model;
    std::unique_ptr<SidebarOutlineView> view;
};

TEST_F(SidebarSectionAddTest, TheListsPlusTakesClicksOnlyWithThePointerOverTheSidebar)
{
    const QModelIndex header = model->indexOfNode(QStringLiteral("header.lists"));
    ASSERT_TRUE(header.isValid());
    const auto plus = view->headerAddRect(header);
    ASSERT_TRUE(plus);
    EXPECT_TRUE(QRectF(view->visualRect(header)).adjusted(0, 0, 0, 1).contains(plus->center()));
    EXPECT_EQ(SidebarOutlineView::addTooltip(SidebarSection::lists), u"New List");
    EXPECT_FALSE(view->headerAddRect(model->indexOfNode(QStringLiteral("emptyState.lists"))));

    const QPoint at = plus->center().toPoint();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    ASSERT_FALSE(view->isPointerInside());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(tasks->listModalMode()) << "hidden while the pointer is elsewhere";

    QTest::mouseMove(view->viewport(), at);
    ASSERT_TRUE(view->isPointerInside());
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), u"New List");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(tasks->listModalMode());
    EXPECT_EQ(*tasks->listModalMode(), ListModalMode::create());
}

TEST_F(SidebarSectionAddTest, TheAgentsPlusOffersToConnectAnAgent)
{
    view->addToSection(SidebarSection::agents, view->mapToGlobal(QPoint(10, 10)));
    auto *menu = view->findChild<QMenu *>(QStringLiteral("newAgentMenu"));
    ASSERT_TRUE(menu);
    auto *connectAgent = menu->findChild<QAction *>(QStringLiteral("connectAgent"));
    ASSERT_TRUE(connectAgent);
    connectAgent->trigger();
    EXPECT_EQ(navigation->presentedSheet(), PresentedSheet::settings(SettingsPage::mcp));
    menu->close();
}

} // namespace
