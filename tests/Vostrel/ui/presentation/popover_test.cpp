#include "Vostrel/ui/design/environment.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/custompopover.h"
#include "Vostrel/ui/presentation/keyablepanel.h"
#include "Vostrel/ui/presentation/popovercard.h"
#include "Vostrel/ui/presentation/popoverpanelcontroller.h"
#include "support/windowactivation.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Vostrel;
using namespace std::chrono_literals;

namespace {

QWidget *fixedContent(int width, int height)
{
    auto *content = new QWidget;
    content->setFixedSize(width, height);
    return content;
}

} // namespace

TEST(PopoverGeometry, PlacesTheCardAtItsEdgeAndMovesItAlongThatEdgeIntoTheVisibleArea)
{
    // The visible area starts below a 30-point bar; spacing 11 throughout.
    const QRectF visible(0, 30, 1000, 770);
    const QRectF centre(400, 300, 40, 20); // mid (420, 310)
    const QSizeF card(100, 60);
    const QSizeF tall(100, 200);
    struct Case
    {
        const char *what;
        PopoverEdge edge;
        QRectF anchor;
        QSizeF card;
        QRectF expectedCard;
    };
    const Case cases[] = {
        {"top: bottom edge 11 above the anchor", PopoverEdge::top, centre, card, {370, 229, 100, 60}},
        {"top leading", PopoverEdge::topLeading, centre, card, {400, 229, 100, 60}},
        {"bottom: top edge 11 below the anchor", PopoverEdge::bottom, centre, card, {370, 331, 100, 60}},
        {"bottom leading", PopoverEdge::bottomLeading, centre, card, {400, 331, 100, 60}},
        {"bottom trailing", PopoverEdge::bottomTrailing, centre, card, {340, 331, 100, 60}},
        {"leading", PopoverEdge::leading, centre, card, {289, 280, 100, 60}},
        {"trailing", PopoverEdge::trailing, centre, card, {451, 280, 100, 60}},
        // Taller than the space above the anchor: meets the visible area's top, over the anchor.
        {"top, little room above", PopoverEdge::top, {400, 60, 40, 20}, tall, {370, 30, 100, 200}},
        {"top leading, little room above", PopoverEdge::topLeading, {400, 60, 40, 20}, tall, {400, 30, 100, 200}},
        // Taller than the space below: meets the visible area's bottom, over the anchor.
        {"bottom, little room below", PopoverEdge::bottom, {400, 700, 40, 20}, tall, {370, 600, 100, 200}},
        {"bottom trailing, bottom right corner", PopoverEdge::bottomTrailing, {960, 700, 40, 20}, tall,
         {900, 600, 100, 200}},
        {"bottom, near the right edge: moved left, not above", PopoverEdge::bottom, {960, 300, 40, 20}, card,
         {900, 331, 100, 60}},
        {"bottom leading, anchor partly off the left", PopoverEdge::bottomLeading, {-20, 300, 40, 20}, card,
         {0, 331, 100, 60}},
        {"leading, little room to the left", PopoverEdge::leading, {30, 300, 40, 20}, card, {0, 280, 100, 60}},
        {"trailing, little room to the right", PopoverEdge::trailing, {930, 300, 40, 20}, card, {900, 280, 100, 60}},
        {"leading, near the top", PopoverEdge::leading, {400, 35, 40, 10}, card, {289, 30, 100, 60}},
        {"trailing, near the bottom", PopoverEdge::trailing, {400, 790, 40, 10}, card, {451, 740, 100, 60}},
        // As tall as the visible area: exactly fills it.
        {"top, as tall as the visible area", PopoverEdge::top, centre, {100, 770}, {370, 30, 100, 770}},
        // Taller than the visible area: ends at its bottom edge, whatever the edge.
        {"top, taller than the visible area", PopoverEdge::top, centre, {100, 900}, {370, -100, 100, 900}},
        {"bottom, taller than the visible area", PopoverEdge::bottom, centre, {100, 900}, {370, -100, 100, 900}},
        {"trailing, taller than the visible area", PopoverEdge::trailing, centre, {100, 900}, {451, -100, 100, 900}},
        // Wider than the visible area: starts at its left edge.
        {"bottom, wider than the visible area", PopoverEdge::bottom, centre, {1200, 60}, {0, 331, 1200, 60}},
        {"bottom, wider and taller", PopoverEdge::bottom, centre, {1200, 900}, {0, -100, 1200, 900}},
    };
    for (const Case &c : cases) {
        const QRectF frame = PopoverPanelController::panelFrame(c.card, c.anchor, c.edge, 11, visible);
        // The panel is the card grown by the shadow margin on every side.
        EXPECT_EQ(frame.adjusted(46, 46, -46, -46), c.expectedCard) << c.what;
    }
    // Without a known screen nothing is clamped.
    EXPECT_EQ(PopoverPanelController::panelFrame(card, {960, 300, 40, 20}, PopoverEdge::bottom, 11, std::nullopt)
                  .adjusted(46, 46, -46, -46),
              QRectF(930, 331, 100, 60));
    EXPECT_EQ(PopoverPanelController::panelFrame(tall, {400, 60, 40, 20}, PopoverEdge::top, 11, std::nullopt)
                  .adjusted(46, 46, -46, -46),
              QRectF(370, -151, 100, 200));
}

