#include "Vostrel/navigation/navigationfixture.h"

#include "Vostrel/ui/window/pagesplitcontainer.h"
#include "Vostrel/ui/window/pageview.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

using namespace Vostrel;

namespace {

class PageSplitTest : public NavigationTest
{
protected:
    QJsonValue storedFractions() const
    {
        return Platform::Settings(settingsPath()).value(QStringLiteral("splitFractions"));
    }
};

TEST_F(PageSplitTest, PanesKeepTheFractionAndADividerDragIsStoredOnceWhenItEnds)
{
    navigation->openInNewTab(page("calendar"), NavigationManager::NewTabPlacement::end);
    NavigationTab *tab = navigation->selectedTab();
    navigation->addSplitPane(TabPane::make(page("all")), tab, true);
    ASSERT_EQ(tab->panes().size(), 2);

    PageSplitContainer split(navigation.get(), tab);
    split.resize(1210, 600);
    split.show();
    QApplication::processEvents();
    EXPECT_EQ(split.sizes(), (QList<int>{600, 600}));
    const QJsonValue before = storedFractions();

    QSplitterHandle *divider = split.handle(1);
    const QPoint start = divider->rect().center();
    // Positions are fixed on the screen; the handle itself moves under them.
    const QPoint origin = divider->mapToGlobal(QPoint(0, 0));
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const QPoint global = origin + at;
        QMouseEvent event(type, divider->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(divider, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int dx = -20; dx >= -100; dx -= 20)
        send(QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
    EXPECT_EQ(tab->splitFraction(), 0.5);
    EXPECT_EQ(storedFractions(), before);
    send(QEvent::MouseButtonRelease, start + QPoint(-100, 0), Qt::NoButton);
    EXPECT_EQ(split.sizes().value(0), 500);
    EXPECT_NEAR(tab->splitFraction(), 500.0 / 1200, 1e-9);
    EXPECT_NE(storedFractions(), before);

    // A wider window keeps the share.
    split.resize(1810, 600);
    QApplication::processEvents();
    EXPECT_EQ(split.sizes().value(0), 750);

    // A press in the other pane focuses it.
    PageView *first = split.paneView(tab->panes().at(0).id);
    ASSERT_TRUE(first);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), first->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &press);
    EXPECT_EQ(tab->focusedPaneId(), tab->panes().at(0).id);
}

} // namespace
