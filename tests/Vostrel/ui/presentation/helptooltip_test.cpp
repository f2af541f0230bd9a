#include "Vostrel/ui/design/glyphbutton.h"
#include "Vostrel/ui/design/scopedappstyle.h"
#include "Vostrel/ui/design/scopedcompositing.h"
#include "Vostrel/ui/design/tooltiplook.h"
#include "Vostrel/ui/design/windowcompositing.h"
#include "Vostrel/ui/presentation/helptooltip.h"
#include "Vostrel/ui/presentation/helptooltipwindow.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QDir>
#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <gtest/gtest.h>

using namespace Vostrel;
using namespace std::chrono_literals;

TEST(HelpTooltipGeometry, PlacesBesideTheViewInsideTheVisibleArea)
{
    const QRectF visible(0, 0, 1000, 800);
    struct Case
    {
        QRectF view;
        HelpTooltipAnchor anchor;
        QRectF expected;
    };
    const Case cases[] = {
        {{400, 300, 40, 20}, HelpTooltipAnchor::bottom, {370, 324, 100, 24}},
        {{400, 300, 40, 20}, HelpTooltipAnchor::top, {370, 272, 100, 24}},
        {{400, 770, 40, 20}, HelpTooltipAnchor::bottom, {370, 742, 100, 24}}, // no room below: above
        {{400, 10, 40, 20}, HelpTooltipAnchor::top, {370, 34, 100, 24}},      // no room above: below
        {{0, 300, 20, 20}, HelpTooltipAnchor::bottom, {4, 324, 100, 24}},     // kept 4 inside
        {{990, 300, 10, 20}, HelpTooltipAnchor::bottom, {896, 324, 100, 24}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpTooltipWindow::bubbleGeometry(c.view, visible, 100, c.anchor, 4), c.expected) << c.view.y();
}

class HelpTooltipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        first = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        first->setGeometry(150, 20, 24, 24);
        first->setHelp(QStringLiteral("Add task"), QStringLiteral("Ctrl+N"));
        second = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        second->setGeometry(250, 20, 24, 24);
        second->setHelp(QStringLiteral("Search"));
        plain = new GlyphButton(QStringLiteral("ryx.plus"), &window);
        plain->setGeometry(300, 20, 24, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        clock->advance(1000ms); // no recent hide
        HelpTooltipWindow::shared().hide();
    }

    // Moves the pointer onto `widget` through the window, as a user's pointer arrives.
    void hover(QWidget *widget)
    {
        const QPoint local = widget->mapTo(&window, QPoint(12, 12));
        QCursor::setPos(window.mapToGlobal(local));
        QTest::mouseMove(window.windowHandle(), local);
    }
    void leave()
    {
        QCursor::setPos(window.mapToGlobal(QPoint(150, 150)));
        QTest::mouseMove(window.windowHandle(), QPoint(150, 150));
    }
    void settle()
    {
        for (int i = 0; i < 30; ++i)
            clock->advance(16ms);
    }

    Platform::ScopedManualClock clock;
    QWidget window;
    GlyphButton *first = nullptr;
    GlyphButton *second = nullptr;
    GlyphButton *plain = nullptr;
};

TEST_F(HelpTooltipTest, ShowsAfterTheHoverDelayBelowTheView)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(400ms);
    EXPECT_FALSE(tip.isVisible());
    clock->advance(120ms);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.parentWidget(), &window); // always parented, as Wayland requires
    EXPECT_TRUE(tip.windowFlags() & Qt::ToolTip);
    EXPECT_EQ(tip.text(), QStringLiteral("ADD TASK"));
    EXPECT_EQ(tip.shortcutText(), QStringLiteral("CTRL+N"));
    EXPECT_EQ(tip.finalGeometry().height(), 24);
    const QRect anchor(first->mapToGlobal(QPoint(0, 0)), first->size());
    EXPECT_EQ(tip.finalGeometry().top(), anchor.top() + anchor.height() + 4);
    EXPECT_NEAR(tip.finalGeometry().center().x(), anchor.center().x(), 1.5);
    settle();
    EXPECT_EQ(tip.geometry(), tip.finalGeometry()); // risen into place
}

TEST_F(HelpTooltipTest, ShortHoverShowsNothingAndNoTextMeansNoTracking)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(300ms);
    leave();
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible());
    hover(plain);
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(HelpTooltip::content(plain));
}