TEST(PopoverGeometry, ACardThatFitsStaysInsideTheVisibleAreaAndOnItsSideOfTheAnchor)
{
    const QRectF visible(0, 30, 1000, 770);
    const QSizeF card(160, 240);
    const qreal s = 11;
    for (const PopoverEdge edge : {PopoverEdge::top, PopoverEdge::topLeading, PopoverEdge::bottom,
                                   PopoverEdge::bottomLeading, PopoverEdge::bottomTrailing, PopoverEdge::leading,
                                   PopoverEdge::trailing}) {
        for (qreal x = -40; x <= 1000; x += 80) {
            for (qreal y = 0; y <= 800; y += 50) {
                const QRectF anchor(x, y, 40, 20);
                const QRectF placed = PopoverPanelController::panelFrame(card, anchor, edge, s, visible)
                                          .adjusted(46, 46, -46, -46);
                const QString where = QStringLiteral("edge %1 anchor %2,%3").arg(int(edge)).arg(x).arg(y);
                EXPECT_TRUE(placed.left() >= visible.left() && placed.right() <= visible.right()
                            && placed.top() >= visible.top() && placed.bottom() <= visible.bottom())
                    << qPrintable(where);
                // Never flipped: a card leaves its side of the anchor only when pushed to the edge.
                switch (edge) {
                case PopoverEdge::top:
                case PopoverEdge::topLeading:
                    EXPECT_TRUE(placed.bottom() <= anchor.top() - s || placed.top() == visible.top()) << qPrintable(where);
                    break;
                case PopoverEdge::bottom:
                case PopoverEdge::bottomLeading:
                case PopoverEdge::bottomTrailing:
                    EXPECT_TRUE(placed.top() >= anchor.bottom() + s || placed.bottom() == visible.bottom())
                        << qPrintable(where);
                    break;
                case PopoverEdge::leading:
                    EXPECT_TRUE(placed.right() <= anchor.left() - s || placed.left() == visible.left())
                        << qPrintable(where);
                    break;
                case PopoverEdge::trailing:
                    EXPECT_TRUE(placed.left() >= anchor.right() + s || placed.right() == visible.right())
                        << qPrintable(where);
                    break;
                }
            }
        }
    }
}

TEST(PopoverCardLook, ContentTextReadsOnTheCardInBothSchemes)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor fill = PopoverCard::fillColor(scheme);
        EXPECT_GE(Theme::contrast(Theme::primary(scheme), fill, scheme), 4.5) << int(scheme);
        EXPECT_GE(Theme::contrast(Theme::secondary(scheme), fill, scheme), 4.5) << int(scheme);
    }
    EXPECT_EQ(PopoverCard::borderWidth(ColorScheme::dark), 1.25);
    EXPECT_EQ(PopoverCard::borderWidth(ColorScheme::light), 0.5);
}

class PopoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 600, 400);
        button = new QWidget(&window);
        button->setGeometry(200, 100, 80, 24);
        ASSERT_TRUE(TestSupport::showActive(&window));
    }
    void settle(int frames = 40)
    {
        for (int i = 0; i < frames; ++i)
            clock->advance(16ms);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<PopoverPanelController> open(QWidget *content, bool takesKeys = true,
                                                 PopoverEdge edge = PopoverEdge::bottom)
    {
        return std::make_unique<PopoverPanelController>(content, button, &window, QRectF(200, 100, 80, 24), edge, 11,
                                                        takesKeys, [this] { ++dismissals; });
    }

    Platform::ScopedManualClock clock;
    QWidget window;
    QWidget *button = nullptr;
    int dismissals = 0;
};

