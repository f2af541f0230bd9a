#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/ui/window/toolbartabstrip.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include "Vostrel/navigation/navigationtab.h"

using namespace Vostrel;

namespace {

class ToolbarTabStripTest : public NavigationTest
{
protected:
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, strip->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
    }

    void SetUp() override
    {
        NavigationTest::SetUp();
        navigation->openInNewTab(page("calendar"), NavigationManager::NewTabPlacement::end);
        navigation->openInNewTab(page("all"), NavigationManager::NewTabPlacement::end);
        navigation->openInNewTab(page("analytics"), NavigationManager::NewTabPlacement::end);
        strip = std::make_unique<ToolbarTabStrip>(navigation.get());
        strip->resize(strip->sizeHint().width() + 40, strip->sizeHint().height());
        strip->show();
        QApplication::processEvents();
    }

    std::unique_ptr<ToolbarTabStrip> strip;
};

TEST_F(ToolbarTabStripTest, ClickSelectsATabAndDraggingPastANeighbourReordersThem)
{
    QList<QRectF> rects = strip->tabRects();
    ASSERT_EQ(rects.size(), 3);
    send(QEvent::MouseButtonPress, rects.at(0).center() - QPointF(20, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, rects.at(0).center() - QPointF(20, 0), Qt::NoButton);
    EXPECT_EQ(navigation->selectedTab(), navigation->tabs().at(0));
    EXPECT_EQ(shownIds(), (QStringList{u"calendar"_qs, u"all"_qs, u"analytics"_qs}));

    // Dragging the first tab by less than its neighbour changes nothing; past it, it swaps.
    const QPointF start = rects.at(0).center();
    const double neighbour = rects.at(1).width() + 5;
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(neighbour - 1, 0), Qt::LeftButton);
    EXPECT_TRUE(navigation->isDraggingTab());
    EXPECT_EQ(strip->dragState().targetIndex(), 0);
    send(QEvent::MouseMove, start + QPointF(neighbour + 1, 0), Qt::LeftButton);
    EXPECT_EQ(strip->dragState().targetIndex(), 1);
    send(QEvent::MouseButtonRelease, start + QPointF(neighbour + 1, 0), Qt::NoButton);
    EXPECT_FALSE(navigation->isDraggingTab());
    EXPECT_EQ(shownIds(), (QStringList{u"all"_qs, u"calendar"_qs, u"analytics"_qs}));

    // A closed tab's width is forgotten.
    navigation->closeTab(navigation->tabs().at(2));
    EXPECT_EQ(strip->dragState().measuredCount(), 2);
}

TEST_F(ToolbarTabStripTest, TheFocusedSegmentOpensAPagePickerThatReplacesItsPage)
{
    NavigationTab *first = navigation->tabs().at(0);
    const QPointF at = strip->tabRects().at(0).center() - QPointF(20, 0);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(navigation->selectedTab(), first);
    EXPECT_FALSE(strip->findChild<QMenu *>(QStringLiteral("pagePicker"))) << "the first click only selects";

    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    auto *picker = strip->findChild<QMenu *>(QStringLiteral("pagePicker"));
    ASSERT_TRUE(picker);
    QAction *other = nullptr;
    for (QAction *action : picker->actions()) {
        if (action->objectName() != first->panes().at(0).page.id())
            other = action;
    }
    ASSERT_TRUE(other);
    other->trigger();
    EXPECT_EQ(first->panes().at(0).page.id(), other->objectName());
    EXPECT_EQ(navigation->tabs().size(), 3);
    picker->close();

    // A pane that went away while the picker was open is left alone.
    const QUuid paneId = first->panes().at(0).id;
    navigation->closeTab(first);
    EXPECT_FALSE(ToolbarTabStrip::pickPage(*navigation, first, paneId, page("calendar")));
    NavigationTab *second = navigation->tabs().at(0);
    EXPECT_FALSE(ToolbarTabStrip::pickPage(*navigation, second, QUuid::createUuid(), page("calendar")));
    EXPECT_TRUE(ToolbarTabStrip::pickPage(*navigation, second, second->panes().at(0).id, page("calendar")));
    EXPECT_EQ(second->panes().at(0).page, page("calendar"));
}

} // namespace