TEST_F(HelpTooltipTest, HandsOverWithoutTheDelay)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(520ms);
    settle();
    ASSERT_TRUE(tip.isVisible());
    hover(second);
    EXPECT_TRUE(tip.isFadingOut());
    clock->advance(160ms); // the fade-out, then the next one at once
    clock->advance(16ms);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.text(), QStringLiteral("SEARCH"));
    EXPECT_TRUE(tip.shortcutText().isEmpty());
}

TEST_F(HelpTooltipTest, ClicksAndRemovalHide)
{
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    hover(first);
    clock->advance(520ms);
    settle();
    ASSERT_TRUE(tip.isVisible());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, first->mapTo(&window, QPoint(12, 12)));
    settle();
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible()); // the clicked view stays quiet while the pointer rests on it

    // Entering another view makes its tooltip pending; removing that view drops it.
    QEvent enter(QEvent::Enter);
    QCursor::setPos(second->mapToGlobal(QPoint(12, 12)));
    QCoreApplication::sendEvent(second, &enter);
    EXPECT_EQ(tip.trackingView(), second);
    delete second; // removed while pending
    second = nullptr;
    clock->advance(600ms);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.trackingView(), nullptr);
}

namespace {

// The toolkit's tooltip label on screen now, if any.
QWidget *toolkitTooltip()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            return top;
    }
    return nullptr;
}

} // namespace

TEST_F(HelpTooltipTest, ToolkitTooltipsLookLikeHelpTooltipsInBothSchemes)
{
    ScopedAppStyle style;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setScheme(&window, scheme);
        clock->advance(1000ms);
        hover(second);
        clock->advance(520ms);
        settle();
        HelpTooltipWindow &tip = HelpTooltipWindow::shared();
        ASSERT_TRUE(tip.isVisible());
        const QImage help = tip.grab().toImage();
        leave();
        settle();

        QToolTip::showText(second->mapToGlobal(QPoint(0, 30)), QStringLiteral("Search"), second);
        QWidget *label = toolkitTooltip();
        ASSERT_TRUE(label);
        const QImage toolkit = label->grab().toImage();
        const QString folder = qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath());
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        help.save(QDir(folder).filePath(QStringLiteral("helptooltip_%1.png").arg(suffix)));
        toolkit.save(QDir(folder).filePath(QStringLiteral("tooltip_%1.png").arg(suffix)));

        // One font, one text colour, one bubble.
        EXPECT_EQ(label->font(), TooltipLook::textFont());
        EXPECT_EQ(label->palette().color(QPalette::ToolTipText), TooltipLook::textColor(scheme));
        EXPECT_EQ(label->height(), int(TooltipLook::height));
        EXPECT_EQ(help.height(), toolkit.height());
        EXPECT_EQ(toolkit.pixelColor(0, 0).alpha(), 0) << "rounded";
        EXPECT_EQ(help.pixelColor(0, 0).alpha(), 0) << "rounded";
        EXPECT_EQ(toolkit.pixelColor(3, toolkit.height() / 2), TooltipLook::fillColor(scheme));
        EXPECT_EQ(help.pixelColor(3, help.height() / 2), TooltipLook::fillColor(scheme));
        // The same word looks the same: the two pictures agree pixel for pixel, but for the
        // last few columns, where their widths may differ by rounding.
        const int width = qMin(help.width(), toolkit.width()) - 6;
        int differing = 0;
        for (int y = 0; y < help.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                const QColor a = help.pixelColor(x, y);
                const QColor b = toolkit.pixelColor(x, y);
                differing += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 24;
            }
        }
        EXPECT_LE(differing, width * help.height() / 50) << int(scheme);
        QToolTip::hideText();
        delete label;
    }

    // Where nothing composites them, both are opaque windows cut to the same rounded shape.
    ScopedCompositing none(false);
    delete HelpTooltipWindow::existing();
    clock->advance(1000ms);
    hover(second);
    clock->advance(520ms);
    settle();
    HelpTooltipWindow &tip = HelpTooltipWindow::shared();
    ASSERT_TRUE(tip.isVisible());
    EXPECT_FALSE(tip.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(tip.mask(), WindowCompositing::roundedRegion(QRectF(tip.rect()), TooltipLook::cornerRadius));
    leave();
    settle();
    QToolTip::showText(second->mapToGlobal(QPoint(0, 30)), QStringLiteral("Search"), second);
    QWidget *label = toolkitTooltip();
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(label->mask(), WindowCompositing::roundedRegion(QRectF(label->rect()), TooltipLook::cornerRadius));
    QToolTip::hideText();
    delete label;
    delete HelpTooltipWindow::existing();
}