TEST_F(PopoverTest, EscapeThroughTheWindowClosesAfterTheShortAnimation)
{
    auto popover = open(fixedContent(120, 80));
    settle();
    KeyablePanel *panel = popover->panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(KeyablePanel::hasPopoverChild(&window));
    // The card sits 11 below the anchor, in global coordinates.
    EXPECT_EQ(popover->cardGeometry().top(), window.mapToGlobal(QPoint(0, 124)).y() + 11);
    EXPECT_EQ(popover->cardGeometry().size(), QSizeF(120, 80));

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(popover->isDismissing());
    EXPECT_EQ(dismissals, 0); // still animating out
    EXPECT_TRUE(KeyablePanel::hasPopoverChild(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    popover->dismiss();
    settle();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(KeyablePanel::hasPopoverChild(&window));
}

TEST_F(PopoverTest, ClickInTheShadowMarginCountsAsOutsideAndIsSwallowed)
{
    auto popover = open(fixedContent(120, 80));
    settle();
    KeyablePanel *panel = popover->panel();
    // Inside the card: stays open.
    QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, QPoint(46 + 10, 46 + 10));
    settle();
    EXPECT_FALSE(popover->isDismissing());
    // 10 points outside the card, still inside the panel.
    QTest::mousePress(panel->windowHandle(), Qt::LeftButton, {}, QPoint(36, 60));
    EXPECT_TRUE(popover->isDismissing());
    settle();
    EXPECT_EQ(dismissals, 1);
}

TEST_F(PopoverTest, PassivePopoverLeavesTheKeyboardToItsWindow)
{
    auto *field = new QLineEdit(&window);
    field->setGeometry(10, 10, 150, 24);
    field->show();
    field->setFocus();
    auto popover = open(fixedContent(100, 50), false);
    settle();
    EXPECT_FALSE(popover->panel()->isActiveWindow());
    EXPECT_TRUE(window.isActiveWindow());
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_FALSE(popover->isDismissing());
    // A click outside closes it and still reaches the field's window.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(popover->isDismissing());
    settle();
    EXPECT_EQ(dismissals, 1);
}

TEST_F(PopoverTest, PassivePopoverClosesOnEscapeOnlyWhileItsWindowIsActive)
{
    auto popover = open(fixedContent(100, 50), false);
    settle();
    QWidget other;
    other.setGeometry(700, 100, 100, 100);
    ASSERT_TRUE(TestSupport::showActive(&other));
    QTest::keyClick(other.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(popover->isDismissing());
    TestSupport::activate(&window);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(popover->isDismissing());
}

TEST_F(PopoverTest, GrowingContentMovesThePanelAndKeepsTheTopEdgeBelowTheAnchor)
{
    auto *content = fixedContent(120, 120);
    auto popover = open(content);
    settle();
    const qreal top = popover->cardGeometry().top();
    content->setFixedSize(120, 200);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    settle();
    EXPECT_EQ(popover->cardGeometry().height(), 200);
    EXPECT_EQ(popover->cardGeometry().top(), top);
}

TEST_F(PopoverTest, ContentClosesItThroughDismissPopover)
{
    auto *content = fixedContent(100, 40);
    auto popover = open(content);
    settle();
    Environment::action(content, Environment::dismissPopover)();
    settle();
    EXPECT_EQ(dismissals, 1);
}

TEST_F(PopoverTest, MovingTheWindowClosesIt)
{
    auto popover = open(fixedContent(100, 40));
    settle();
    window.move(150, 150);
    QApplication::processEvents();
    EXPECT_TRUE(popover->isDismissing());
}

TEST_F(PopoverTest, LooksRightInBothSchemes)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setScheme(&window, scheme);
        auto *content = new QLabel(QStringLiteral("Today\nTomorrow\nNext week"));
        content->setContentsMargins(12, 8, 12, 8);
        QPalette palette = content->palette();
        palette.setColor(QPalette::WindowText, Theme::primary(scheme));
        content->setPalette(palette);
        auto popover = open(content);
        settle();
        Theme::setScheme(popover->panel(), scheme);
        const QImage image = popover->panel()->grab().toImage();
        image.save(QDir(qEnvironmentVariable("VOSTREL_TEST_PNG_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("popover_%1.png").arg(scheme == ColorScheme::dark ? u"dark" : u"light")));
        // Card fill at the card's centre-left, clear in the far corner.
        const QColor inside = image.pixelColor(int(46 + 4), image.height() / 2);
        const QColor fill = PopoverCard::fillColor(scheme);
        EXPECT_NEAR(inside.red(), fill.red(), 3) << int(scheme);
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
        popover->dismiss();
        settle();
    }
}

class CustomPopoverTest : public PopoverTest
{
protected:
    void SetUp() override
    {
        PopoverTest::SetUp();
        presenter = new CustomPopover(
            button,
            PresentationBinding([this] { return item; }, [this] { item.reset(); }),
            PopoverEdge::bottom, CustomPopover::defaultSpacing, 0, [this](const QString &id) -> QWidget * {
                ++built;
                auto *label = new QLabel(id);
                label->setFixedSize(100, 40);
                return label;
            });
    }
    void set(std::optional<QString> value)
    {
        item = std::move(value);
        presenter->sync();
    }
    QString shownText() const
    {
        auto *c = presenter->controller();
        auto *label = c ? qobject_cast<QLabel *>(c->card()->content()) : nullptr;
        return label ? label->text() : QString();
    }

    std::optional<QString> item;
    CustomPopover *presenter = nullptr;
    int built = 0;
};

TEST_F(CustomPopoverTest, ClearingTheBindingClosesThePopover)
{
    set(QStringLiteral("a"));
    ASSERT_TRUE(presenter->controller());
    settle();
    // The presenter releases the closed controller, and the panel with it.
    const QPointer<KeyablePanel> panel = presenter->controller()->panel();
    set(std::nullopt);
    settle();
    QApplication::processEvents();
    EXPECT_FALSE(presenter->controller());
    EXPECT_FALSE(panel);
    EXPECT_FALSE(item);
}

TEST_F(CustomPopoverTest, ClosingByEscapeClearsTheBindingAfterTheAnimation)
{
    set(QStringLiteral("a"));
    settle();
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(item, QStringLiteral("a")); // still closing
    settle();
    EXPECT_FALSE(item);
    EXPECT_FALSE(presenter->controller());
    // Opening again works: nothing is stuck.
    set(QStringLiteral("a"));
    EXPECT_TRUE(presenter->controller());
}

TEST_F(CustomPopoverTest, SwitchingItemsClosesTheOldThenShowsTheNew)
{
    set(QStringLiteral("a"));
    settle();
    set(QStringLiteral("b"));
    EXPECT_TRUE(presenter->controller()->isDismissing());
    EXPECT_EQ(shownText(), QStringLiteral("a"));
    settle();
    ASSERT_TRUE(presenter->controller());
    EXPECT_FALSE(presenter->controller()->isDismissing());
    EXPECT_EQ(shownText(), QStringLiteral("b"));
    EXPECT_EQ(item, QStringLiteral("b"));
}

TEST_F(CustomPopoverTest, ReopeningWhileClosingShowsANewOneAndTheOldReportIsStale)
{
    set(QStringLiteral("a"));
    settle();
    PopoverPanelController *first = presenter->controller();
    set(std::nullopt);
    clock->advance(16ms);
    set(QStringLiteral("a"));
    PopoverPanelController *second = presenter->controller();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    settle();
    EXPECT_EQ(item, QStringLiteral("a"));
    EXPECT_EQ(presenter->controller(), second);
    EXPECT_FALSE(second->isDismissing());
}

TEST_F(CustomPopoverTest, AnItemThatCannotBeShownIsClearedNotLeftStuck)
{
    button->hide();
    set(QStringLiteral("a"));
    EXPECT_FALSE(presenter->controller());
    EXPECT_FALSE(item);
    button->show();
    set(QStringLiteral("a"));
    EXPECT_TRUE(presenter->controller());
}

TEST_F(CustomPopoverTest, AnItemSetBeforeWatchingOpensOnceTheViewIsThere)
{
    std::optional<QString> early = QStringLiteral("x");
    auto *late = new CustomPopover(button, PresentationBinding([&] { return early; }, [&] { early.reset(); }),
                                   PopoverEdge::top, 11, 0, [](const QString &) { return fixedContent(50, 30); });
    EXPECT_FALSE(late->controller());
    QApplication::processEvents();
    EXPECT_TRUE(late->controller());
    EXPECT_EQ(early, QStringLiteral("x"));
    delete late;
}

TEST_F(CustomPopoverTest, FlagFormClearsItsFlagWhenClosed)
{
    bool shown = false;
    auto *flagged = new CustomPopover(button,
                                      PresentationBinding::flag([&] { return shown; }, [&](bool v) { shown = v; },
                                                                CustomPopover::flagIdentifier()),
                                      PopoverEdge::bottom, 11, 4, [](const QString &) { return fixedContent(50, 30); });
    shown = true;
    flagged->sync();
    ASSERT_TRUE(flagged->controller());
    // The inset narrows the anchor by 4 on each side.
    EXPECT_EQ(flagged->anchorRect(), QRectF(204, 100, 72, 24));
    flagged->controller()->dismiss();
    EXPECT_TRUE(shown);
    settle();
    EXPECT_FALSE(shown);
    delete flagged;
}
